/*
 * Wraps strtoll and strtod, and clamps integers to the int range instead of letting them wrap:
 * "99999999999" gives 2147483647.
 */
#include "platform/PNumber.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {
// The range is tested before the cast, because a long long can hold values an int cannot.
int Saturate(long long v)
{
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

}

int PParseIntBase(const char* text, const char** end, int base)
{
    char* stop = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &stop, base);
    if (end != nullptr) {
        *end = stop;
    }
    // strtoll already saturates at its own range on overflow.
    return Saturate(v);
}

int PParseInt(const char* text, const char** end)
{
    return PParseIntBase(text, end, 10);
}

double PParseDouble(const char* text, const char** end)
{
    char* stop = nullptr;
    double v = std::strtod(text, &stop);
    if (end != nullptr) {
        *end = stop;
    }
    return v;
}
