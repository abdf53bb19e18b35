#pragma once

#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// A rotation. Composition a * b applies b first, then a. Euler angles are in degrees and are
// applied about z, then x, then y; a positive x angle tilts the forward direction down.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Rotation of `degrees` about `axis` (clockwise seen from the axis' tip in left-handed space).
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible;
    // the identity when forward has zero length.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    // Shortest rotation taking direction `from` onto direction `to`.
    static Quat FromToRotation(Vec3 from, Vec3 to);
    static Quat Slerp(Quat a, Quat b, float t);
    // The normalised straight blend: the same short arc as Slerp, with the same ends and middle,
    // but not at an even pace between them (under a degree off over a quarter turn).
    // Cheap, for blending poses that lie close together; inline, for a crowd's poses blend
    // every joint through it.
    static Quat Nlerp(Quat a, Quat b, float t) {
        t = Clamp01(t);
        if (Dot(a, b) < 0) {
            b = {-b.x, -b.y, -b.z, -b.w};
        }
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    // Rotates from a towards b by at most maxDegrees.
    static Quat RotateTowards(Quat a, Quat b, float maxDegrees);
    // Angle in degrees between two rotations.
    static float Angle(Quat a, Quat b);
    // Whether Angle(a, b) is below the limit's degrees (under 180), asked without the angle: for
    // checks made every frame, as a view cone asks whether its eye turned. The limit is worked
    // out once, for a check that asks against the same angle every time.
    struct AngleLimit {
        explicit AngleLimit(float degrees);
        float halfTangentSquared;
    };
    static bool WithinAngle(Quat a, Quat b, AngleLimit limit);
    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
    Vec3 EulerAngles() const;
    // EulerAngles().y alone, for a heading asked often (a view cone's fan).
    float Yaw() const;
    Quat Normalized() const {
        float len = std::sqrt(x * x + y * y + z * z + w * w);
        return len < kMathEpsilon ? Identity() : Quat{x / len, y / len, z / len, w / len};
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Inline: every transform and ray rotates through it.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    constexpr bool operator==(const Quat&) const = default;
};

}  // namespace kestrova
