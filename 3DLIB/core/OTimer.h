#pragma once

#include <cstdint>
#include <functional>

// The engine's millisecond clock with lap accounting. Readings are absolute;
// only differences between readings of one timer mean anything.
class OTimer {
public:
    // With the high-resolution counter readings carry sub-millisecond
    // fractions; without it they are whole milliseconds. Both read the 64-bit
    // monotonic clock, which does not wrap.
    explicit OTimer(bool usePerformanceCounter);

    // Tests replace the clock (nanoseconds); the start time is taken again.
    void SetClockSource(std::function<int64_t()> nanoseconds);

    double GetTime();
    void ResetLaps();
    double StartLap();
    double EndLap();
    double GetLapTotal() const { return lapTotal; }
    uint32_t GetLapCount() const { return lapCount; }
    double GetStartTime() const { return startTime; }
    double GetLastReading() const { return lastReading; }
    bool UsesPerformanceCounter() const { return usesPerformanceCounter; }

private:
    bool usesPerformanceCounter = false;
    double msPerTick = 0.001;
    double startTime = 0.0;
    double lastReading = 0.0;
    uint32_t lapCount = 0;
    double lapTotal = 0.0;
    double lapStart = 0.0;
    std::function<int64_t()> clock;
};
