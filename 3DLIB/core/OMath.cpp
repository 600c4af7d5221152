/*
 * Scales random draws and rounds integers to powers of two by shifting.
 */
#include "core/OMath.h"

#include "platform/PRandom.h"

float Random01()
{
    return static_cast<float>(PRandom() / static_cast<double>(P_RAND_MAX));
}

float RandomRange(float a, float b)
{
    return a + (b - a) * Random01();
}

float RandomScaled(float a)
{
    return Random01() * a;
}

int FloorPowerOfTwo(int n)
{
    if (n <= 0) {
        return 0;
    }
    int power = 1;
    while ((n >>= 1) != 0) {
        power <<= 1;
    }
    return power;
}

int NextPowerOfTwo(int n)
{
    constexpr int LARGEST = 1 << 30;
    int floor = FloorPowerOfTwo(n);
    if (floor == n) {
        return n;
    }
    // For 5 the floor 4 doubles to 8; doubling 2^30 would overflow an int.
    return floor < LARGEST ? floor << 1 : 0;
}
