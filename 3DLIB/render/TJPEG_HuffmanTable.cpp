/*
 * Turns a table's code counts and symbols into fast decoding tables and holds the slow decoding
 * path. Build must succeed before decoding: it fills the 8-bit lookup and the limits per code
 * length, then combines lookup entries with their value bits into fastAc. Decode tries the lookup
 * first and falls back to DecodeLong, which compares longer prefixes with the limits.
 */
#include "render/TJPEG_HuffmanTable.h"

#include <algorithm>
#include <iterator>

bool TJPEG_HuffmanTable::CountsFitCodeSpace() const
{
    // code is the first free code of the current length. With counts[1] = 2 it reaches 2, which
    // just fits, and is 4 at length 2, so one more code there gives 5 > 4 and fails.
    int code = 0;
    for (int length = 1; length <= 16; ++length) {
        code += counts[length];
        if (code > (1 << length)) {
            return false;
        }
        code <<= 1;
    }
    return true;
}

bool TJPEG_HuffmanTable::Build(const TJPEG_Tables& tables)
{
    // This also bounds the writes below: fitting codes of up to 8 bits number at most 256, so
    // neither lookup nor symbols is overrun.
    if (!CountsFitCodeSpace()) {
        return false;
    }
    std::fill(std::begin(lookup), std::end(lookup), uint16_t(0));
    int code = 0;
    int symbol = 0;
    for (int length = 1; length <= 16; ++length) {
        int count = counts[length];
        // Adding this offset to a code gives its symbol index. With one 2-bit code and two 3-bit
        // codes, length 3 starts at code 2 and symbol 1, so the offset is -1 and code 3 finds
        // symbol 2.
        valueOffset[length] = symbol - code;
        maxCode[length] = count > 0 ? code + count - 1 : -1;
        for (int i = 0; i < count; ++i, ++code, ++symbol) {
            if (length <= 8) {
                int shift = 8 - length;
                auto entry = static_cast<uint16_t>((length << 8) | symbols[symbol]);
                // A short code owns all 8-bit patterns that begin with it: the 3-bit code 2 fills
                // entries 64 to 95.
                for (int fill = 0; fill < (1 << shift); ++fill) {
                    lookup[(code << shift) | fill] = entry;
                }
            }
        }
        code <<= 1;
    }
    maxCode[17] = 0x7FFFFFFF;

    std::fill(std::begin(fastAc), std::end(fastAc), 0);
    for (int peek = 0; peek < 512; ++peek) {
        uint16_t entry = lookup[peek >> 1];
        int length = entry >> 8;
        if (entry == 0) {
            int index = valueOffset[9] + peek;
            if (maxCode[9] < 0 || peek > maxCode[9] || index < 0 || index >= 256) {
                continue;
            }
            length = 9;
            entry = static_cast<uint16_t>((9 << 8) | symbols[index]);
        }
        int run = (entry >> 4) & 15;
        int size = entry & 15;
        if (size == 0 || length + size > 9) {
            continue;
        }
        // Drops the bits after the value: a 4-bit code with a 2-bit value leaves 3 of the 9 bits
        // to shift out.
        int bits = (peek >> (9 - length - size)) & ((1 << size) - 1);
        int value = tables.Extend(bits, size);
        // The value may be negative, so it is shifted as unsigned. Run and length reach at most 15
        // << 8 | 9 and never touch the upper half.
        fastAc[peek] = static_cast<int32_t>(static_cast<uint32_t>(value) << 16) | (run << 8) | (length + size);
    }
    return true;
}

int TJPEG_HuffmanTable::DecodeLong(uint64_t& buffer, int& count) const
{
    int code16 = static_cast<int>(buffer >> 48);
    for (int length = 9; length <= 16; ++length) {
        int code = code16 >> (16 - length);
        // A length without codes has the limit -1, which no prefix can meet, so it is passed over.
        if (code <= maxCode[length]) {
            buffer <<= length;
            count -= length;
            int index = valueOffset[length] + code;
            return (index >= 0 && index < 256) ? symbols[index] : 0;
        }
    }
    buffer <<= 16;
    count -= 16;
    return 0;
}
