#pragma once

// Scalar helpers. The random numbers come from the calling thread's 15-bit
// generator (platform/PRandom.h), so Random01 reaches both 0 and 1.

// A value in [0, 1], both ends possible.
float Random01();

// A value between a and b, both ends possible; a > b is allowed. One number is
// drawn even when a == b.
float RandomRange(float a, float b);

// Random01() * a: a value between 0 and a, both ends possible.
float RandomScaled(float a);

template <class T>
T Square(const T& x)
{
    return x * x;
}

// 0 for 0; otherwise the smallest power of two >= n. Negative n is taken as 0,
// and n above 2^30, which has no such power in an int, also gives 0.
int NextPowerOfTwo(int n);

// 0 for 0 (and for negative n); otherwise the largest power of two <= n.
int FloorPowerOfTwo(int n);
