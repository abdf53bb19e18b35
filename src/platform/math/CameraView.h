#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace kestrova {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

// What a perspective camera sees: its placement, vertical field of view and the screen it draws
// to. Screen points are pixels from the bottom-left corner, y up.
struct CameraView {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    float screenWidth = 1280;
    float screenHeight = 720;

    float Aspect() const { return screenHeight > 0 ? screenWidth / screenHeight : 1; }
    Mat4 ViewMatrix() const { return Mat4::View(position, rotation); }
    Mat4 ProjectionMatrix() const { return Mat4::Perspective(fieldOfView, Aspect(), nearClip, farClip); }
    // The ray from the camera through a screen pixel, starting on the near plane.
    Ray ScreenPointToRay(Vec2 screen) const;
    // Screen pixel of a world point; z is the distance in front of the camera (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace kestrova
