#pragma once

#include <cstdint>

// xorshift32 for the generators: the same numbers on every machine and
// library, unlike the standard distributions.
class MkRandom {
public:
    explicit MkRandom(uint32_t seed) : state(seed != 0 ? seed : 1) {}

    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double Uniform(double low, double high) { return low + (high - low) * (Next() / 4294967295.0); }
    // 0 to count - 1.
    int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }

private:
    uint32_t state;
};
