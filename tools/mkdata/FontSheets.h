#pragma once

#include "TgaFile.h"

#include "scene/OFontSheet.h"

#include <optional>
#include <string>

// Texels of one cell of every sheet; the sheets are 512 wide, the cells
// cover 500 of them.
constexpr int FONT_CELL_WIDTH = 50;
constexpr int FONT_CELL_HEIGHT = 64;

// The picture of a font sheet: each byte of its alphabet rendered white with
// a soft dark outline into its cell, everything else transparent. Null when
// the font cannot be read or a glyph cannot be rendered (said on stderr).
std::optional<MkImage> DrawFontSheet(const OFontSheet& sheet);

// The three sheets into outDir (the run folder); false when one fails.
[[nodiscard]] bool MakeFontSheets(const std::string& outDir);
