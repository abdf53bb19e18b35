/*
 * Prepares a picture of a single object. CollectObject walks the object's tree and turns its
 * renderers into draw items, ScenePoints turns those items into world positions, and FramingView
 * places a camera from such points. The viewing angle is fixed by the constants, so the points
 * decide just the distance and the clip planes.
 */
#include "platform/render/ObjectImage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCollector.h"

namespace kestrova {

namespace {

constexpr float kFieldOfView = 30;
constexpr float kYaw = 200;  // looking back towards -z, from the item's front right
constexpr float kPitch = 18;
constexpr float kMargin = 1.08f;
constexpr float kDegreesToRadians = 3.14159265f / 180;

}  // namespace

// An inactive or dying object ends the walk there, so its children are left out even if their own
// flags are on.
void CollectObject(const GameObject& root, FrameScene& out) {
    if (!root.ActiveSelf() || root.IsBeingDestroyed()) {
        return;
    }
    for (const MeshRenderer* renderer : root.GetComponents<MeshRenderer>()) {
        const MeshData* mesh = renderer->mesh.Get();
        // Skips the renderer alone; children are still visited. A missing material is passed on as
        // null.
        if (!renderer->Enabled() || !mesh) {
            continue;
        }
        const Transform& t = renderer->GetTransform();
        Vec3 scale = t.LossyScale();
        Quat rotation = t.Rotation();
        out.items.push_back({mesh, renderer->material.Get(), Mat4::TRS(t.Position(), rotation, scale),
                             rotation, scale, false, false});
    }
    for (const Transform* child : root.GetTransform().Children()) {
        CollectObject(child->Owner(), out);
    }
}

CameraView FramingView(const std::vector<Vec3>& points, int size) {
    CameraView view;
    view.fieldOfView = kFieldOfView;
    view.screenWidth = static_cast<float>(size);
    view.screenHeight = static_cast<float>(size);
    view.rotation = Quat::Euler(kPitch, kYaw, 0);
    if (points.empty()) {
        // With no points the view keeps its default position and clip planes.
        return view;
    }
    Vec3 low = points.front(), high = points.front();
    for (Vec3 p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    Vec3 centre = (low + high) * 0.5f;
    Vec3 right = view.rotation * Vec3::Right(), up = view.rotation * Vec3::Up();
    Vec3 forward = view.rotation * Vec3::Forward();
    // A point at (x, y, z) from the centre in the camera's axes shows when |x| and |y| are at most
    // tan(fov / 2) times its depth, distance + z.
    float slope = std::tan(kFieldOfView * 0.5f * kDegreesToRadians) / kMargin;
    // Depths start at 0, the centre's own, so `nearest` is never above it and `farthest` never
    // below.
    float distance = 0.01f, nearest = 0, farthest = 0;
    for (Vec3 p : points) {
        Vec3 d = p - centre;
        float x = std::fabs(Vec3::Dot(d, right)), y = std::fabs(Vec3::Dot(d, up)), z = Vec3::Dot(d, forward);
        // The rule above solved for distance, taking the largest need of any point. The slope is
        // tan(15 degrees) / 1.08, about 0.248: a point with x = 0.5 and z = 0 needs about 2.02,
        // and one with z = -0.5, nearer the camera, about 2.52.
        distance = std::max({distance, x / slope - z, y / slope - z});
        nearest = std::min(nearest, z);
        farthest = std::max(farthest, z);
    }
    view.position = centre - forward * distance;
    // Half the depth of the nearest point, with a floor that keeps the plane in front of the
    // camera. A single point gives distance 0.01, near 0.005 and far 0.12.
    view.nearClip = std::max((distance + nearest) * 0.5f, 0.005f);
    view.farClip = (distance + farthest) * 2 + 0.1f;
    return view;
}

// Takes positions that no triangle uses as well, and repeats shared corners. Each item must have a
// mesh, which CollectObject ensures for those it adds.
std::vector<Vec3> ScenePoints(const FrameScene& scene) {
    std::vector<Vec3> points;
    for (const DrawItem& item : scene.items) {
        for (Vec3 p : item.mesh->positions) {
            points.push_back(item.model.TransformPoint(p));
        }
    }
    return points;
}

}  // namespace kestrova
