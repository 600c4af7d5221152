#pragma once

#include <cstdint>

// The decoder's inverse DCT: the LLM integer transform with 13-bit constants,
// rows first, then columns, samples offset by 128 and clamped to 0 ... 255.
class TJPEG_Transform {
public:
    // count blocks of 64 coefficients (natural order) into 64 samples each;
    // last[b] is the zig-zag index after block b's last coded coefficient
    // (1: only DC, and the block is one value).
    static void TransformBlocks(const int16_t* coefficients, uint8_t* samples, const uint8_t* last, int count);

    static void InverseTransform(const int16_t* in, uint8_t* out, int last);
};
