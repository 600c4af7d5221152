#pragma once

struct GColor4 {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr GColor4() = default;
    constexpr GColor4(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
};

constexpr int COLOUR_TABLE_SIZE = 8;

// Tints of the bubble colours, read only by the visuals: entries 0 to 5 for the
// normal colours, 6 for the joker (13), 7 for black (14).
inline constexpr GColor4 g_ColourTable[COLOUR_TABLE_SIZE] = {
    {0.0f, 0.0f, 1.0f, 0.0f},         {0.0f, 0.5f, 0.5f, 0.0f}, {0.15625f, 0.78125f, 0.15625f, 0.0f},
    {1.0f, 0.0f, 1.0f, 0.0f},         {1.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f},
    {1.0f, 1.0f, 1.0f, 0.0f},         {0.0f, 0.0f, 0.0f, 0.0f},
};

// The table entry for a colour code; codes outside the table read entry 0.
constexpr int ColourTableIndex(int colour)
{
    if (colour >= 0 && colour <= 5) {
        return colour;
    }
    if (colour == 13) {
        return 6;
    }
    if (colour == 14) {
        return 7;
    }
    return 0;
}
