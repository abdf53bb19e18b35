#include <gtest/gtest.h>

#include <string>

#include "platform/math/MathExpect.h"
#include "platform/math/Quat.h"

namespace kestrova {
namespace {

using mathtest::AnglesNear;
using mathtest::kAngleTol;
using mathtest::Pitch;
using mathtest::SameRotation;
using mathtest::VecNear;
using mathtest::Yaw;

constexpr float kHalfRoot2 = 0.7071068f;
constexpr float kCos30 = 0.8660254f;

// Positive turns, left-handed: about up, forward goes to right; about right, forward goes down;
// about forward, right goes up. Those three fix every row below.
TEST(Quat, AngleAxisTurnsByTheLeftHandedRule) {
    struct Case {
        const char* name;
        float degrees;
        Vec3 axis;
        Vec3 input;
        Vec3 expected;
    };
    const Case cases[] = {
        {"yaw right", 90, Vec3::Up(), Vec3::Forward(), Vec3::Right()},
        {"pitch down", 90, Vec3::Right(), Vec3::Forward(), Vec3::Down()},
        {"roll", 90, Vec3::Forward(), Vec3::Right(), Vec3::Up()},
        {"negative yaw", -90, Vec3::Up(), Vec3::Forward(), Vec3::Left()},
        {"axis length ignored", 90, {0, 5, 0}, Vec3::Forward(), Vec3::Right()},
        {"half turn", 180, Vec3::Up(), Vec3::Right(), Vec3::Left()},
        {"30 degrees", 30, Vec3::Up(), Vec3::Forward(), {0.5f, 0, kCos30}},
        // A third of a turn about the diagonal cycles the axes: x to y, y to z, z to x.
        {"diagonal", 120, {1, 1, 1}, Vec3::Right(), Vec3::Up()},
        {"zero axis", 90, Vec3::Zero(), {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Quat::AngleAxis(c.degrees, c.axis) * c.input, c.expected));
    }

    Quat q = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_NEAR(q.x, 0, 1e-6f);
    EXPECT_NEAR(q.y, kHalfRoot2, 1e-6f);
    EXPECT_NEAR(q.z, 0, 1e-6f);
    EXPECT_NEAR(q.w, kHalfRoot2, 1e-6f);
}

TEST(Quat, ProductAppliesTheRightFactorFirst) {
    // Pitch first: forward goes down, and a yaw leaves down alone.
    EXPECT_TRUE(VecNear((Yaw(90) * Pitch(90)) * Vec3::Forward(), Vec3::Down()));
    // Yaw first: forward goes right, and a pitch leaves right alone.
    EXPECT_TRUE(VecNear((Pitch(90) * Yaw(90)) * Vec3::Forward(), Vec3::Right()));

    Quat a = Quat::Euler(10, 20, 30);
    Quat b = Quat::Euler(-40, 50, 60);
    Vec3 v{1, -2, 3};
    EXPECT_TRUE(VecNear((a * b) * v, a * (b * v)));
}

// Euler(x, y, z) turns about z, then x, then y. Each of the order rows comes out differently
// under any other order, as its comment shows.
TEST(Quat, EulerTurnsAboutZThenXThenY) {
    struct Case {
        const char* name;
        Vec3 euler;
        Vec3 input;
        Vec3 expected;
    };
    const Case cases[] = {
        {"yaw", {0, 90, 0}, Vec3::Forward(), Vec3::Right()},
        {"pitch", {90, 0, 0}, Vec3::Forward(), Vec3::Down()},
        {"negative pitch looks up", {-90, 0, 0}, Vec3::Forward(), Vec3::Up()},
        {"roll", {0, 0, 90}, Vec3::Right(), Vec3::Up()},
        {"turn around", {0, 180, 0}, Vec3::Forward(), Vec3::Back()},
        {"pitch 45", {45, 0, 0}, Vec3::Forward(), {0, -kHalfRoot2, kHalfRoot2}},
        // x before y: forward -> down -> down (y first would give right).
        {"x before y", {90, 90, 0}, Vec3::Forward(), Vec3::Down()},
        // z before y: up -> left -> forward (y first would give left).
        {"z before y", {0, 90, 90}, Vec3::Up(), Vec3::Forward()},
        // z before x: right -> up -> forward (x first would give up).
        {"z before x", {90, 0, 90}, Vec3::Right(), Vec3::Forward()},
        // Pitch 30 gives (0, -1/2, cos 30), then yaw 90 maps (x, y, z) to (z, y, -x).
        {"aim down and right", {30, 90, 0}, Vec3::Forward(), {kCos30, -0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Quat::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(Quat, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        const char* name;
        Vec3 input;
        Vec3 expected;
    };
    const Case cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}},
        {"plain", {30, 45, 60}, {30, 45, 60}},
        {"negative pitch", {-30, 0, 0}, {330, 0, 0}},
        {"negative yaw", {0, -90, 0}, {0, 270, 0}},
        {"all negative", {-45, -45, -45}, {315, 315, 315}},
        {"mixed signs", {10, -170, -20}, {10, 190, 340}},
        {"full turn", {0, 360, 0}, {0, 0, 0}},
        {"two turns and a bit", {0, 725, 0}, {0, 5, 0}},
        // Pitch past the vertical is the same as pitch 60 seen from behind and upside down:
        // Euler(60, 180, 180) also sends forward to (0, -sin 60, -cos 60).
        {"pitch past vertical", {120, 0, 0}, {60, 180, 180}},
        {"straight down", {90, 30, 0}, {90, 30, 0}},
        // Straight down, a turn z about forward is a turn -z about up, so it folds into y.
        {"straight down with roll", {90, 30, 20}, {90, 10, 0}},
        // Straight up, the turn about forward is a turn +z about up.
        {"straight up with roll", {-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quat q = Quat::Euler(c.input);
        Vec3 angles = q.EulerAngles();
        EXPECT_TRUE(AnglesNear(angles, c.expected));
        EXPECT_TRUE(SameRotation(Quat::Euler(angles), q));
        EXPECT_EQ(q.Yaw(), angles.y);
    }
}

// Just off the vertical the three angles are badly conditioned, but they must still rebuild the
// same rotation.
TEST(Quat, EulerAnglesRebuildTheRotationNearTheVertical) {
    for (float pitch : {89.0f, 89.5f, 89.9f, 89.99f, 90.01f, -89.9f, -89.99f}) {
        for (float roll : {20.0f, 90.0f, -150.0f}) {
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << " roll " << roll);
            Quat q = Quat::Euler(pitch, 30, roll);
            EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q));
        }
    }
}

TEST(Quat, LookRotationPointsForwardAndKeepsUpOnTop) {
    struct Case {
        const char* name;
        Vec3 forward;
        Vec3 up;
        Vec3 expectedEuler;
    };
    const Case cases[] = {
        {"ahead", Vec3::Forward(), Vec3::Up(), {0, 0, 0}},
        {"right", Vec3::Right(), Vec3::Up(), {0, 90, 0}},
        {"left", {-3, 0, 0}, Vec3::Up(), {0, 270, 0}},
        {"behind", Vec3::Back(), Vec3::Up(), {0, 180, 0}},
        {"almost behind", {0.001f, 0, -1}, Vec3::Up(), {0, 179.94270f, 0}},
        {"past the half turn", {-0.05f, 0, -1}, Vec3::Up(), {0, 182.86241f, 0}},
        {"level, short and turned far", {0.063e-5f, 0, -0.998e-5f}, Vec3::Up(), {0, 176.38792f, 0}},
        {"diagonal", {1, 0, 1}, Vec3::Up(), {0, 45, 0}},
        {"down 45", {0, -1, 1}, Vec3::Up(), {45, 0, 0}},
        // Roll -90 sends up to right.
        {"up is right", Vec3::Forward(), Vec3::Right(), {0, 0, -90}},
        {"up only has to lean", Vec3::Forward(), {0, 1, 1}, {0, 0, 0}},
        // Along the up axis the roll is the smallest turn: the pitch alone.
        {"straight up", {0, 3, 0}, Vec3::Up(), {-90, 0, 0}},
        {"straight down", Vec3::Down(), Vec3::Up(), {90, 0, 0}},
        {"zero forward", Vec3::Zero(), Vec3::Up(), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Quat::LookRotation(c.forward, c.up), Quat::Euler(c.expectedEuler)));
    }
}

