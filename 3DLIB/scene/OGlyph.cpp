/*
 * Maps byte codes to texture cells for drawing text. SetupSheet passes a sheet's grid and region
 * to SetupAlphabet, which walks the alphabet and has SetCell turn each position into four texture
 * corners.
 */
#include "scene/OGlyph.h"

#include "render/OTexObject.h"
#include "scene/OFontSheet.h"

bool OGlyph::HasImage() const
{
    // A glyph can lack a texture, and a texture can lack an image, so both are tested before the
    // fields are read.
    const OTexObject* image = texture ? texture->GetImage() : nullptr;
    return image != nullptr && (image->textureName != 0 || image->pixels != nullptr);
}

OArrayPtr<OGlyph> OGlyph::NewTable()
{
    return OArrayPtr<OGlyph>(new OGlyph[TABLE_SIZE]);
}

void OGlyph::SetupAlphabet(const OArrayPtr<OGlyph>& table, const OPtr<OTexture>& font, unsigned cols,
    unsigned rows, const char* alphabet, float uLow, float vLow, float uHigh, float vHigh)
{
    if (!table || !font || alphabet == nullptr) {
        return;
    }
    // Plain char may be signed: byte 0xC0 would then index -64 instead of 192.
    const auto* bytes = reinterpret_cast<const unsigned char*>(alphabet);
    for (unsigned i = 0; bytes[i] != 0; ++i) {
        OGlyph& glyph = table[bytes[i]];
        glyph.texture = font;
        SetCell(glyph, i, cols, rows, uLow, vLow, uHigh, vHigh);
    }
}

void OGlyph::SetupSheet(const OArrayPtr<OGlyph>& table, const OPtr<OTexture>& font, const OFontSheet& sheet)
{
    SetupAlphabet(table, font, sheet.cols, sheet.rows, sheet.alphabet, FONT_U_LOW, FONT_V_LOW, FONT_U_HIGH,
        FONT_V_HIGH);
}

void OGlyph::SetCell(OGlyph& glyph, unsigned i, unsigned cols, unsigned rows, float uLow, float vLow,
    float uHigh, float vHigh)
{
    // The product is widened because 65536 x 65536 would wrap to 0 in 32 bits.
    if (cols == 0 || rows == 0 || i >= static_cast<unsigned long long>(cols) * rows) {
        return;
    }
    const float du = (uHigh - uLow) / static_cast<float>(cols);
    const float dv = (vHigh - vLow) / static_cast<float>(rows);
    const unsigned column = i % cols;
    const unsigned row = i / cols;
    // Rows count down while v grows upwards, hence rows - 1 - row. In a 10 x 8 grid over the unit
    // square, cell 66 is column 6, row 6, with its lower-left corner at (0.6, 0.125).
    const OVector2 lowerLeft(uLow + static_cast<float>(column) * du, vLow + static_cast<float>(rows - 1 - row) * dv);
    glyph.corners[0] = lowerLeft;
    glyph.corners[1] = lowerLeft + OVector2(du, 0.0f);
    glyph.corners[2] = glyph.corners[1] + OVector2(0.0f, dv);
    glyph.corners[3] = lowerLeft + OVector2(0.0f, dv);
}
