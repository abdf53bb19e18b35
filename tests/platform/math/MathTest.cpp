/*
 * Pins the pitch sign: a 90 degree x turn sends forward down.
 */
#include <gtest/gtest.h>

#include "platform/math/Quat.h"

using namespace kestrova;

TEST(Quat, PositiveXTiltsForwardDown) {
    Vec3 f = Quat::Euler(90, 0, 0) * Vec3::Forward();
    EXPECT_NEAR(f.y, -1, 1e-5);
}