TEST(Quat, FromToRotationTakesTheShortWay) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        float expectedDegrees;
    };
    const Case cases[] = {
        {"quarter", Vec3::Forward(), Vec3::Right(), 90},
        {"lengths ignored", {0, 0, 2}, {3, 0, 0}, 90},
        {"tilt up", Vec3::Forward(), {0, 1, 1}, 45},
        {"same", {1, 2, 3}, {2, 4, 6}, 0},
        {"opposite forward", Vec3::Forward(), Vec3::Back(), 180},
        {"opposite right", Vec3::Right(), {-5, 0, 0}, 180},
        {"opposite up", Vec3::Up(), Vec3::Down(), 180},
        {"opposite diagonal", {1, 1, 0}, {-1, -1, 0}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_TRUE(VecNear(q * c.from.Normalized(), c.to.Normalized()));
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), c.expectedDegrees, kAngleTol);
    }

    // The shortest turn leaves the direction at right angles to both alone.
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Forward(), Vec3::Right()), Yaw(90)));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Forward(), {0, 1, 1}), Pitch(-45)));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::Zero(), Vec3::Right()), Quat::Identity()));
}

// Nlerp shares Slerp's arc, ends and middle; off the middle it may lead or lag by under a degree.
TEST(Quat, SlerpAndNlerpFollowTheShortArcWithAClampedFraction) {
    struct Case {
        const char* name;
        Quat a;
        Quat b;
        float t;
        Quat expected;
        float nlerpDegrees;
    };
    Quat yaw30 = Yaw(30);
    Quat negatedYaw30{-yaw30.x, -yaw30.y, -yaw30.z, -yaw30.w};
    const Case cases[] = {
        {"half", Quat::Identity(), Yaw(90), 0.5f, Yaw(45), 1e-3f},
        {"quarter", Quat::Identity(), Yaw(90), 0.25f, Yaw(22.5f), 1.0f},
        {"start", Yaw(10), Yaw(90), 0, Yaw(10), 1e-3f},
        {"end", Yaw(10), Yaw(90), 1, Yaw(90), 1e-3f},
        {"below 0 clamps", Quat::Identity(), Yaw(90), -1, Quat::Identity(), 1e-3f},
        {"above 1 clamps", Quat::Identity(), Yaw(90), 2, Yaw(90), 1e-3f},
        // 170 to -170 is 20 degrees through 180, not 340 through 0.
        {"across 180", Yaw(170), Yaw(-170), 0.5f, Yaw(180), 1e-3f},
        // -q is the same rotation as q; the path must not take the long way round.
        {"negated end", Yaw(10), negatedYaw30, 0.5f, Yaw(20), 1e-3f},
        {"nearly equal", Yaw(10), Yaw(10.001f), 0.5f, Yaw(10.0005f), 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Quat::Slerp(c.a, c.b, c.t), c.expected));
        EXPECT_LT(Quat::Angle(Quat::Nlerp(c.a, c.b, c.t), c.expected), c.nlerpDegrees);
    }
}

