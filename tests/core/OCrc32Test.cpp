/*
 * Checks Crc32 against a fixed value, on empty input and across a change of polynomial.
 */
#include "core/OCrc32.h"

#include <gtest/gtest.h>
#include <string>

namespace {
unsigned int CrcOf(const std::string& text, unsigned int polynomial = CRC32_POLYNOMIAL)
{
    return Crc32(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), polynomial);
}

TEST(OCrc32, CheckValues)
{
    EXPECT_EQ(CrcOf("123456789"), 0xFC891918u);
    EXPECT_EQ(CrcOf(""), 0u);
}

TEST(OCrc32, AnotherPolynomialRebuildsTheTable)
{
    // CRC-32/BZIP2 and the Castagnoli polynomial processed the same way differ.
    EXPECT_NE(CrcOf("123456789", 0x1EDC6F41), 0xFC891918u);
    // Going back to the default must give the first result again, so nothing from the other
    // polynomial may linger.
    EXPECT_EQ(CrcOf("123456789"), 0xFC891918u);
}
}
