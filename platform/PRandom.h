#pragma once

// The game's random generator: a 15-bit linear congruential generator with one
// state per thread, so that a worker thread never disturbs the window thread's
// sequence. The C library's rand() is never used.
constexpr int P_RAND_MAX = 32767;

// Seeds the calling thread's generator.
void PSeedRandom(unsigned seed);

// 0 to P_RAND_MAX, from the calling thread's generator.
int PRandom();
