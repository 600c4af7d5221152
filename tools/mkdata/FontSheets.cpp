#include "FontSheets.h"

#include "Manifest.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Debian's fonts-dejavu-core, read at generation time only. A monospaced face
// suits the texts' fixed advance.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// Every cell is drawn as a square quad, so the glyphs are rendered with the
// cell's aspect: a texel across is CELL_HEIGHT / CELL_WIDTH texels up.
constexpr double ASPECT = static_cast<double>(FONT_CELL_HEIGHT) / FONT_CELL_WIDTH;
// The em in texels up; accented capitals reach 0.93 em above the baseline.
constexpr double EM = 44.0;
// Monospaced letters are narrow: widened so that a line reads evenly.
constexpr double WIDEN = 1.4;
// The baseline, in texels from the cell's top; descenders fit below it.
constexpr int BASELINE = 47;
// The outline: full strength out to INNER, fading to nothing at OUTER
// (texels up, across texels scaled by ASPECT).
constexpr double OUTLINE_INNER = 2.2;
constexpr double OUTLINE_OUTER = 5.0;
constexpr double OUTLINE_OPACITY = 0.95;
constexpr std::array<double, 3> OUTLINE_COLOUR = {8.0, 14.0, 30.0};

// The letter each byte of the game's texts stands for. The texts write ä, ö
// and ü as 0xE0, 0xEE and 0xF3; the capitals sit 0x20 below; 0xC5 and 0xE5
// fall between A and O as E does (é, used in loan words); 0xF6 is ß.
constexpr std::array<std::pair<unsigned char, unsigned>, 9> GERMAN_LETTERS = {{
    {0xC0, 0xC4}, {0xC5, 0xC9}, {0xCE, 0xD6}, {0xD3, 0xDC}, {0xF6, 0xDF},
    {0xE0, 0xE4}, {0xE5, 0xE9}, {0xEE, 0xF6}, {0xF3, 0xFC},
}};

unsigned CodePointOf(unsigned char byte)
{
    for (const auto& [code, letter] : GERMAN_LETTERS) {
        if (code == byte) {
            return letter;
        }
    }
    return byte;
}

// The coverage (0..1) of one glyph in a cell, CELL_WIDTH × CELL_HEIGHT, top row first.
bool RenderCoverage(FT_Face face, unsigned codePoint, std::vector<double>& coverage)
{
    coverage.assign(static_cast<size_t>(FONT_CELL_WIDTH) * FONT_CELL_HEIGHT, 0.0);
    if (codePoint == ' ') {
        return true;
    }
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        std::fprintf(stderr, "mkdata: the font has no glyph for U+%04X\n", codePoint);
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        std::fprintf(stderr, "mkdata: U+%04X did not render as grey levels\n", codePoint);
        return false;
    }
    const int advance = static_cast<int>(slot->advance.x >> 6);
    const int left = (FONT_CELL_WIDTH - advance) / 2 + slot->bitmap_left;
    const int top = BASELINE - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = left + static_cast<int>(col);
            const int y = top + static_cast<int>(row);
            if (x < 0 || y < 0 || x >= FONT_CELL_WIDTH || y >= FONT_CELL_HEIGHT) {
                continue;
            }
            const unsigned char level = bitmap.buffer[static_cast<ptrdiff_t>(row) * bitmap.pitch + col];
            coverage[static_cast<size_t>(y) * FONT_CELL_WIDTH + x] = level / 255.0;
        }
    }
    return true;
}

