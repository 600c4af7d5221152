/*
 * Checks the random helpers over many draws from fixed seeds and the power-of-two helpers from a
 * table. Seeding restarts the shared generator, so each random test seeds first.
 */
#include "core/OMath.h"

#include "platform/PRandom.h"

#include <gtest/gtest.h>

namespace {
TEST(OMath, Random01ReachesBothEnds)
{
    PSeedRandom(3);
    bool sawZero = false;
    bool sawOne = false;
    // Both ends are single values out of many, so it takes this many draws to meet each of them.
    for (int i = 0; i < 400000; ++i) {
        float r = Random01();
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
        sawZero = sawZero || r == 0.0f;
        sawOne = sawOne || r == 1.0f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

TEST(OMath, RandomRangeStaysBetweenItsEndsInEitherOrder)
{
    PSeedRandom(11);
    for (int i = 0; i < 10000; ++i) {
        float up = RandomRange(-3.0f, 5.0f);
        float down = RandomRange(5.0f, -3.0f);
        ASSERT_GE(up, -3.0f);
        ASSERT_LE(up, 5.0f);
        ASSERT_GE(down, -3.0f);
        ASSERT_LE(down, 5.0f);
        ASSERT_EQ(RandomRange(2.0f, 2.0f), 2.0f);
    }
    // A draw happens even for an empty range: the sequence moves on.
    PSeedRandom(5);
    RandomRange(2.0f, 2.0f);
    float afterEmpty = Random01();
    PSeedRandom(5);
    Random01();
    // Equality shows that the empty range used up exactly one draw, as Random01 does.
    EXPECT_EQ(Random01(), afterEmpty);
}

TEST(OMath, PowersOfTwo)
{
    struct Case {
        int n;
        int next;
        int floor;
    };
    // 600 lies between 512 and 1024. Above 1 << 30 no higher power fits an int, so the next one is
    // 0, as it is for negative input.
    const Case cases[] = {
        {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 4, 2}, {600, 1024, 512}, {512, 512, 512},
        {1023, 1024, 512}, {1 << 30, 1 << 30, 1 << 30}, {(1 << 30) + 1, 0, 1 << 30}, {-5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextPowerOfTwo(c.n), c.next) << c.n;
        EXPECT_EQ(FloorPowerOfTwo(c.n), c.floor) << c.n;
    }
    EXPECT_EQ(Square(-3), 9);
    EXPECT_EQ(Square(1.5), 2.25);
}
} // namespace
