#pragma once

// The colour of a bubble; stored as "Color".
enum GColourCode : int {
    COLOUR_NONE = -1,
    COLOUR_FIRST = 0,
    COLOUR_LAST = 5, // 0 to 5 are the normal colours
    COLOUR_JOKER = 13,
    COLOUR_BLACK = 14, // never bursts; also every rock's colour
};

constexpr bool IsNormalColour(int colour) { return colour >= COLOUR_FIRST && colour <= COLOUR_LAST; }

// The colours a bubble can hold in the field or in a file.
constexpr bool IsValidColour(int colour)
{
    return IsNormalColour(colour) || colour == COLOUR_JOKER || colour == COLOUR_BLACK;
}
