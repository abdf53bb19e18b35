#include <gtest/gtest.h>

#include "platform/math/Mat4.h"
#include "platform/math/MathExpect.h"

namespace kestrova {
namespace {

using mathtest::Pitch;
using mathtest::VecNear;
using mathtest::Yaw;

TEST(Mat4, LayoutIsColumnMajorAsOpenGLReadsIt) {
    Mat4 t = Mat4::Translation({1, 2, 3});
    EXPECT_FLOAT_EQ(t.m[12], 1);
    EXPECT_FLOAT_EQ(t.m[13], 2);
    EXPECT_FLOAT_EQ(t.m[14], 3);
    // The third column is where the rotation sends forward: right, for a quarter yaw.
    Mat4 r = Mat4::Rotation(Yaw(90));
    EXPECT_TRUE(VecNear({r.m[8], r.m[9], r.m[10]}, Vec3::Right()));
}

// A transform places a local point by scaling it, rotating it, then moving it. A quarter yaw maps
// (x, y, z) to (z, y, -x).
TEST(Mat4, TRSScalesThenRotatesThenTranslates) {
    struct Case {
        const char* name;
        Vec3 t;
        Quat r;
        Vec3 s;
        Vec3 point;
        Vec3 expected;
    };
    const Case cases[] = {
        // (0, 0, 1) -> (0, 0, 2) -> (2, 0, 0) -> (3, 2, 3).
        {"uniform", {1, 2, 3}, Yaw(90), {2, 2, 2}, Vec3::Forward(), {3, 2, 3}},
        // (1, 1, 1) -> (1, 2, 3) -> (3, 2, -1) -> (4, 4, 2); rotating before scaling gives (2, 4, 0).
        {"non-uniform", {1, 2, 3}, Yaw(90), {1, 2, 3}, {1, 1, 1}, {4, 4, 2}},
        {"pitch only", Vec3::Zero(), Pitch(90), Vec3::One(), Vec3::Forward(), Vec3::Down()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mat4 m = Mat4::TRS(c.t, c.r, c.s);
        EXPECT_TRUE(VecNear(m.TransformPoint(c.point), c.expected));
        EXPECT_TRUE(VecNear(m.TransformVector(c.point), c.expected - c.t));
    }
}

// A parent at (10, 0, 0) with a quarter yaw and scale 2, its child at local (0, 0, 1) with a
// quarter yaw. The child's point (0, 0, 1) is (1, 0, 1) in the parent, (2, 0, 2) after the
// parent's scale, (2, 0, -2) after its yaw, so (12, 0, -2) in the world.
TEST(Mat4, ProductComposesParentAndChild) {
    Mat4 parent = Mat4::TRS({10, 0, 0}, Yaw(90), {2, 2, 2});
    Mat4 child = Mat4::TRS(Vec3::Forward(), Yaw(90), Vec3::One());
    EXPECT_TRUE(VecNear((parent * child).TransformPoint(Vec3::Forward()), {12, 0, -2}));
    EXPECT_TRUE(VecNear((parent * child).TransformPoint(Vec3::Zero()), {12, 0, 0}));
}

TEST(Mat4, InverseUndoesTheTransform) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Yaw(90), {2, 2, 2});
    EXPECT_TRUE(VecNear(m.Inverse().TransformPoint({3, 2, 3}), Vec3::Forward()));

    Mat4 skewed = Mat4::TRS({-4, 5, 0.5f}, Quat::Euler(30, -60, 10), {1, 3, 0.5f});
    Mat4 product = skewed * skewed.Inverse();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(product.At(row, column), row == column ? 1 : 0, 1e-5f);
        }
    }
    // A flattened matrix has no inverse; the documented fallback is the identity.
    Mat4 flat = Mat4::Scale({0, 1, 1}).Inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(flat.m[i], Mat4::Identity().m[i]);
    }
}

// OpenGL's view space looks down -z with x right and y up.
TEST(Mat4, ViewPutsWhatTheCameraFacesOnNegativeZ) {
    struct Case {
        const char* name;
        Vec3 position;
        Quat rotation;
        Vec3 world;
        Vec3 expected;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -5}, Quat::Identity(), Vec3::Zero(), {0, 0, -5}},
        {"right and up", {0, 0, -5}, Quat::Identity(), {1, 2, 0}, {1, 2, -5}},
        {"turned: ahead", Vec3::Zero(), Yaw(90), {5, 0, 0}, {0, 0, -5}},
        // Turned a quarter to the right, the camera's right is world back.
        {"turned: right", Vec3::Zero(), Yaw(90), {0, 0, -1}, {1, 0, 0}},
        {"pitched down: below is ahead", {0, 10, 0}, Pitch(90), Vec3::Zero(), {0, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VecNear(Mat4::View(c.position, c.rotation).TransformPoint(c.world), c.expected));
    }
}

// fovY 90 and aspect 2 give x scale 1/2 and y scale 1. With near 1 and far 100, clip z is
// (-101 z - 200) / 99 and w is -z: at z = -10 that is 810 / 99 / 10 = 0.8181818.
TEST(Mat4, PerspectiveMapsTheFrustumToTheUnitCube) {
    struct Case {
        const char* name;
        Vec3 view;
        Vec3 expected;
    };
    const Case cases[] = {
        {"near plane", {0, 0, -1}, {0, 0, -1}},         {"far plane", {0, 0, -100}, {0, 0, 1}},
        {"between", {0, 0, -10}, {0, 0, 0.8181818f}},   {"right", {10, 0, -10}, {0.5f, 0, 0.8181818f}},
        {"top edge", {0, 10, -10}, {0, 1, 0.8181818f}},
    };
    Mat4 p = Mat4::Perspective(90, 2, 1, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float w = 0;
        EXPECT_TRUE(VecNear(p.Project(c.view, w), c.expected));
        EXPECT_FLOAT_EQ(w, -c.view.z);
    }
}

TEST(Mat4, ViewThenPerspectiveKeepsScreenDirections) {
    // A camera at (1, 0, 0) looking along +x; its right is world -z.
    Mat4 viewProjection = Mat4::Perspective(60, 16.0f / 9, 0.1f, 100) * Mat4::View({1, 0, 0}, Yaw(90));
    float w = 0;
    Vec3 ahead = viewProjection.Project({11, 0, 0}, w);
    EXPECT_NEAR(ahead.x, 0, 1e-6f);
    EXPECT_NEAR(ahead.y, 0, 1e-6f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(w, 0);
    EXPECT_GT(viewProjection.Project({11, 0, -1}, w).x, 0);
    EXPECT_GT(viewProjection.Project({11, 1, 0}, w).y, 0);
    viewProjection.Project({-9, 0, 0}, w);
    EXPECT_LT(w, 0) << "a point behind the camera must have negative w";
}

TEST(Mat4, OrthographicMapsTheBoxToTheUnitCube) {
    Mat4 o = Mat4::Orthographic(0, 1280, 0, 720, -1, 1);
    EXPECT_TRUE(VecNear(o.TransformPoint({0, 0, 0}), {-1, -1, 0}));
    EXPECT_TRUE(VecNear(o.TransformPoint({1280, 720, 0}), {1, 1, 0}));
    EXPECT_TRUE(VecNear(o.TransformPoint({640, 360, -1}), {0, 0, 1}));
}

}  // namespace
}  // namespace kestrova
