#pragma once

#include <cstdint>

// Monotonic clock in nanoseconds (64 bits: it does not wrap).
int64_t PClockNanoseconds();

// Milliseconds since the process started, wall time.
int PProcessClockMs();

// Seconds since 1970, for seeding.
int64_t PWallSeconds();

// Local calendar time for log stamps.
struct PLocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
PLocalTime PGetLocalTime();

// Blocks the calling thread for ms milliseconds.
void PSleepMs(int ms);
