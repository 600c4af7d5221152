#pragma once

#include "core/OArrayPtr.h"
#include "core/OPtr.h"
#include "core/OVector2.h"
#include "render/OTexture.h"

struct OFontSheet;

// One cell of a font: the sheet and the texture coordinates of the quad's
// corners, lower-left, lower-right, upper-right, upper-left. Copies share the
// sheet.
class OGlyph {
public:
    // Glyph tables are indexed by the unsigned byte code.
    static constexpr int TABLE_SIZE = 256;

    OPtr<OTexture> texture;
    OVector2 corners[4] = {OVector2(0.0f, 0.0f), OVector2(1.0f, 0.0f), OVector2(1.0f, 1.0f), OVector2(0.0f, 1.0f)};

    // A texture with an image: its name or its pixels exist.
    bool HasImage() const;

    // A table of TABLE_SIZE glyphs without textures, shared through its handle.
    static OArrayPtr<OGlyph> NewTable();
    // Gives every byte of the alphabet (zero-terminated) the font and the
    // cell of its index; a byte listed twice keeps its last cell. Nothing
    // happens without a table, a font or an alphabet.
    static void SetupAlphabet(const OArrayPtr<OGlyph>& table, const OPtr<OTexture>& font, unsigned cols,
        unsigned rows, const char* alphabet, float uLow, float vLow, float uHigh, float vHigh);
    // The same with the grid, alphabet and region of one of the game's sheets.
    static void SetupSheet(const OArrayPtr<OGlyph>& table, const OPtr<OTexture>& font, const OFontSheet& sheet);
    // Cell i of a cols × rows grid over the region, rows counted from the top;
    // an empty grid or an index past it leaves the glyph as it was.
    static void SetCell(OGlyph& glyph, unsigned i, unsigned cols, unsigned rows, float uLow, float vLow,
        float uHigh, float vHigh);
};
