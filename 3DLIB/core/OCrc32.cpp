/*
 * Computes a CRC-32 a byte at a time, looking up the effect of eight bit steps in a 256-entry
 * table.
 */
#include "core/OCrc32.h"

#include <cstdint>

namespace {
struct CrcTable {
    bool built = false;
    uint32_t polynomial = 0;
    uint32_t entries[256] = {};
};

// The reference shows another polynomial's table once this thread asks for one.
const CrcTable& TableFor(uint32_t polynomial)
{
    thread_local CrcTable table;
    if (!table.built || table.polynomial != polynomial) {
        for (uint32_t i = 0; i < 256; ++i) {
            // Entry 1 comes out as the polynomial itself.
            uint32_t value = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 0x80000000U) != 0 ? (value << 1) ^ polynomial : value << 1;
            }
            table.entries[i] = value;
        }
        table.polynomial = polynomial;
        table.built = true;
    }
    return table;
}
}

unsigned int Crc32(const unsigned char* data, int length, unsigned int polynomial)
{
    const CrcTable& table = TableFor(polynomial);
    uint32_t crc = 0xFFFFFFFFU;
    // Null data or a length below 1 gives 0, since the two inversions cancel.
    for (int i = 0; data != nullptr && i < length; ++i) {
        crc = (crc << 8) ^ table.entries[((crc >> 24) ^ data[i]) & 0xFF];
    }
    return crc ^ 0xFFFFFFFFU;
}
