#pragma once

#include <functional>

// lo + r mod (hi - lo + 1), both ends included, r from the platform's 15-bit
// generator. A span that is not positive gives lo.
int GRandomInt(int lo, int hi);

// GRandomInt (0, a + b) for two weights from outside files: the sum is taken wide and
// clamped to -1 .. INT_MAX, so a sum below 0 draws nothing and gives 0.
int GRandomIntToSum(int a, int b);

// r / 32767 as a double in 0..1, from the same generator.
double GRandom01();

// One raw draw 0..32767: the generator, or the scripted source while one is set.
int GRandomRaw();

// Tests feed scripted draws: while set, every draw comes from source instead of
// the generator. Pass an empty function to go back.
void GSetRandomSource(std::function<int()> source);
