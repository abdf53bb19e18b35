/*
 * Checks the scalar helpers for angles, wrapping and stepping against tables of hand-computed
 * results. Each test loops over its own rows and traces the inputs, so a failure names the row
 * that broke. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/math/MathUtil.h"

namespace kestrova {
namespace {

// The target is measured from the current angle, and whole turns drop out first: -400 to 400 is
// 800, less two turns of 360, so 80.
TEST(MathUtil, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float current;
        float target;
        float expected;
    };
    const Case cases[] = {
        {10, 30, 20},
        {30, 10, -20},
        {350, 10, 20},
        {10, 350, -20},
        {0, 190, -170},
        {0, 765, 45},
        {-400, 400, 80},
        {0, -90, -90},
        {45, 45, 0},
        // A half turn either way reads +180: the range is (-180, 180].
        {0, 180, 180},
        {0, -180, 180},
        {180, 0, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.target);
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f);
    }
}

// Negative input wraps upwards instead of keeping its sign as fmod would: -0.5 with length 2 gives
// 1.5.
TEST(MathUtil, RepeatWrapsIntoZeroToLength) {
    struct Case {
        float v;
        float length;
        float expected;
    };
    const Case cases[] = {
        {370, 360, 10}, {-10, 360, 350}, {360, 360, 0},    {0, 360, 0},
        {-720, 360, 0}, {5.5f, 2, 1.5f}, {-0.5f, 2, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " mod " << c.length);
        EXPECT_NEAR(Repeat(c.v, c.length), c.expected, 1e-4f);
    }
    // -1e-6 + 360 rounds to 360 in float; the result must still stay below the length.
    float tiny = Repeat(-1e-6f, 360);
    // Exact bounds, because a tolerance would let 360 itself pass.
    EXPECT_GE(tiny, 0);
    EXPECT_LT(tiny, 360);
}

// maxDelta is a distance, whichever way the target lies: 10 towards 0 by 3 gives 7.
TEST(MathUtil, MoveTowardsStepsWithoutOvershoot) {
    struct Case {
        float current;
        float target;
        float maxDelta;
        float expected;
    };
    const Case cases[] = {
        {0, 10, 3, 3}, {10, 0, 3, 7}, {0, 2, 3, 2}, {-1, -5, 4, -5}, {5, 5, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " to " << c.target << " by " << c.maxDelta);
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
}

}  // namespace
}  // namespace kestrova
