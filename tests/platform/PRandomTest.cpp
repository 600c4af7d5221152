/*
 * Checks the range, a known sequence and the per-thread state of the random generator. Its state
 * is hidden, so every test seeds it first.
 */
#include "platform/PRandom.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
std::vector<int> Draw(unsigned seed, int count)
{
    PSeedRandom(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(PRandom());
    }
    return values;
}

TEST(PRandom, StaysInFifteenBitsAndCoversTheRange)
{
    PSeedRandom(7);
    int low = P_RAND_MAX;
    int high = 0;
    // About six draws for each of the 32768 values; the fixed seed makes every run the same.
    for (int i = 0; i < 200000; ++i) {
        int v = PRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, P_RAND_MAX);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, P_RAND_MAX);
}

TEST(PRandom, KnownSequenceFromSeedOne)
{
    // The classic run-time generator's first values.
    EXPECT_EQ(Draw(1, 3), (std::vector<int>{41, 18467, 6334}));
}

TEST(PRandom, EachThreadHasItsOwnSequence)
{
    std::vector<int> expected = Draw(1234, 50);
    // Draw has moved this thread's generator on, so it starts over here.
    PSeedRandom(1234);
    std::vector<int> other;
    std::thread worker([&] {
        PSeedRandom(99);
        for (int i = 0; i < 1000; ++i) {
            PRandom();
        }
        other = Draw(1234, 50);
    });
    std::vector<int> mine;
    for (int i = 0; i < 50; ++i) {
        mine.push_back(PRandom());
    }
    // The worker writes other, so it may be read only after the join.
    worker.join();
    EXPECT_EQ(mine, expected);
    EXPECT_EQ(other, expected);
}
}
