/*
 * Drives OTimer from a nanosecond counter held by the test and checks its millisecond results,
 * then reads the real clock once for order.
 */
#include "core/OTimer.h"

#include <gtest/gtest.h>

namespace {
TEST(OTimer, LapsAndBothResolutions)
{
    int64_t now = 5'000'250'000; // 5000.25 ms
    OTimer fine(true);
    fine.SetClockSource([&] { return now; });
    OTimer coarse(false);
    coarse.SetClockSource([&] { return now; });
    EXPECT_DOUBLE_EQ(fine.GetTime(), 5000.25);
    // Without the fine resolution the time is cut to whole milliseconds: 5000.25 becomes 5000.
    EXPECT_DOUBLE_EQ(coarse.GetTime(), 5000.0);
    EXPECT_EQ(fine.GetLapCount(), 0u);
    EXPECT_DOUBLE_EQ(fine.GetLapTotal(), 0.0);

    EXPECT_DOUBLE_EQ(fine.StartLap(), 0.0);
    now += 2'000'000;
    fine.StartLap(); // the second start replaces the first
    now += 1'500'000;
    EXPECT_DOUBLE_EQ(fine.EndLap(), 1.5);
    now += 7'000'000;
    fine.StartLap();
    now += 500'000;
    // EndLap returns the running total, 1.5 + 0.5; the 7 ms between the laps are not counted.
    EXPECT_DOUBLE_EQ(fine.EndLap(), 2.0);
    EXPECT_EQ(fine.GetLapCount(), 2u);
    fine.ResetLaps();
    EXPECT_EQ(fine.GetLapCount(), 0u);
    EXPECT_DOUBLE_EQ(fine.GetLapTotal(), 0.0);
}

TEST(OTimer, RealClockMovesForward)
{
    OTimer timer(true);
    double a = timer.GetTime();
    double b = timer.GetTime();
    EXPECT_GE(b, a);
    EXPECT_GE(a, timer.GetStartTime());
}
}
