/*
 * Pins how a raw draw maps onto a range with both ends included, and that the same seed repeats
 * the same draws.
 */
#include "game/GRandomInt.h"

#include "platform/PRandom.h"

#include <gtest/gtest.h>

namespace {

TEST(GRandomIntTest, ScriptedDrawsMapOntoBothEndsIncluded)
{
    struct Case {
        int raw, lo, hi, expected;
    };
    // The range 3..7 holds five values, so raw 4 gives 3 + 4 = 7 and raw 5 wraps to 3; the
    // reversed range 4..3 gives its first bound.
    const Case cases[] = {{0, 3, 7, 3}, {4, 3, 7, 7}, {5, 3, 7, 3}, {32767, 0, 1000, 32767 % 1001},
                          {9, -2, 2, 2}, {123, 5, 5, 5}, {77, 4, 3, 4}};
    for (const Case& c : cases) {
        GSetRandomSource([&c] { return c.raw; });
        EXPECT_EQ(GRandomInt(c.lo, c.hi), c.expected) << c.raw << " in " << c.lo << ".." << c.hi;
    }
    GSetRandomSource(nullptr);
}

TEST(GRandomIntTest, SeededDrawsRepeat)
{
    PSeedRandom(1234);
    const int a = GRandomInt(0, 1000), b = GRandomInt(0, 1000);
    PSeedRandom(1234);
    EXPECT_EQ(GRandomInt(0, 1000), a);
    EXPECT_EQ(GRandomInt(0, 1000), b);
}

} // namespace
