#include "platform/PRandom.h"

namespace {
// The classic run-time generator: a new thread starts as if seeded with 1.
thread_local unsigned long g_RandomState = 1;
}

void PSeedRandom(unsigned seed)
{
    g_RandomState = seed;
}

int PRandom()
{
    g_RandomState = (g_RandomState * 214013UL + 2531011UL) & 0xFFFFFFFFUL;
    return static_cast<int>((g_RandomState >> 16) & 0x7FFF);
}
