/*
 * Checks that the number parsers clamp integers, report where they stopped and read a decimal
 * point.
 */
#include "platform/PNumber.h"

#include <climits>
#include <gtest/gtest.h>

namespace {
TEST(PNumber, IntegersSaturateAndStopAtTheFirstForeignByte)
{
    struct Case {
        const char* text;
        int value;
        int consumed;
    };
    // The count includes blanks and sign, so "  -7x" consumes 4; without digits it is 0, and an
    // overflowing number is still consumed whole.
    const Case cases[] = {
        {"42", 42, 2},          {"  -7x", -7, 4},       {"99999999999", INT_MAX, 11},
        {"-99999999999", INT_MIN, 12}, {"abc", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(PParseInt(c.text, &end), c.value) << c.text;
        EXPECT_EQ(end - c.text, c.consumed) << c.text;
    }
    EXPECT_EQ(PParseIntBase("0x1F", nullptr, 16), 31);
}

TEST(PNumber, DoublesReadTheDecimalPoint)
{
    EXPECT_DOUBLE_EQ(PParseDouble("2.5"), 2.5);
    EXPECT_DOUBLE_EQ(PParseDouble("-0.125e1"), -1.25);
}
}
