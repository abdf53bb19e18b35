#include <gtest/gtest.h>

#include "platform/math/MathExpect.h"
#include "platform/math/Vec3.h"

namespace kestrova {
namespace {

using mathtest::kAngleTol;
using mathtest::VecNear;

constexpr float kHalfRoot2 = 0.7071068f;

TEST(Vec3, NormalizedKeepsTheDirectionAndZeroStaysZero) {
    EXPECT_TRUE(VecNear(Vec3(3, 4, 0).Normalized(), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(VecNear(Vec3(0, 0, -2).Normalized(), Vec3::Back()));
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
}

TEST(Vec3, AngleIsUnsignedDegrees) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        float expected;
    };
    const Case cases[] = {
        {"same", Vec3::Forward(), Vec3::Forward(), 0},
        {"right angle", Vec3::Forward(), Vec3::Right(), 90},
        {"right angle the other way", Vec3::Right(), Vec3::Forward(), 90},
        {"opposite", Vec3::Forward(), Vec3::Back(), 180},
        {"lengths ignored", {2, 0, 0}, {0, 0, 7}, 90},
        {"diagonal", Vec3::Forward(), {1, 0, 1}, 45},
        {"below", Vec3::Forward(), {0, -1, 1}, 45},
        {"parallel scaled", {1, 2, 3}, {2, 4, 6}, 0},
        {"antiparallel scaled", {1, 2, 3}, {-2, -4, -6}, 180},
        {"zero from", Vec3::Zero(), Vec3::Forward(), 0},
        {"zero to", Vec3::Forward(), Vec3::Zero(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Vec3::Angle(c.from, c.to), c.expected, kAngleTol);
    }
}

// The sign is that of Dot(axis, Cross(from, to)); with up as the axis, turning from forward to
// right is positive. The size is the full angle, not that of the projections onto the plane.
TEST(Vec3, SignedAngleTakesItsSignFromTheAxis) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        Vec3 axis;
        float expected;
    };
    const Case cases[] = {
        {"forward to right", Vec3::Forward(), Vec3::Right(), Vec3::Up(), 90},
        // A target on the right seen against a forward facing: from the target to the facing.
        {"right to forward", Vec3::Right(), Vec3::Forward(), Vec3::Up(), -90},
        {"half right", Vec3::Forward(), {1, 0, 1}, Vec3::Up(), 45},
        {"half left", Vec3::Forward(), {-1, 0, 1}, Vec3::Up(), -45},
        {"axis down flips", Vec3::Forward(), Vec3::Right(), Vec3::Down(), -90},
        {"tilted axis", Vec3::Forward(), Vec3::Right(), {0, 1, 1}, 90},
        // (1, 3, 1) is acos(1 / sqrt 11) = 72.45 degrees from forward, though its shadow on the
        // ground is only 45 degrees off.
        {"not projected", Vec3::Forward(), {1, 3, 1}, Vec3::Up(), 72.45159f},
        {"opposite", Vec3::Forward(), Vec3::Back(), Vec3::Up(), 180},
        {"zero from", Vec3::Zero(), Vec3::Forward(), Vec3::Up(), 0},
        {"zero to", Vec3::Forward(), Vec3::Zero(), Vec3::Up(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Vec3::SignedAngle(c.from, c.to, c.axis), c.expected, kAngleTol);
    }
}

// Direction and length are interpolated separately: halfway from (0, 0, 2) to (4, 0, 0) is the
// direction at 45 degrees with length 3, not the straight-line midpoint (2, 0, 1).
TEST(Vec3, SlerpInterpolatesDirectionAndLengthSeparately) {
    struct Case {
        const char* name;
        Vec3 a;
        Vec3 b;
        float t;
        Vec3 expected;
    };
    const Case cases[] = {
        {"half", {0, 0, 2}, {4, 0, 0}, 0.5f, {3 * kHalfRoot2, 0, 3 * kHalfRoot2}},
        {"quarter", Vec3::Forward(), Vec3::Right(), 0.25f, {0.3826834f, 0, 0.9238795f}},
        {"start", {0, 0, 2}, {4, 0, 0}, 0, {0, 0, 2}},
        {"end", {0, 0, 2}, {4, 0, 0}, 1, {4, 0, 0}},
        {"below 0 clamps", {0, 0, 2}, {4, 0, 0}, -1, {0, 0, 2}},
        {"above 1 clamps", {0, 0, 2}, {4, 0, 0}, 2, {4, 0, 0}},
        {"same direction", Vec3::Forward(), {0, 0, 3}, 0.5f, {0, 0, 2}},
        // With no direction at one end, the other end's direction is kept.
        {"from zero", Vec3::Zero(), {0, 0, 4}, 0.5f, {0, 0, 2}},
        {"to zero", {0, 6, 0}, Vec3::Zero(), 0.5f, {0, 3, 0}},
        {"both zero", Vec3::Zero(), Vec3::Zero(), 0.5f, Vec3::Zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Vec3::Slerp(c.a, c.b, c.t), c.expected));
    }
}

// Opposite directions have no single arc; any half-turn will do, but it must keep its length
// and sweep the angle evenly.
TEST(Vec3, SlerpOfOppositeDirectionsSweepsAHalfTurn) {
    struct Case {
        const char* name;
        Vec3 a;
        Vec3 b;
    };
    const Case cases[] = {
        {"forward", Vec3::Forward(), {0, 0, -3}},
        {"right", Vec3::Right(), {-3, 0, 0}},
        {"up", Vec3::Up(), {0, -3, 0}},
        {"diagonal", {kHalfRoot2, kHalfRoot2, 0}, {-3 * kHalfRoot2, -3 * kHalfRoot2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vec3 quarter = Vec3::Slerp(c.a, c.b, 0.25f);
        Vec3 half = Vec3::Slerp(c.a, c.b, 0.5f);
        EXPECT_NEAR(quarter.Length(), 1.5f, 1e-5f);
        EXPECT_NEAR(Vec3::Angle(c.a, quarter), 45, kAngleTol);
        EXPECT_NEAR(half.Length(), 2, 1e-5f);
        EXPECT_NEAR(Vec3::Angle(c.a, half), 90, kAngleTol);
        EXPECT_TRUE(VecNear(Vec3::Slerp(c.a, c.b, 1), c.b));
    }
}

TEST(Vec3, MoveTowardsStopsAtTheTarget) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        float maxDelta;
        Vec3 expected;
    };
    const Case cases[] = {
        {"step", Vec3::Zero(), {3, 4, 0}, 2, {1.2f, 1.6f, 0}},
        {"exact", Vec3::Zero(), {3, 4, 0}, 5, {3, 4, 0}},
        {"no overshoot", Vec3::Zero(), {3, 4, 0}, 10, {3, 4, 0}},
        {"already there", {1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
        {"along z", {1, 1, 1}, {1, 1, -9}, 4, {1, 1, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Vec3::MoveTowards(c.from, c.to, c.maxDelta), c.expected));
    }
}

TEST(Vec3, ProjectOnPlaneRemovesTheNormalPart) {
    struct Case {
        const char* name;
        Vec3 v;
        Vec3 normal;
        Vec3 expected;
    };
    const Case cases[] = {
        {"ground", {1, 2, 3}, Vec3::Up(), {1, 0, 3}},
        {"normal length and sign ignored", {1, 2, 3}, {0, -5, 0}, {1, 0, 3}},
        {"slanted", Vec3::Right(), {1, 1, 0}, {0.5f, -0.5f, 0}},
        {"in the plane", {4, 0, -1}, Vec3::Up(), {4, 0, -1}},
        {"zero normal", {1, 2, 3}, Vec3::Zero(), {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Vec3::ProjectOnPlane(c.v, c.normal), c.expected));
    }
}

}  // namespace
}  // namespace kestrova
