#pragma once

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// 4x4 matrix, column-major (m[column * 4 + row]) as OpenGL reads it. Multiplies column vectors.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotation(Quat q);
    // Translation * Rotation * Scale.
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    // World-to-view matrix of a camera at `position` looking along its rotated +z. The result is
    // in OpenGL's view convention (looking down -z), so it pairs with Perspective.
    static Mat4 View(Vec3 position, Quat rotation);
    // OpenGL perspective projection; fovY in degrees, depth mapped to [-1, 1].
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    // Transforms a point (w = 1) without the perspective divide.
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    // Transforms a point and divides by w; `w` receives the divisor.
    Vec3 Project(Vec3 p, float& w) const;
    // General inverse; the identity when the matrix is singular.
    Mat4 Inverse() const;
};

}  // namespace kestrova
