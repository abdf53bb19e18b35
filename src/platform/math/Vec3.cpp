/*
 * Moves, measures and interpolates vectors, with separate branches for lengths near zero and for
 * directions that almost coincide or oppose. Angles are worked out in radians and returned in
 * degrees; Slerp borrows a quaternion rotation for the half-turn.
 */
#include "platform/math/Vec3.h"

#include <algorithm>

#include "platform/math/MathUtil.h"
#include "platform/math/Quat.h"

namespace kestrova {

Vec3 Vec3::MoveTowards(Vec3 a, Vec3 b, float maxDelta) {
    Vec3 delta = b - a;
    float dist = delta.Length();
    // Returning b itself lands exactly on the target. From (0,0,0) towards (10,0,0), a maxDelta of
    // 3 gives (3,0,0).
    if (dist <= maxDelta || dist < kMathEpsilon) {
        return b;
    }
    return a + delta / dist * maxDelta;
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.LengthSquared() * to.LengthSquared());
    if (denom < kMathEpsilon * kMathEpsilon) {
        return 0;
    }
    // Rounding can push the ratio just past 1, where acos would give NaN.
    float cosine = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * kRadToDeg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t) {
    t = Clamp01(t);
    float lenA = a.Length();
    float lenB = b.Length();
    if (lenA < kMathEpsilon || lenB < kMathEpsilon) {
        return Lerp(a, b, t);
    }
    Vec3 dirA = a / lenA;
    Vec3 dirB = b / lenB;
    float length = lenA + (lenB - lenA) * t;
    float cosine = std::clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float theta = std::acos(cosine);
    if (theta < 1e-4f) {
        return Lerp(dirA, dirB, t).Normalized() * length;
    }
    if (kPi - theta < 1e-4f) {
        // Opposite directions: any axis at right angles to them gives a valid half-turn.
        Vec3 axis = Cross(dirA, Right());
        // The first cross product vanishes when dirA lies along x; Up() is then at right angles to
        // it.
        if (axis.LengthSquared() < kMathEpsilon) {
            axis = Cross(dirA, Up());
        }
        return Quat::AngleAxis(theta * t * kRadToDeg, axis) * dirA * length;
    }
    // Angles near 0 and near 180 degrees, where this sine vanishes, have returned above.
    float sinTheta = std::sin(theta);
    Vec3 dir = (dirA * std::sin((1 - t) * theta) + dirB * std::sin(t * theta)) / sinTheta;
    return dir * length;
}

Vec3 Vec3::ProjectOnPlane(Vec3 v, Vec3 planeNormal) {
    float sqr = planeNormal.LengthSquared();
    if (sqr < kMathEpsilon) {
        return v;
    }
    // Dividing by the squared length lets the normal be of any nonzero length.
    return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

}  // namespace kestrova
