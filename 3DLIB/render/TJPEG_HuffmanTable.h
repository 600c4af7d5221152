#pragma once

#include "render/TJPEG_Tables.h"

#include <cstdint>

// One Huffman table of a JPEG file: the code counts and symbols as the file
// gives them, and the decoding tables built from them when a scan starts.
class TJPEG_HuffmanTable {
public:
    // Whether the counts fit the code space of their lengths (no code of n
    // bits past 2^n - 1), as every table used for decoding must.
    bool CountsFitCodeSpace() const;

    // Builds the decoding tables; false when the counts do not fit.
    [[nodiscard]] bool Build(const TJPEG_Tables& tables);

    // The next symbol from a bit buffer holding at least 16 bits, most
    // significant first; the code's bits are taken out. A bit pattern that is
    // no code of the table (corrupt data) gives symbol 0 and takes 16 bits, so
    // decoding goes on: 0 ends an AC block and adds nothing to a DC value.
    int Decode(uint64_t& buffer, int& count) const
    {
        uint16_t entry = lookup[buffer >> 56];
        if (entry != 0) {
            int length = entry >> 8;
            buffer <<= length;
            count -= length;
            return entry & 0xFF;
        }
        return DecodeLong(buffer, count);
    }

    bool defined = false;
    uint8_t counts[17] = {};
    uint8_t symbols[256] = {};
    // Codes of up to 8 bits by one lookup on the next 8 bits (length << 8 |
    // symbol, 0 for a longer code); longer codes by the canonical limits.
    uint16_t lookup[256] = {};
    int maxCode[18] = {};
    int valueOffset[17] = {};
    // A code and its value bits together within the next 9 bits, decoded at
    // once: value << 16 | run << 8 | bits used; 0 when they do not fit.
    int32_t fastAc[512] = {};

private:
    int DecodeLong(uint64_t& buffer, int& count) const;
};
