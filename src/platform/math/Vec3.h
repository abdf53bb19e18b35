#pragma once

#include <cmath>

#include "platform/math/MathUtil.h"

namespace kestrova {

// Lengths and norms below this count as zero.
constexpr float kMathEpsilon = 1e-6f;

// A position or direction in world units. Left-handed, y up, z forward.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    // Unit vector in the same direction; the zero vector stays zero. Inline: rays and poses
    // normalise in their innermost loops.
    Vec3 Normalized() const {
        float len = Length();
        return len < kMathEpsilon ? Zero() : *this / len;
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Linear interpolation; t is clamped to [0, 1]. Inline: poses blend offsets joint by joint.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = Clamp01(t);
        return a + (b - a) * t;
    }
    // Moves from a towards b by at most maxDelta without overshooting.
    static Vec3 MoveTowards(Vec3 a, Vec3 b, float maxDelta);
    // Unsigned angle in degrees between two directions, 0 when either has zero length.
    static float Angle(Vec3 from, Vec3 to);
    // Angle in degrees (-180..180) from `from` to `to`, signed by the side of `axis` that
    // Cross(from, to) points to.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    // Spherical interpolation of two vectors from the origin: direction and length are
    // interpolated separately; t is clamped to [0, 1].
    static Vec3 Slerp(Vec3 a, Vec3 b, float t);
    static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

}  // namespace kestrova
