/*
 * Answers visibility and distance questions from a snapshot of the registered cameras. The first
 * question in a frame rebuilds the frustums and positions; later ones reuse them, so a camera that
 * moves in between counts at its old place until the next frame. Adding or removing a camera
 * discards the snapshot.
 */
#include "platform/render/CameraVisibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace kestrova {

bool CameraVisibility::SphereVisible(Vec3 centre, float radius) {
    GatherOncePerFrame();
    for (const Frustum& frustum : frustums_) {
        if (frustum.SphereVisible(centre, radius)) {
            return true;
        }
    }
    return false;
}

float CameraVisibility::NearestCameraDistance(Vec3 point) {
    GatherOncePerFrame();
    float nearest = std::numeric_limits<float>::infinity();
    for (Vec3 position : positions_) {
        nearest = std::min(nearest, Vec3::Distance(point, position));
    }
    return nearest;
}

int CameraVisibility::DetailInterval(Vec3 point) {
    float distance = NearestCameraDistance(point);
    if (!(distance >= kFullDetailDistance) || std::isinf(distance)) {
        return 1;
    }
    // With the limit at 30, a distance of 45 gives 2 and exactly 60 already gives 3.
    return distance < 2 * kFullDetailDistance ? 2 : 3;
}

void CameraVisibility::Add(const Camera& camera) {
    // Keeps a camera that is added twice from being listed twice.
    Remove(camera);
    cameras_.push_back(&camera);
    gatheredFrame_ = UINT64_MAX;
}

void CameraVisibility::Remove(const Camera& camera) {
    std::erase(cameras_, &camera);
    // Without this, a question later in the same frame would still count the removed camera.
    gatheredFrame_ = UINT64_MAX;
}

void CameraVisibility::GatherOncePerFrame() {
    if (gatheredFrame_ == engine_.GetTime().FrameCount()) {
        return;
    }
    gatheredFrame_ = engine_.GetTime().FrameCount();
    frustums_.clear();
    positions_.clear();
    const Screen& screen = engine_.GetScreen();
    for (const Camera* camera : cameras_) {
        CameraView view = camera->View(screen);
        frustums_.emplace_back(view.ProjectionMatrix() * view.ViewMatrix());
        positions_.push_back(view.position);
    }
}

}  // namespace kestrova
