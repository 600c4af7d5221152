#include "FontSheets.h"

#include "render/OBitmap.h"
#include "scene/OFontSheet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
struct CellSummary {
    int maxAlpha = 0;
    int borderAlpha = 0;       // the cell's outermost ring of texels
    bool whiteInk = false;     // an opaque, light texel: the glyph
    bool darkOutline = false;  // a half-opaque, dark texel: the outline
    std::vector<uint8_t> texels;
};

// Cell i of a sheet read by the engine (rows bottom first, red first).
CellSummary Summarise(const OBitmap& bitmap, const OFontSheet& sheet, unsigned i)
{
    CellSummary s;
    const int x0 = static_cast<int>(i % sheet.cols) * FONT_CELL_WIDTH;
    const int top = static_cast<int>(i / sheet.cols) * FONT_CELL_HEIGHT;
    for (int y = top; y < top + FONT_CELL_HEIGHT; ++y) {
        const uint8_t* row = bitmap.GetPixels() + static_cast<size_t>(bitmap.GetHeight() - 1 - y) * bitmap.GetStride();
        for (int x = x0; x < x0 + FONT_CELL_WIDTH; ++x) {
            const uint8_t* p = row + x * 4;
            s.texels.insert(s.texels.end(), p, p + 4);
            s.maxAlpha = std::max<int>(s.maxAlpha, p[3]);
            if (x == x0 || y == top || x == x0 + FONT_CELL_WIDTH - 1 || y == top + FONT_CELL_HEIGHT - 1) {
                s.borderAlpha = std::max<int>(s.borderAlpha, p[3]);
            }
            s.whiteInk |= p[3] > 240 && p[0] > 240 && p[1] > 240 && p[2] > 240;
            s.darkOutline |= p[3] > 60 && p[3] < 250 && p[0] < 40 && p[1] < 40 && p[2] < 60;
        }
    }
    return s;
}
} // namespace

TEST(FontSheets, EachGeneratedSheetInksExactlyItsAlphabetsCells)
{
    for (const OFontSheet* sheet : {&FONT_LETTERS, &FONT_GERMAN, &FONT_DIGITS}) {
        SCOPED_TRACE(sheet->path);
        OBitmap bitmap;
        // The game's spelling, through the resolver, as the game opens it.
        ASSERT_TRUE(bitmap.LoadFromTgaFile(std::string(GLIMMER_RUN_DIR) + "/" + sheet->path, PPathOrigin::USER));
        ASSERT_EQ(bitmap.GetBits(), 32);
        EXPECT_EQ(bitmap.GetWidth(), 512);
        EXPECT_EQ(bitmap.GetHeight(), static_cast<int>(sheet->rows) * FONT_CELL_HEIGHT);
        // The cells cover the region up to FONT_U_HIGH exactly.
        EXPECT_EQ(static_cast<float>(sheet->cols * FONT_CELL_WIDTH) / bitmap.GetWidth(), FONT_U_HIGH);

        const size_t listed = std::strlen(sheet->alphabet);
        std::vector<std::vector<uint8_t>> inked;
        for (unsigned i = 0; i < sheet->cols * sheet->rows; ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            const CellSummary cell = Summarise(bitmap, *sheet, i);
            const bool drawn = i < listed && sheet->alphabet[i] != ' ';
            if (!drawn) {
                EXPECT_EQ(cell.maxAlpha, 0);
                continue;
            }
            EXPECT_TRUE(cell.whiteInk);
            EXPECT_TRUE(cell.darkOutline);
            // Nothing reaches the neighbours, even through filtering.
            EXPECT_EQ(cell.borderAlpha, 0);
            for (const auto& other : inked) {
                EXPECT_NE(other, cell.texels) << "two cells draw the same picture";
            }
            inked.push_back(cell.texels);
        }
        // The texels right of the cells are never drawn.
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            const uint8_t* row = bitmap.GetPixels() + static_cast<size_t>(y) * bitmap.GetStride();
            for (int x = static_cast<int>(sheet->cols) * FONT_CELL_WIDTH; x < bitmap.GetWidth(); ++x) {
                ASSERT_EQ(row[x * 4 + 3], 0) << x << "," << y;
            }
        }
    }
}

TEST(FontSheets, TheLettersSheetPutsTheQuestionMarkInCell66)
{
    EXPECT_EQ(std::strlen(FONT_LETTERS.alphabet), 76u);
    EXPECT_EQ(std::strchr(FONT_LETTERS.alphabet, '?') - FONT_LETTERS.alphabet, 66);
    EXPECT_EQ(FONT_LETTERS.alphabet[75], ' ');
}
