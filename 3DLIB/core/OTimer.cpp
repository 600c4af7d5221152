/*
 * Converts a nanosecond clock to milliseconds and sums laps. StartLap marks a start, and EndLap
 * adds the time since that mark to the total.
 */
#include "core/OTimer.h"

#include "platform/PClock.h"

OTimer::OTimer(bool usePerformanceCounter)
    : usesPerformanceCounter(usePerformanceCounter)
    , clock(&PClockNanoseconds)
{
    // The counter ticks in nanoseconds.
    msPerTick = usesPerformanceCounter ? 1.0e-6 : 0.001;
    // Needs clock and msPerTick to be set already.
    startTime = GetTime();
}

void OTimer::SetClockSource(std::function<int64_t()> nanoseconds)
{
    clock = std::move(nanoseconds);
    startTime = GetTime();
}

double OTimer::GetTime()
{
    int64_t ns = clock();
    if (usesPerformanceCounter) {
        lastReading = static_cast<double>(ns) * msPerTick;
    } else {
        // Integer division drops the fraction: 1999999 ns reads as 1, against 1.999999 with the
        // counter.
        lastReading = static_cast<double>(ns / 1000000LL);
    }
    return lastReading;
}

void OTimer::ResetLaps()
{
    lapCount = 0;
    lapTotal = 0.0;
}

double OTimer::StartLap()
{
    lapStart = GetTime();
    return lapTotal;
}

double OTimer::EndLap()
{
    lapTotal += GetTime() - lapStart;
    ++lapCount;
    return lapTotal;
}
