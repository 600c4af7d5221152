/*
 * Maps cell indices to positions on a hexagonal field, finds neighbouring and nearest cells, and
 * answers questions about the rows and colours in use. An index is row * Field_W + column, and
 * alternate rows are shifted by half a pitch. Parity decides which rows are shifted; both
 * CellCenter and Neighbour rely on it, so a change to the layout must be made in both. The queries
 * leave the grid unchanged.
 */
#include "game/GGrid.h"

#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GColourCode.h"

#include <algorithm>

namespace {
constexpr double SIN60 = 0.8660254037844386;
constexpr double FLT_MAX_AS_DOUBLE = 3.4028234663852886e38;
} // namespace

int GGrid::Parity(int row) const
{
    const int p = row % 2;
    // The idle step flips odd_flag when the arcade field sinks by a row, so a bubble one row
    // further down keeps its sideways offset and its neighbours.
    return (is_arcade_mode && odd_flag) ? 1 - p : p;
}

GVector2 GGrid::CellCenter(int i) const
{
    const double d = Pitch();
    const int w = std::max(Field_W, 1);
    const int r = i / w;
    const int c = i % w;
    const int p = Parity(r);
    // Parity 0 gives c + 0.75 pitches and parity 1 gives c + 0.25, before centring on x = 0. With
    // Field_W 10 and pitch 2.1, column 0 lies at -8.925 or -9.975.
    const double x = (c + 0.25) * d - (p - 1) * d * 0.5 + (-Field_W / 2.0) * d;
    double y = (r + 0.5) * d * SIN60 + (-Field_H / 2.0) * d;
    if (is_arcade_mode) {
        y += arcade_pos_y;
    }
    return {x, y};
}

GVector2 GGrid::AxisVector(int axis) const
{
    const double d = Pitch();
    if (axis == 1) {
        return {d, 0};
    }
    return {d * 0.5, (axis - 1) * d * SIN60};
}

int GGrid::Neighbour(int i, int axis, int side) const
{
    if (!IsCell(i)) {
        return -1;
    }
    const int a = axis - 1;
    const int r = i / Field_W;
    const int c = i % Field_W;
    const int r2 = r + a * side;
    if (r2 < 0 || r2 >= Field_H) {
        return -1;
    }
    const int p2 = Parity(r2);
    // In an adjacent row, side +1 adds the target row's parity to the column and side -1 adds
    // parity - 1. With Field_W 10 and no arcade flip, cell 23 on axis 2 has neighbours 34 (row 3,
    // step 1) and 13 (row 1, step 0).
    const int step = a == 0 ? side : side + p2 - (side > 0 ? 1 : 0);
    const int c2 = c + step;
    if (c2 < 0 || c2 >= Field_W) {
        return -1;
    }
    return r2 * Field_W + c2;
}

int GGrid::CellCoord(int i, int axis) const
{
    const int w = std::max(Field_W, 1);
    return axis == 1 ? i % w : (axis - 1) * (i / w);
}

int GGrid::NearestCell(const GVector2& point) const
{
    const int n = GetCellCount();
    if (n == 0) {
        // A grid without cells also yields 0, so the result alone does not prove that the cell
        // exists.
        return 0;
    }
    int best = 0;
    double bestDistance = (CellCenter(0) - point).LengthSquared();
    for (int i = n - 1; i >= 1; --i) {
        const GVector2 delta = CellCenter(i) - point;
        const double distance = Sqr(delta.x) + Sqr(delta.y);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int GGrid::NearestFreeCell(const GVector2& point) const
{
    int best = -1;
    double bestDistance = FLT_MAX_AS_DOUBLE;
    for (int i = GetCellCount() - 1; i >= 0; --i) {
        if (cells[size_t(i)]) {
            continue;
        }
        const GVector2 delta = CellCenter(i) - point;
        const double distance = Sqr(delta.x) + Sqr(delta.y);
        // The strict comparison in a downward scan lets the higher index win a tie; -1 is left
        // when no cell is free.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

int GGrid::CellOf(const GBubble* bubble) const
{
    for (int i = GetCellCount() - 1; i >= 0; --i) {
        if (cells[size_t(i)].get() == bubble) {
            return i;
        }
    }
    return -1;
}

bool GGrid::AreNeighbours(int a, int b) const
{
    for (int axis = 0; axis < axesNumber; ++axis) {
        if (Neighbour(a, axis, -1) == b || Neighbour(a, axis, +1) == b) {
            return true;
        }
    }
    return false;
}

// Row queries

int GGrid::LowestRow() const
{
    // Higher indices lie in later rows, so the first hit from the end is in the lowest occupied
    // row. An empty field gives 0, just like one with bubbles only in the top row.
    for (int i = GetCellCount() - 1; i >= 0; --i) {
        if (HoldsNonRock(i)) {
            return i / Field_W;
        }
    }
    return 0;
}

int GGrid::FreeRows() const { return Field_H - 1 - LowestRow(); }

// One row must stay free: with Field_H 12 and lowest row 8, n = 2 gives 11 < 12 and fits, n = 3
// does not. The 64-bit sum keeps a huge n from overflowing.
bool GGrid::RowsFit(int n) const { return static_cast<long long>(LowestRow()) + n + 1 < Field_H; }

int GGrid::CountBubbles() const
{
    int count = 0;
    for (int i = 0; i < GetCellCount(); ++i) {
        count += HoldsNonRock(i) ? 1 : 0;
    }
    return count;
}

bool GGrid::IsCleared(bool blackCounts) const
{
    for (int i = 0; i < GetCellCount(); ++i) {
        const GBubble* b = cells[size_t(i)].get();
        if (!b || b->GetBonusID() == BONUS_ROCK) {
            continue;
        }
        if (!blackCounts && b->GetColor() == COLOUR_BLACK) {
            continue;
        }
        return false;
    }
    return true;
}

void GGrid::CollectColours(std::vector<int>& list) const
{
    list.clear();
    for (const std::unique_ptr<GBubble>& b : cells) {
        if (!b) {
            continue;
        }
        const int c = b->GetColor();
        if (c != COLOUR_JOKER && c != COLOUR_BLACK && std::find(list.begin(), list.end(), c) == list.end()) {
            list.push_back(c);
        }
    }
}

