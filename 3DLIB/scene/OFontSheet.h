#pragma once

// One of the game's font sheets: a texture divided into cols × rows equal
// cells over the region (FONT_U_LOW, FONT_V_LOW) to (FONT_U_HIGH, FONT_V_HIGH),
// and the byte codes its cells draw, in cell order (rows from the top, each
// left to right). The generator draws the sheets from the same records the
// game sets its glyph tables up with.
struct OFontSheet {
    const char* path;
    unsigned cols;
    unsigned rows;
    // Zero-terminated; the German sheet's bytes are above 0x7F.
    const char* alphabet;
};

constexpr float FONT_U_LOW = 0.0f;
constexpr float FONT_V_LOW = 0.0f;
// 1000 of 1024 texels: the last 24 columns are never drawn.
constexpr float FONT_U_HIGH = 0.9765625f;
constexpr float FONT_V_HIGH = 1.0f;

// Capitals, small letters, then the punctuation row ending in the space:
// '?' is cell 66.
constexpr OFontSheet FONT_LETTERS = {"DATA/abc.tga", 10, 8,
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz|\\:!\"_*(+/.=@-?,)<>~[]' "};
// The byte codes the game's texts write German letters with (0xE0 ä, 0xEE ö,
// 0xF3 ü and their kin), not their Windows-1252 meaning.
constexpr OFontSheet FONT_GERMAN = {"DATA/abc_ger.tga", 10, 8, "\xC0\xC5\xCE\xD3\xF6\xE0\xE5\xEE\xF3"};
constexpr OFontSheet FONT_DIGITS = {"DATA/numbers.tga", 10, 1, "1234567890"};
// The bonus bar sets the digit sheet up in this order, so its digits show
// one cell off the sheet's drawing.
constexpr const char* FONT_DIGITS_BONUS_BAR_ALPHABET = "0123456789";
