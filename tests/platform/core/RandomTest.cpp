/*
 * Checks the ranges, spread and repeatability of the random generator, using fixed seeds so that a
 * run gives the same result again.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"

using namespace kestrova;

TEST(Random, IntegerPicksNeverReachTheUpperEnd) {
    Random random(7);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        int v = random.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    for (int count : seen) {
        // 3000 picks over three values average 1000 each, so 800 leaves room for chance.
        EXPECT_GT(count, 800) << "every value comes up about equally often";
    }
    // An empty or reversed range gives its first argument.
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(-3, -2), -3);
}

TEST(Random, FloatPicksStayWithinBothEnds) {
    Random random(3);
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = random.Range(-0.5f, 0.5f);
        ASSERT_GE(v, -0.5f);
        ASSERT_LE(v, 0.5f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // About 1 in 100 even picks falls beyond this mark, some 200 of the 20000.
    EXPECT_LT(low, -0.49f);
    EXPECT_GT(high, 0.49f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // One difference in 100 picks is enough, since single values may agree by chance.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}
