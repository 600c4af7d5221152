/*
 * Builds grids from rows of letters and turns grids back into text, so that tests can state a
 * position and compare the outcome. Each letter becomes a bubble, which is moved to the centre of
 * its cell before the grid receives it; reading back goes cell by cell. The field fixture adds
 * four walls around such a grid. The text form drops the colour of bonus bubbles, so a round trip
 * does not restore it.
 */
#include "GridFixture.h"

#include "game/GBubble.h"
#include "game/GColorDestroyBonus.h"
#include "game/GExplodeBombsBonus.h"
#include "game/GFinishLevelBonus.h"
#include "game/GGridConstants.h"
#include "game/GMultiplyScoreBonus.h"
#include "game/GRemoveLineBonus.h"
#include "game/GRepaintBonus.h"
#include "game/GRock.h"
#include "game/GShowPathBonus.h"
#include "game/GSupermanBonus.h"
#include "game/GTimerBomb.h"
#include "game/GTurtleBonus.h"

#include <cctype>
#include <memory>
#include <stdexcept>

namespace {
// A new bonus kind needs its letter at its own index, or GridText prints a wrong one or reads past
// the end.
const char KIND_LETTERS[] = ".LMFHTDEPUSR"; // indexed by GBonusID
}

// The caller owns the result, which is nullptr for a letter without a bubble, such as '.'. W, K
// and R count only as capitals: their lower-case forms reach the default case below.
GBubble* MakeFixtureBubble(char letter, GGrid* grid, GGame* game)
{
    if (letter >= '0' && letter <= '5') {
        return new GBubble(letter - '0');
    }
    if (letter == 'W') {
        return new GBubble(COLOUR_JOKER);
    }
    if (letter == 'K') {
        return new GBubble(COLOUR_BLACK);
    }
    if (letter == 'R') {
        return GRock::Make().release();
    }
    // The letter's case picks the colour: 'T' gives 0 and 't' gives 1. The casts are needed
    // because the character functions are undefined for negative char values.
    const int colour = std::islower(static_cast<unsigned char>(letter)) ? 1 : 0;
    switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'L': return new GRemoveLineBonus(colour, grid);
    case 'M': return new GMultiplyScoreBonus(colour, game, 2);
    case 'F': return new GFinishLevelBonus(colour, game);
    case 'H': return new GShowPathBonus(colour, game);
    case 'T': return new GTimerBomb(colour, grid);
    case 'D': return new GColorDestroyBonus(colour, grid);
    case 'E': return new GExplodeBombsBonus(colour, grid);
    case 'P': return new GRepaintBonus(colour);
    case 'U': return new GTurtleBonus(colour, game);
    // Superman is a joker in either case of the letter, so colour is not used.
    case 'S': return new GSupermanBonus(COLOUR_JOKER);
    default: return nullptr;
    }
}

// Every row must be as long as the first, which sets the grid's width.
void FillGrid(GGrid& grid, GGame* game, const std::vector<std::string>& rows, std::vector<int>* colours)
{
    const int h = int(rows.size());
    const int w = h > 0 ? int(rows[0].size()) : 0;
    // Static, so the address handed to the grid stays valid after this function returns.
    static std::vector<int> noColours;
    grid.Create(game, colours ? colours : &noColours, w, h, 9);
    // An empty level build leaves the grid as a level start does: idle, no rows moving.
    grid.BuildLevel(0);
    grid.Update(0);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            std::unique_ptr<GBubble> b(MakeFixtureBubble(rows[size_t(r)][size_t(c)], &grid, game));
            if (!b) {
                continue;
            }
            // Cells count row by row: at width 4, row 1 and column 3 give cell 7.
            const int cell = r * w + c;
            const GVector2 centre = grid.CellCenter(cell);
            b->SetPosition(centre.x, centre.y);
            static_cast<void>(grid.PlaceBubble(b, cell));
        }
    }
}

std::vector<std::string> GridText(const GGrid& grid)
{
    std::vector<std::string> rows;
    for (int r = 0; r < grid.GetHeight(); ++r) {
        std::string row;
        for (int c = 0; c < grid.GetWidth(); ++c) {
            const GBubble* b = grid.Cell(r * grid.GetWidth() + c);
            if (!b) {
                row += '.';
            } else if (b->GetBonusID() != BONUS_PLAIN) {
                // The kind is tested before the colour, because a rock is black too and must print
                // as 'R', not 'K'.
                row += KIND_LETTERS[b->GetBonusID()];
            } else if (b->GetColor() == COLOUR_JOKER) {
                row += 'W';
            } else if (b->GetColor() == COLOUR_BLACK) {
                row += 'K';
            } else {
                row += char('0' + b->GetColor());
            }
        }
        rows.push_back(row);
    }
    return rows;
}

FixtureField::FixtureField(const std::vector<std::string>& rows)
{
    // The pitch is a global, so it is set again before the walls are placed and the grid is
    // filled.
    g_GridDistance = GRID_DISTANCE_AT_START;
    const double d = GRID_DISTANCE_AT_START;
    const double w = rows.empty() ? 0 : double(rows[0].size());
    const double h = double(rows.size());
    // The field is centred on the origin, and the side walls stand a quarter pitch outside it: 8
    // columns put them at 4.25 pitches from the middle. The second pair of each record points into
    // the field.
    wallRecords[0] = {{-w * d / 2 - d / 4, 0}, {1, 0}, GWall::TYPE_REFLECT};
    wallRecords[1] = {{0, -h * d / 2}, {0, 1}, GWall::TYPE_STOP};
    wallRecords[2] = {{w * d / 2 + d / 4, 0}, {-1, 0}, GWall::TYPE_REFLECT};
    wallRecords[3] = {{0, h * d / 2}, {0, -1}, GWall::TYPE_REFLECT};
    // The physics space already holds the addresses of the grid and walls, as members are
    // initialised before this body; both are therefore filled in place.
    FillGrid(grid, &game, rows);
}
