/*
 * Checks the hexagonal cell layout of GGrid: neighbour lookup, cell centres, nearest-cell search,
 * row queries and access to single cells. Cells are numbered row by row, so cell 9 on an 8-wide
 * field is row 1, column 1. Alternate rows are shifted against each other, and odd_flag in arcade
 * mode swaps which rows are shifted. The pitch g_GridDistance is a global, so a test that changes
 * it puts GRID_DISTANCE_AT_START back at its end.
 */
#include "GridFixture.h"

#include "game/GGridConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class GGridGeometryTest : public ::testing::Test {
protected:
    // Declared before the grid, so it is constructed first and destroyed last.
    HeadlessPresentation presentation;
    GGrid grid;
};

TEST_F(GGridGeometryTest, NeighboursOfBothRowParities)
{
    grid.Create(nullptr, nullptr, 8, 4, 9);
    struct Case {
        int cell, axis, side, expected;
    };
    const Case cases[] = {
        // row 0, parity 0: diagonals below are columns c and c + 1
        {0, 0, -1, 8}, {0, 2, +1, 9}, {0, 2, -1, -1}, {0, 0, +1, -1}, {0, 1, -1, -1}, {0, 1, +1, 1},
        {7, 2, +1, -1}, {7, 0, -1, 15},
        // row 1, parity 1: diagonals are columns c - 1 and c
        {8, 0, +1, 0}, {9, 2, -1, 0}, {8, 2, -1, -1}, {8, 2, +1, 16}, {8, 0, -1, -1}, {9, 2, +1, 17}, {9, 0, -1, 16},
        {15, 0, +1, 7}, {15, 2, -1, 6},
        // side 0 on the diagonal axes: itself in parity 0, the right-hand neighbour in parity 1
        {3, 0, 0, 3}, {3, 2, 0, 3}, {10, 0, 0, 11}, {10, 2, 0, 11}, {15, 0, 0, -1},
        {31, 1, +1, -1}, {-1, 1, 1, -1}, {32, 1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.Neighbour(c.cell, c.axis, c.side), c.expected)
            << "cell " << c.cell << " axis " << c.axis << " side " << c.side;
    }
}

// Ties three answers together: a step back with -side must return to the start, the centres must
// lie one pitch apart, and AxisVector times side must equal the step between them.
TEST_F(GGridGeometryTest, EveryNeighbourPairIsMutualAndOnePitchApart)
{
    for (bool arcadeOdd : {false, true}) {
        for (float d : {2.1f, 2.5f}) {
            g_GridDistance = d;
            grid.Create(nullptr, nullptr, 7, 6, 9);
            grid.is_arcade_mode = arcadeOdd;
            grid.odd_flag = arcadeOdd;
            for (int i = 0; i < grid.GetCellCount(); ++i) {
                int count = 0;
                for (int axis = 0; axis < 3; ++axis) {
                    for (int side : {-1, 1}) {
                        const int n = grid.Neighbour(i, axis, side);
                        if (n < 0) {
                            continue;
                        }
                        ++count;
                        EXPECT_EQ(grid.Neighbour(n, axis, -side), i);
                        EXPECT_NEAR((grid.CellCenter(n) - grid.CellCenter(i)).Length(), double(d), 1e-9);
                        const GVector2 offset = grid.AxisVector(axis) * side;
                        EXPECT_NEAR((grid.CellCenter(n) - grid.CellCenter(i) - offset).Length(), 0.0, 1e-9);
                        EXPECT_TRUE(grid.AreNeighbours(i, n));
                    }
                }
                // Some corners have just two neighbours: without the arcade flags cell 35 (row 5,
                // column 0) touches only 36 and 28.
                EXPECT_GE(count, 2);
            }
        }
    }
    g_GridDistance = GRID_DISTANCE_AT_START;
}

TEST_F(GGridGeometryTest, CellCentresAreCentredWithShiftedRows)
{
    g_GridDistance = 2.0f;
    grid.Create(nullptr, nullptr, 4, 2, 9);
    // Half the width of four pitches is 4, so row 0 starts at 1.5 - 4 = -2.5 and row 1 half a
    // pitch further left, at -3.5.
    EXPECT_NEAR(grid.CellCenter(0).x, 0.75 * 2 - 4, 1e-12);
    EXPECT_NEAR(grid.CellCenter(4).x, 0.25 * 2 - 4, 1e-12);
    // 0.866... is the sine of 60 degrees, the row spacing of a hexagonal layout in pitches; the
    // first row lies at 0.866 - 2 = -1.134.
    EXPECT_NEAR(grid.CellCenter(0).y, 0.5 * 2 * 0.8660254037844386 - 2, 1e-12);
    grid.is_arcade_mode = true;
    grid.odd_flag = true;
    // This offset is added to the centre's y as it stands: -1.134 - 1.5 = -2.634.
    grid.arcade_pos_y = -1.5;
    EXPECT_NEAR(grid.CellCenter(0).x, 0.25 * 2 - 4, 1e-12); // row 0 now starts a quarter pitch in
    EXPECT_NEAR(grid.CellCenter(0).y, 0.5 * 2 * 0.8660254037844386 - 2 - 1.5, 1e-12);
    EXPECT_EQ(grid.Neighbour(1, 0, -1), 4); // diagonals from row 0 reach c - 1 and c
    EXPECT_EQ(grid.Neighbour(1, 2, +1), 5);
    EXPECT_EQ(grid.CellCoord(5, 1), 1);
    EXPECT_EQ(grid.CellCoord(5, 0), -1);
    EXPECT_EQ(grid.CellCoord(5, 2), 1);
    g_GridDistance = GRID_DISTANCE_AT_START;
}

