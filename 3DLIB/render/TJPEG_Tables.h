#pragma once

#include <cstdint>

// Constant tables of the decoder: the zig-zag order and the two tables of the
// "extend" step that turns an s-bit received value into a signed coefficient.
class TJPEG_Tables {
public:
    TJPEG_Tables();

    // Natural position (row * 8 + column) of the k-th coded coefficient.
    uint8_t zigZag[64];
    // A received value v of s bits is v + extendOffset[s] when v < extendThreshold[s].
    int extendThreshold[16];
    int extendOffset[16];

    int Extend(int value, int bits) const
    {
        return value < extendThreshold[bits] ? value + extendOffset[bits] : value;
    }
};