// White glyph over its soft dark outline, into the cell at (cellX, cellY) texels.
void PaintCell(const std::vector<double>& coverage, MkImage& image, int cellX, int cellY)
{
    const int reachX = static_cast<int>(std::ceil(OUTLINE_OUTER / ASPECT));
    const int reachY = static_cast<int>(std::ceil(OUTLINE_OUTER));
    for (int y = 0; y < FONT_CELL_HEIGHT; ++y) {
        for (int x = 0; x < FONT_CELL_WIDTH; ++x) {
            double outline = 0.0;
            for (int dy = -reachY; dy <= reachY; ++dy) {
                for (int dx = -reachX; dx <= reachX; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= FONT_CELL_WIDTH || sy >= FONT_CELL_HEIGHT) {
                        continue;
                    }
                    const double d = std::hypot(dx * ASPECT, static_cast<double>(dy));
                    const double fall = std::clamp((OUTLINE_OUTER - d) / (OUTLINE_OUTER - OUTLINE_INNER), 0.0, 1.0);
                    outline = std::max(outline, coverage[static_cast<size_t>(sy) * FONT_CELL_WIDTH + sx] * fall);
                }
            }
            const double ink = coverage[static_cast<size_t>(y) * FONT_CELL_WIDTH + x];
            const double under = outline * OUTLINE_OPACITY;
            const double alpha = ink + (1.0 - ink) * under;
            uint8_t* p = image.Pixel(cellX + x, cellY + y);
            for (int c = 0; c < 3; ++c) {
                // Straight colour: transparent texels keep the outline's colour,
                // so filtering never pulls a light fringe into the edge.
                const double value = alpha > 0.0 ? (ink * 255.0 + (1.0 - ink) * under * OUTLINE_COLOUR[c]) / alpha
                                                 : OUTLINE_COLOUR[c];
                p[c] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
            }
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0));
        }
    }
}

// The texture size for a grid: the cells fill FONT_U_HIGH of the width.
int SheetWidth(const OFontSheet& sheet)
{
    return static_cast<int>(std::lround(sheet.cols * FONT_CELL_WIDTH / FONT_U_HIGH));
}
} // namespace

std::optional<MkImage> DrawFontSheet(const OFontSheet& sheet)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "mkdata: FreeType does not start\n");
        return std::nullopt;
    }
    FT_Face face = nullptr;
    std::optional<MkImage> result;
    if (FT_New_Face(library, FONT_FILE, 0, &face) != 0) {
        std::fprintf(stderr, "mkdata: cannot read the font %s (fonts-dejavu-core)\n", FONT_FILE);
    } else if (FT_Set_Char_Size(face, std::lround(EM / ASPECT * WIDEN * 64.0), std::lround(EM * 64.0), 72, 72)
               != 0) {
        std::fprintf(stderr, "mkdata: the font cannot be sized\n");
    } else {
        MkImage image(SheetWidth(sheet), static_cast<int>(sheet.rows) * FONT_CELL_HEIGHT);
        // Fully transparent texels carry the outline colour too.
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                uint8_t* p = image.Pixel(x, y);
                p[0] = static_cast<uint8_t>(OUTLINE_COLOUR[0]);
                p[1] = static_cast<uint8_t>(OUTLINE_COLOUR[1]);
                p[2] = static_cast<uint8_t>(OUTLINE_COLOUR[2]);
            }
        }
        bool ok = true;
        std::vector<double> coverage;
        const auto* bytes = reinterpret_cast<const unsigned char*>(sheet.alphabet);
        for (unsigned i = 0; ok && bytes[i] != 0 && i < sheet.cols * sheet.rows; ++i) {
            ok = RenderCoverage(face, CodePointOf(bytes[i]), coverage);
            if (ok) {
                PaintCell(coverage, image, static_cast<int>(i % sheet.cols) * FONT_CELL_WIDTH,
                    static_cast<int>(i / sheet.cols) * FONT_CELL_HEIGHT);
            }
        }
        if (ok) {
            result = std::move(image);
        }
    }
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return result;
}

bool MakeFontSheets(const std::string& outDir)
{
    for (const OFontSheet* sheet : {&FONT_LETTERS, &FONT_GERMAN, &FONT_DIGITS}) {
        const std::optional<MkImage> image = DrawFontSheet(*sheet);
        if (!image || !WriteTga32(outDir + "/" + MkWrittenName(sheet->path), *image)) {
            return false;
        }
    }
    return true;
}
