/*
 * Checks how a font texture is cut into glyph cells. SetCell turns a cell index into four texture
 * corners, and SetupAlphabet does so for each byte of a string, giving that byte's table entry a
 * shared handle to the texture.
 */
#include "scene/OGlyph.h"

#include "render/OTexObject.h"
#include "scene/OFontSheet.h"

#include <gtest/gtest.h>

namespace {
// c0 is the low corner and c2 the opposite one; corners 1 and 3 mix their coordinates, going round
// the cell.
void ExpectCorners(const OGlyph& g, OVector2 c0, OVector2 c2)
{
    EXPECT_FLOAT_EQ(g.corners[0].x, c0.x);
    EXPECT_FLOAT_EQ(g.corners[0].y, c0.y);
    EXPECT_FLOAT_EQ(g.corners[1].x, c2.x);
    EXPECT_FLOAT_EQ(g.corners[1].y, c0.y);
    EXPECT_FLOAT_EQ(g.corners[2].x, c2.x);
    EXPECT_FLOAT_EQ(g.corners[2].y, c2.y);
    EXPECT_FLOAT_EQ(g.corners[3].x, c0.x);
    EXPECT_FLOAT_EQ(g.corners[3].y, c2.y);
}

TEST(OGlyph, SetCellCountsRowsFromTheTopAndIgnoresCellsPastTheGrid)
{
    const float du = FONT_U_HIGH / 10.0f;
    const float dv = 1.0f / 8.0f;
    OGlyph glyph;
    OGlyph::SetCell(glyph, 0, 10, 8, 0.0f, 0.0f, FONT_U_HIGH, 1.0f);
    ExpectCorners(glyph, OVector2(0.0f, 7 * dv), OVector2(du, 1.0f));
    // 66 is column 6 of row 6. Counted from the top of 8 rows, that row spans v from 1/8 to 2/8.
    OGlyph::SetCell(glyph, 66, 10, 8, 0.0f, 0.0f, FONT_U_HIGH, 1.0f);
    ExpectCorners(glyph, OVector2(6 * du, dv), OVector2(7 * du, 2 * dv));

    const OGlyph before = glyph;
    // 80 is the first index past a 10 by 8 grid, and a grid with zero columns or rows has no cell
    // at all.
    for (auto [index, cols, rows] : {std::tuple{80u, 10u, 8u}, {0u, 0u, 8u}, {0u, 10u, 0u}, {200u, 10u, 8u}}) {
        OGlyph::SetCell(glyph, index, cols, rows, 0.0f, 0.0f, 1.0f, 1.0f);
        ExpectCorners(glyph, before.corners[0], before.corners[2]);
    }
}

TEST(OGlyph, SetupAlphabetSharesTheFontAndKeepsTheLastCellOfARepeatedByte)
{
    OArrayPtr<OGlyph> table = OGlyph::NewTable();
    ExpectCorners(table[200], OVector2(0, 0), OVector2(1, 1));
    OPtr<OTexture> font(new OTexture(3, 1));

    OGlyph::SetupAlphabet(table, OPtr<OTexture>(), 4, 1, "ab", 0, 0, 1, 1);
    EXPECT_FALSE(table['a'].texture);

    // 'a' stands in cells 0 and 3, and the later one wins: u from 0.75 to 1. Its handle is
    // replaced, not added, so the count is 4 rather than 5.
    OGlyph::SetupAlphabet(table, font, 4, 1, "abca", 0, 0, 1, 1);
    EXPECT_EQ(table['a'].texture.Get(), font.Get());
    EXPECT_EQ(font.GetCount(), 4); // a, b, c and the test's handle
    ExpectCorners(table['a'], OVector2(0.75f, 0), OVector2(1, 1));
    ExpectCorners(table['c'], OVector2(0.5f, 0), OVector2(0.75f, 1));
    EXPECT_FALSE(table['d'].texture);

    // The German sheet's bytes are above 0x7F: indexed unsigned.
    OGlyph::SetupSheet(table, font, FONT_GERMAN);
    EXPECT_EQ(table[0xF3].texture.Get(), font.Get());
    ExpectCorners(table[0xF3], OVector2(8 * FONT_U_HIGH / 10, 7.0f / 8), OVector2(9 * FONT_U_HIGH / 10, 1));
}

TEST(OGlyph, HasAnImageWhenTheTextureHasPixelsOrAName)
{
    OGlyph glyph;
    EXPECT_FALSE(glyph.HasImage());
    glyph.texture = OPtr<OTexture>(new OTexture(3, 1));
    EXPECT_FALSE(glyph.HasImage());
    glyph.texture->image = OPtr<OTexObject>(new OTexObject);
    EXPECT_FALSE(glyph.HasImage());
    glyph.texture->image->textureName = 7;
    EXPECT_TRUE(glyph.HasImage());
    glyph.texture->image->textureName = 0;
    // With the name back at 0, the created pixels alone must count as an image.
    glyph.texture->Create(2, 2, 2, 10, true);
    EXPECT_TRUE(glyph.HasImage());
}
} // namespace