TEST(Quat, RotateTowardsStepsByAtMostMaxDegrees) {
    struct Case {
        const char* name;
        Quat from;
        Quat to;
        float maxDegrees;
        Quat expected;
    };
    const Case cases[] = {
        {"one step", Quat::Identity(), Yaw(90), 30, Yaw(30)},
        {"exact reach", Quat::Identity(), Yaw(90), 90, Yaw(90)},
        {"no overshoot", Quat::Identity(), Yaw(90), 500, Yaw(90)},
        {"already there", Yaw(90), Yaw(90), 10, Yaw(90)},
        {"no step", Quat::Identity(), Pitch(-60), 0, Quat::Identity()},
        {"short way across 180", Yaw(170), Yaw(-170), 5, Yaw(175)},
        {"about a tilted axis", Quat::Identity(), Quat::AngleAxis(80, {1, 1, 0}), 20,
         Quat::AngleAxis(20, {1, 1, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameRotation(Quat::RotateTowards(c.from, c.to, c.maxDegrees), c.expected));
    }
}

TEST(Quat, AngleIsTheSmallestTurnBetweenRotations) {
    struct Case {
        const char* name;
        Quat a;
        Quat b;
        float expected;
    };
    Quat q = Quat::Euler(20, 40, 60);
    const Case cases[] = {
        {"quarter", Quat::Identity(), Yaw(90), 90},
        {"either side of zero", Yaw(10), Yaw(-10), 20},
        {"short way round", Quat::Identity(), Yaw(270), 90},
        {"half turn", Quat::Identity(), Pitch(180), 180},
        {"same", q, q, 0},
        {"negated", q, Quat{-q.x, -q.y, -q.z, -q.w}, 0},
        // Dot of (0, s, 0, s) and (s, 0, 0, s) is 1/2, so the turn is 2 acos(1/2).
        {"yaw against pitch", Yaw(90), Pitch(90), 120},
        {"small", Yaw(40), Yaw(40.1f), 0.1f},
        {"unnormalised", Quat::Identity(), Quat{0, 2, 0, 2}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Quat::Angle(c.a, c.b), c.expected, kAngleTol);
    }
}

TEST(Quat, WithinAngleAgreesWithTheAngleEitherSideOfTheLimit) {
    struct Case {
        const char* name;
        Quat a;
        Quat b;
        float limit;
        bool within;
    };
    Quat q = Quat::Euler(20, 40, 60);
    const Case cases[] = {
        {"same", q, q, 0.1f, true},
        {"negated", q, Quat{-q.x, -q.y, -q.z, -q.w}, 0.1f, true},
        {"just under", Yaw(40), Yaw(40.09f), 0.1f, true},
        {"just over", Yaw(40), Yaw(40.11f), 0.1f, false},
        {"tilted, under", q, q * Quat::AngleAxis(0.09f, {1, 2, 3}), 0.1f, true},
        {"tilted, over", q, q * Quat::AngleAxis(0.11f, {1, 2, 3}), 0.1f, false},
        {"unnormalised", Quat{0, 0, 0, 3}, Quat{0, 2, 0, 2}, 89, false},
        {"unnormalised, wide limit", Quat{0, 0, 0, 3}, Quat{0, 2, 0, 2}, 91, true},
        {"half turn", Quat::Identity(), Pitch(180), 179, false},
        {"short way round", Quat::Identity(), Yaw(350), 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Quat::WithinAngle(c.a, c.b, Quat::AngleLimit(c.limit)), c.within);
        EXPECT_EQ(Quat::Angle(c.a, c.b) < c.limit, c.within) << "the case itself";
    }
}

TEST(Quat, InverseUndoesTheRotation) {
    Quat a = Quat::Euler(30, 45, 60);
    Quat b = Quat::Euler(-10, 100, 5);
    Vec3 v{1, 2, 3};
    EXPECT_TRUE(VecNear(a.Inverse() * (a * v), v));
    EXPECT_TRUE(SameRotation(a * a.Inverse(), Quat::Identity()));
    EXPECT_TRUE(SameRotation((a * b).Inverse(), b.Inverse() * a.Inverse()));
    EXPECT_TRUE(VecNear(Yaw(90).Inverse() * Vec3::Right(), Vec3::Forward()));
}

TEST(Quat, NormalizedGivesUnitLengthAndZeroGivesIdentity) {
    Quat q = Quat{1, 1, 1, 1}.Normalized();
    EXPECT_NEAR(q.x, 0.5f, 1e-6f);
    EXPECT_NEAR(q.w, 0.5f, 1e-6f);
    EXPECT_EQ(Quat(0, 0, 0, 2).Normalized(), Quat::Identity());
    EXPECT_EQ(Quat(0, 0, 0, 0).Normalized(), Quat::Identity());
    // A rotation whose components were nudged (as by a random spread) still rotates rigidly
    // once normalised.
    Quat nudged = Quat{0.1f, 0.75f, -0.05f, 0.7f}.Normalized();
    EXPECT_NEAR((nudged * Vec3{1, 2, 3}).Length(), Vec3(1, 2, 3).Length(), 1e-5f);
}

}  // namespace
}  // namespace kestrova
