/*
 * Queues pointer events and steps frames to check what the game sees of each finger. Events take
 * effect when a frame runs. A finger is reported as going down, stays held, is reported as going
 * up for one frame and is dropped in the next.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"

using namespace kestrova;

namespace {

class TouchInputTest : public ::testing::Test {
protected:
    TouchInputTest() : input(engine.AddModule(std::make_unique<TouchInput>(engine))) {}
    void Frame() { engine.Frame(1.0f / 60, false); }

    // Must stay above input, whose initializer adds the module to this engine; members are built
    // in declaration order.
    Engine engine;
    TouchInput& input;
};

TEST_F(TouchInputTest, DownAndUpQueuedBetweenTwoFramesAreSeenInSeparateFrames) {
    input.QueuePointer(0, true, 10, 20);
    // Applied in the same frame as the press, the lift would hide a quick tap, so it waits for the
    // next frame.
    input.QueuePointer(0, false, 10, 20);
    Frame();
    ASSERT_NE(input.FindFinger(0), nullptr);
    EXPECT_TRUE(input.AnyWentDown());
    EXPECT_FALSE(input.AnyWentUp());
    EXPECT_TRUE(input.FindFinger(0)->held);
    Frame();
    EXPECT_FALSE(input.AnyWentDown());
    EXPECT_TRUE(input.AnyWentUp());
    EXPECT_EQ(input.HeldCount(), 0);
    Frame();
    EXPECT_FALSE(input.AnyWentUp());
    EXPECT_EQ(input.FindFinger(0), nullptr);
    // The pointer keeps its last position after its finger is gone.
    EXPECT_EQ(input.PointerPosition(), Vec2(10, 20));
}

TEST_F(TouchInputTest, MovesAddUpIntoTheFrameDeltaAndResetEachFrame) {
    input.QueuePointer(3, true, 100, 100);
    Frame();
    EXPECT_EQ(input.FindFinger(3)->delta, Vec2(0, 0));
    input.QueuePointer(3, true, 104, 101);
    input.QueuePointer(3, true, 110, 95);
    Frame();
    // Two moves in one frame add up: x 4 + 6 = 10, y 1 - 6 = -5.
    EXPECT_EQ(input.FindFinger(3)->delta, Vec2(10, -5));
    EXPECT_EQ(input.FindFinger(3)->downPosition, Vec2(100, 100));
    Frame();
    EXPECT_EQ(input.FindFinger(3)->delta, Vec2(0, 0));
    EXPECT_TRUE(input.FindFinger(3)->held);
}

TEST_F(TouchInputTest, PointerFollowsTheLatestFingerAndIgnoresStrayLifts) {
    input.QueuePointer(7, false, 1, 1);  // never went down
    input.QueuePointer(1, true, 50, 50);
    Frame();
    EXPECT_EQ(input.Fingers().size(), 1u);
    input.QueuePointer(2, true, 300, 200);
    Frame();
    EXPECT_EQ(input.PointerPosition(), Vec2(300, 200));
    EXPECT_EQ(input.HeldCount(), 2);
    // Finger 1 moves, but finger 2 went down later and keeps the pointer.
    input.QueuePointer(1, true, 60, 50);
    Frame();
    EXPECT_EQ(input.PointerPosition(), Vec2(300, 200));
}

TEST_F(TouchInputTest, WithheldFingersStayHiddenFromTheGameForTheirWholeLife) {
    // Only the two addresses matter: they tell the holders apart, and withholding lasts until both
    // have let go.
    int advert = 0, form = 0;
    input.QueuePointer(1, true, 10, 10);  // down before the overlay: hidden from then on
    Frame();
    input.Withhold(&advert, true);
    input.Withhold(&form, true);
    EXPECT_TRUE(input.Fingers().empty());
    EXPECT_EQ(input.AllFingers().size(), 1u);
    input.QueuePointer(2, true, 500, 400);
    Frame();
    EXPECT_FALSE(input.AnyWentDown());
    EXPECT_EQ(input.FindFinger(2), nullptr);
    EXPECT_EQ(input.AllFingers().size(), 2u);
    input.Withhold(&advert, false);
    EXPECT_TRUE(input.Withheld()) << "the form still holds";
    input.Withhold(&form, false);
    // Both events follow the last release, but finger 2 went down during the overlay and stays
    // hidden, while finger 3 starts after it.
    input.QueuePointer(2, false, 500, 400);
    input.QueuePointer(3, true, 90, 80);
    Frame();
    EXPECT_FALSE(input.AnyWentUp()) << "a finger that touched the overlay is never the game's";
    ASSERT_EQ(input.Fingers().size(), 1u);  // 1 is still hidden; 3 is the game's
    EXPECT_EQ(input.HeldCount(), 1);
    EXPECT_EQ(input.PointerPosition(), Vec2(90, 80));
}

}  // namespace
