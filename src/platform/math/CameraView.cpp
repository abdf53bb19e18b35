/*
 * Maps screen pixels to world rays and world points back to pixels, both measured against the
 * half-size of the view one unit ahead of the camera, so the two must change together.
 */
#include "platform/math/CameraView.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace kestrova {

Ray CameraView::ScreenPointToRay(Vec2 screen) const {
    float halfHeight = std::tan(fieldOfView * kDegToRad * 0.5f);
    float halfWidth = halfHeight * Aspect();
    float nx = screenWidth > 0 ? screen.x / screenWidth * 2 - 1 : 0;
    float ny = screenHeight > 0 ? screen.y / screenHeight * 2 - 1 : 0;
    // With z at 1, scaling by nearClip lands exactly on the near plane.
    Vec3 local{nx * halfWidth, ny * halfHeight, 1};
    Vec3 direction = (rotation * local).Normalized();
    return {position + rotation * (local * nearClip), direction};
}

Vec3 CameraView::WorldToScreenPoint(Vec3 world) const {
    Vec3 local = rotation.Inverse() * (world - position);
    float halfHeight = std::tan(fieldOfView * kDegToRad * 0.5f);
    float halfWidth = halfHeight * Aspect();
    // In the camera's own plane the divide below would blow up, so the screen centre stands in.
    if (std::fabs(local.z) < 1e-6f) {
        return {screenWidth * 0.5f, screenHeight * 0.5f, local.z};
    }
    float nx = local.x / (local.z * halfWidth);
    float ny = local.y / (local.z * halfHeight);
    return {(nx + 1) * 0.5f * screenWidth, (ny + 1) * 0.5f * screenHeight, local.z};
}

}  // namespace kestrova
