#pragma once

#include "scene/OGlyph.h"

#include <cstring>

// A glyph table whose listed bytes have a one-texel image, each in its own
// cell of a 16 × 16 grid, so that a test can tell which entry a glyph came from.
inline OArrayPtr<OGlyph> MakeGlyphTable(const char* codes)
{
    OPtr<OTexture> font(new OTexture(3, 1));
    font->Create(2, 1, 1, 10, true);
    OArrayPtr<OGlyph> table = OGlyph::NewTable();
    OGlyph::SetupAlphabet(table, font, 16, 16, codes, 0.0f, 0.0f, 1.0f, 1.0f);
    for (const auto* p = reinterpret_cast<const unsigned char*>(codes); *p != 0; ++p) {
        OGlyph::SetCell(table[*p], *p, 16, 16, 0.0f, 0.0f, 1.0f, 1.0f);
    }
    return table;
}
