#include "platform/PClock.h"

#include <ctime>

namespace {
int64_t MonotonicNow()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Taken at the first reading, which the log's construction makes among the
// first static objects: statics of other files may not be built yet.
int64_t ProcessStart()
{
    static const int64_t start = MonotonicNow();
    return start;
}
}

int64_t PClockNanoseconds()
{
    return MonotonicNow();
}

int PProcessClockMs()
{
    return static_cast<int>((MonotonicNow() - ProcessStart()) / 1000000LL);
}

int64_t PWallSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

PLocalTime PGetLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    PLocalTime t;
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    return t;
}

void PSleepMs(int ms)
{
    if (ms <= 0) {
        return;
    }
    timespec ts{};
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    while (nanosleep(&ts, &ts) != 0) {
    }
}
