#pragma once

// CRC-32 processed most significant bit first (not reflected), initial value
// and final XOR 0xFFFFFFFF; with 0x04C11DB7 this is CRC-32/BZIP2. The table
// is kept per thread and rebuilt when another polynomial is asked for.
constexpr unsigned int CRC32_POLYNOMIAL = 0x04C11DB7;

unsigned int Crc32(const unsigned char* data, int length, unsigned int polynomial = CRC32_POLYNOMIAL);
