/*
 * Picks the computer player's shot by scoring each empty cell where a bubble could come to rest
 * and returning the centre of the best one. ChooseAim filters cells through Attachable, tests the
 * straight line from the launcher with SegmentDistance2, and gets the size of the group from
 * JoinedGroup. Nothing is kept between calls, so every aim is worked out afresh from the current
 * grid and gun. A blocked cell is still a candidate and wins when no clear one exists.
 */
#include "GSimPlayer.h"

#include "game/GBubble.h"
#include "game/GColourCode.h"
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

// Squared distance from p to the segment a-b, and how far along it (0..1) the nearest point lies.
double SegmentDistance2(const GVector2& p, const GVector2& a, const GVector2& b, double& along)
{
    const GVector2 ab = b - a;
    const double len2 = ab.Dot(ab);
    // The clamp keeps the nearest point on the segment: for a (0,0), b (10,0) and p (15,0), 150 /
    // 100 = 1.5 becomes 1, giving a squared distance of 25. A zero-length segment would divide by
    // zero, so it is measured from a.
    along = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0, 1.0) : 0.0;
    const GVector2 q = a + ab * along;
    const GVector2 d = p - q;
    return d.Dot(d);
}

// The cells of colour's groups that a bubble in cell would join.
int JoinedGroup(GGrid& grid, int cell, int colour)
{
    std::vector<int> joined;
    std::deque<int> group;
    for (int axis = 0; axis < grid.GetAxisCount(); ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            const int n = grid.Neighbour(cell, axis, side);
            const GBubble* b = n >= 0 ? grid.Cell(n) : nullptr;
            // Two neighbours can belong to one group; skipping cells already collected avoids
            // counting it twice.
            if (!b || std::find(joined.begin(), joined.end(), n) != joined.end()) {
                continue;
            }
            if (colour != COLOUR_JOKER && b->GetColor() != colour) {
                continue;
            }
            group.clear();
            grid.FindCluster(n, group, false);
            if (colour == COLOUR_JOKER) {
                // A joker joins one group: the best one counts.
                if (int(group.size()) > int(joined.size())) {
                    joined.assign(group.begin(), group.end());
                }
                continue;
            }
            for (int g : group) {
                if (std::find(joined.begin(), joined.end(), g) == joined.end()) {
                    joined.push_back(g);
                }
            }
        }
    }
    return int(joined.size());
}

bool Attachable(const GGrid& grid, int cell)
{
    // The first GetWidth() indices need no neighbour, so an empty field still offers targets.
    if (cell < grid.GetWidth()) {
        return true;
    }
    for (int axis = 0; axis < grid.GetAxisCount(); ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            const int n = grid.Neighbour(cell, axis, side);
            if (n >= 0 && grid.Cell(n)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<GVector2> GSimPlayer::ChooseAim(GGame& game)
{
    GGrid* grid = game.GetGrid();
    GGun* gun = game.GetGun();
    if (!grid || !gun) {
        return std::nullopt;
    }
    const int colour = gun->GetCurrentColour();
    const GVector2 from = gun->GetPosition();
    const double clearance = double(g_GridDistance) * 0.95;
    int best = -1;
    // Scores start at 0, so -1 lets the first candidate win even with no group and no clear path.
    long long bestScore = -1;
    for (int cell = 0; cell < grid->GetCellCount(); ++cell) {
        if (grid->Cell(cell) || !Attachable(*grid, cell)) {
            continue;
        }
        const GVector2 target = grid->CellCenter(cell);
        bool clear = true;
        for (int other = 0; other < grid->GetCellCount() && clear; ++other) {
            if (!grid->Cell(other)) {
                continue;
            }
            double along = 0;
            const double d2 = SegmentDistance2(grid->CellCenter(other), from, target, along);
            // The bubbles next to the target are what the shot lands against.
            const GVector2 toTarget = grid->CellCenter(other) - target;
            // Both sides compare squares. Were g_GridDistance 20, bubbles within 30 of the target
            // would be ignored, and others would block when the line passes closer than 19.
            if (toTarget.Dot(toTarget) > 1.5 * 1.5 * g_GridDistance * g_GridDistance && d2 < clearance * clearance) {
                clear = false;
            }
        }
        const int group = JoinedGroup(*grid, cell, colour);
        // Clear cells first, then larger groups, then lower rows (less in the way).
        const long long score = (clear ? 1LL << 40 : 0) + (long long)group * grid->GetCellCount() + cell;
        // As cell is below the cell count, one more bubble outweighs any index: with 100 cells,
        // group 3 at cell 5 scores 305, group 2 at cell 99 only 299.
        if (score > bestScore) {
            bestScore = score;
            best = cell;
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    return grid->CellCenter(best);
}
