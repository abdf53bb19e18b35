#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/math/MathUtil.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova::mathtest {

// Float results of a few operations on exact inputs; hand values are written to 7 digits.
inline constexpr float kTol = 1e-5f;
// Degrees.
inline constexpr float kAngleTol = 1e-3f;
// Tolerance on the images of the unit axes when two rotations are compared.
inline constexpr float kRotationTol = 1e-4f;

inline std::string Show(Vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline ::testing::AssertionResult VecNear(Vec3 actual, Vec3 expected, float tol = kTol) {
    Vec3 d = actual - expected;
    if (std::fabs(d.x) <= tol && std::fabs(d.y) <= tol && std::fabs(d.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << Show(actual) << ", expected " << Show(expected);
}

// Two quaternions are the same rotation when they move every axis alike; q and -q both pass.
inline ::testing::AssertionResult SameRotation(Quat actual, Quat expected, float tol = kRotationTol) {
    for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) {
        Vec3 a = actual * axis;
        Vec3 e = expected * axis;
        if (!VecNear(a, e, tol)) {
            return ::testing::AssertionFailure()
                   << "axis " << Show(axis) << " goes to " << Show(a) << ", expected " << Show(e);
        }
    }
    return ::testing::AssertionSuccess();
}

// Euler angles compared modulo 360, each of `actual` also required to lie in [0, 360).
inline ::testing::AssertionResult AnglesNear(Vec3 actual, Vec3 expected, float tol = kAngleTol) {
    for (float a : {actual.x, actual.y, actual.z}) {
        if (!(a >= 0 && a < 360)) {
            return ::testing::AssertionFailure() << "angles " << Show(actual) << " leave [0, 360)";
        }
    }
    bool near = std::fabs(DeltaAngle(actual.x, expected.x)) <= tol &&
                std::fabs(DeltaAngle(actual.y, expected.y)) <= tol &&
                std::fabs(DeltaAngle(actual.z, expected.z)) <= tol;
    if (near) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << Show(actual) << ", expected " << Show(expected);
}

inline Quat Yaw(float degrees) {
    return Quat::AngleAxis(degrees, Vec3::Up());
}

inline Quat Pitch(float degrees) {
    return Quat::AngleAxis(degrees, Vec3::Right());
}

}  // namespace kestrova::mathtest
