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

void CollectObject(const GameObject& root, FrameScene& out) {
    if (!root.ActiveSelf() || root.IsBeingDestroyed()) {
        return;
    }
    for (const MeshRenderer* renderer : root.GetComponents<MeshRenderer>()) {
        const MeshData* mesh = renderer->mesh.Get();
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

CameraView FramingView(Vec3 centre, float radius, int size) {
    CameraView view;
    view.fieldOfView = kFieldOfView;
    view.screenWidth = static_cast<float>(size);
    view.screenHeight = static_cast<float>(size);
    view.rotation = Quat::Euler(kPitch, kYaw, 0);
    float r = std::max(radius, 0.01f);
    float distance = r * kMargin / std::sin(kFieldOfView * 0.5f * kDegreesToRadians);
    view.position = centre - (view.rotation * Vec3::Forward()) * distance;
    view.nearClip = std::max(distance - r * 2, 0.01f);
    view.farClip = distance + r * 2;
    return view;
}

}  // namespace kestrova