TEST_F(GGridGeometryTest, NearestCellTiesGoToCellZeroElseTheHighestIndex)
{
    grid.Create(nullptr, nullptr, 4, 3, 9);
    const GVector2 between01 = (grid.CellCenter(0) + grid.CellCenter(1)) * 0.5;
    const GVector2 between12 = (grid.CellCenter(1) + grid.CellCenter(2)) * 0.5;
    EXPECT_EQ(grid.NearestCell(between01), 0);
    EXPECT_EQ(grid.NearestCell(between12), 2);
    EXPECT_EQ(grid.NearestCell(grid.CellCenter(9) + GVector2(0.1, 0.1)), 9);
    // The free-cell search makes no exception for cell 0: the same tie now goes to cell 1.
    EXPECT_EQ(grid.NearestFreeCell(between01), 1);
    EXPECT_EQ(grid.NearestFreeCell(between12), 2);
}

TEST_F(GGridGeometryTest, NearestFreeCellSkipsTakenCellsAndFailsOnAFullField)
{
    RecordingGame game;
    FillGrid(grid, &game, {"01", "2."});
    EXPECT_EQ(grid.NearestFreeCell(grid.CellCenter(0)), 3);
    EXPECT_EQ(grid.CellOf(grid.Cell(2)), 2);
    // Asked for null it answers 3, the one empty cell, and not -1, so a valid index does not prove
    // that a bubble was passed.
    EXPECT_EQ(grid.CellOf(nullptr), 3);
    FillGrid(grid, &game, {"01", "23"});
    EXPECT_EQ(grid.NearestFreeCell(grid.CellCenter(0)), -1);
}

TEST_F(GGridGeometryTest, RowQueries)
{
    RecordingGame game;
    struct Case {
        std::vector<std::string> rows;
        int lowest, freeRows, count;
        bool cleared, empty;
    };
    // Rocks count for nothing here: a field of rocks reads like an empty one, with lowest row 0
    // and two free rows. Black bubbles do count as rows and in CountBubbles, yet IsEmpty ignores
    // them.
    const Case cases[] = {
        {{"....", "....", "...."}, 0, 2, 0, true, true},
        {{"R..R", "....", "..R."}, 0, 2, 0, true, true},
        {{"K.R.", "....", ".K.."}, 2, 0, 2, false, true},
        {{"01..", ".2..", "...."}, 1, 1, 3, false, false},
        {{"0...", "....", "...W"}, 2, 0, 2, false, false},
    };
    for (const Case& c : cases) {
        FillGrid(grid, &game, c.rows);
        SCOPED_TRACE(c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2]);
        EXPECT_EQ(grid.LowestRow(), c.lowest);
        EXPECT_EQ(grid.FreeRows(), c.freeRows);
        EXPECT_EQ(grid.CountBubbles(), c.count);
        EXPECT_EQ(grid.IsCleared(true), c.cleared);
        EXPECT_EQ(grid.IsEmpty(), c.empty);
        for (int n = 0; n < 4; ++n) {
            // One row must stay free below the pushed field: with lowest row 0 of three, one row
            // fits (0 + 1 + 1 < 3) but two do not.
            EXPECT_EQ(grid.RowsFit(n), c.lowest + n + 1 < 3) << n;
        }
    }
}

TEST_F(GGridGeometryTest, CellRefOffTheFieldIsAnEmptyScratchCell)
{
    RecordingGame game;
    FillGrid(grid, &game, {"01"});
    EXPECT_NE(grid.CellRef(1), nullptr);
    EXPECT_EQ(grid.CellRef(2), nullptr);
    EXPECT_EQ(grid.CellRef(-5), nullptr);
    EXPECT_EQ(grid.GetVelocity(), GVector2(0, 0));
    grid.is_arcade_mode = true;
    grid.arcade_speed = 0.25;
    EXPECT_EQ(grid.GetVelocity(), GVector2(0, 0.25));
}

} // namespace
