#include <gtest/gtest.h>

#include "platform/math/CameraView.h"
#include "platform/math/MathExpect.h"

namespace kestrova {
namespace {

using mathtest::VecNear;
using mathtest::Yaw;

// The default camera: vertical field of view 60, 1280 x 720, near plane 0.1. Half the view is
// tan 30 = 0.5773503 high and 0.5773503 * 16 / 9 = 1.0264005 wide at distance 1.
constexpr float kHalfHeight = 0.5773503f;
constexpr float kHalfWidth = 1.0264005f;

// Pixel directions in the camera's own axes; pixels count from the bottom-left corner, y up.
struct PixelCase {
    const char* name;
    Vec2 pixel;
    Vec3 localDirection;
};

// The corner direction (-w, -h, 1) / |(-w, -h, 1)| with |.| = 1.5449373; the left edge
// (-w, 0, 1) / 1.4330031; the bottom edge is 30 degrees below the axis.
const PixelCase kPixels[] = {
    {"centre", {640, 360}, Vec3::Forward()},
    {"bottom left", {0, 0}, {-0.6643638f, -0.3737047f, 0.6472755f}},
    {"top right", {1280, 720}, {0.6643638f, 0.3737047f, 0.6472755f}},
    {"top left", {0, 720}, {-0.6643638f, 0.3737047f, 0.6472755f}},
    {"left edge", {0, 360}, {-0.7162584f, 0, 0.6978352f}},
    {"bottom edge", {640, 0}, {0, -0.5f, 0.8660254f}},
};

TEST(CameraView, RayLeavesThroughThePixelFromTheNearPlane) {
    CameraView camera;
    for (const PixelCase& c : kPixels) {
        SCOPED_TRACE(c.name);
        Ray ray = camera.ScreenPointToRay(c.pixel);
        EXPECT_TRUE(VecNear(ray.direction, c.localDirection));
        // The origin lies on the near plane, on the same line through the eye.
        EXPECT_NEAR(ray.origin.z, camera.nearClip, 1e-6f);
        EXPECT_TRUE(VecNear(ray.origin, c.localDirection * (camera.nearClip / c.localDirection.z)));
    }
    Ray corner = camera.ScreenPointToRay({0, 0});
    EXPECT_TRUE(VecNear(corner.origin, Vec3{-kHalfWidth, -kHalfHeight, 1} * camera.nearClip));
}

TEST(CameraView, RayFollowsThePlacedCamera) {
    CameraView camera;
    camera.position = {1, 2, 3};
    camera.rotation = Yaw(90);  // maps (x, y, z) to (z, y, -x)
    Ray centre = camera.ScreenPointToRay({640, 360});
    EXPECT_TRUE(VecNear(centre.direction, Vec3::Right()));
    EXPECT_TRUE(VecNear(centre.origin, {1.1f, 2, 3}));
    Ray corner = camera.ScreenPointToRay({0, 0});
    EXPECT_TRUE(VecNear(corner.direction, {0.6472755f, -0.3737047f, 0.6643638f}));
}

TEST(CameraView, WorldToScreenPointInvertsTheRay) {
    CameraView camera;
    camera.position = {1, 2, 3};
    camera.rotation = Quat::Euler(15, -40, 0);
    for (const PixelCase& c : kPixels) {
        SCOPED_TRACE(c.name);
        Ray ray = camera.ScreenPointToRay(c.pixel);
        Vec3 screen = camera.WorldToScreenPoint(ray.origin + ray.direction * 20);
        EXPECT_NEAR(screen.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(screen.y, c.pixel.y, 1e-2f);
        // z is the depth along the camera's forward axis, not the distance along the ray.
        EXPECT_NEAR(screen.z, camera.nearClip + 20 * c.localDirection.z, 1e-4f);
    }
}

TEST(CameraView, WorldToScreenPointUsesTheBottomLeftOrigin) {
    CameraView camera;
    EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-3f));
    // On the lower edge of the view, tan 30 * 10 below the axis.
    EXPECT_TRUE(VecNear(camera.WorldToScreenPoint({0, -kHalfHeight * 10, 10}), {640, 0, 10}, 1e-3f));
    EXPECT_TRUE(
        VecNear(camera.WorldToScreenPoint({kHalfWidth * 5, kHalfHeight * 5, 5}), {1280, 720, 5}, 1e-3f));
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -4}).z, 0) << "a point behind reports negative depth";
}

// Drawing uses the matrices and picking uses the ray; both must put a point on the same pixel.
TEST(CameraView, MatricesAgreeWithWorldToScreenPoint) {
    CameraView camera;
    camera.position = {-3, 1.5f, 7};
    camera.rotation = Quat::Euler(20, 135, 0);
    Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    for (Vec3 offset : {Vec3{0, 0, 10}, Vec3{2, -1, 6}, Vec3{-4, 2, 30}}) {
        SCOPED_TRACE(mathtest::Show(offset));
        Vec3 world = camera.position + camera.rotation * offset;
        float w = 0;
        Vec3 ndc = viewProjection.Project(world, w);
        Vec3 screen = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(screen.x, (ndc.x + 1) * 0.5f * camera.screenWidth, 1e-2f);
        EXPECT_NEAR(screen.y, (ndc.y + 1) * 0.5f * camera.screenHeight, 1e-2f);
        EXPECT_NEAR(screen.z, w, 1e-4f);
    }
}

}  // namespace
}  // namespace kestrova
