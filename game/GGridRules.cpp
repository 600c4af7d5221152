/*
 * Finds groups of bubbles and turns game events into queued work for the grid's state machine.
 * Searches run on searchCells, a scratch copy of the cell pointers, so the field itself stays in
 * place while a fill consumes the copy. Most events fill vBornBubbles with cell indices, set the
 * batch counters and choose a GridState; the bubbles are then handled in later steps. The arcade
 * placement test uses the same fill to ask whether the field would remain in one piece.
 */
#include "game/GGrid.h"

#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GBubbleState.h"
#include "game/GColourCode.h"
#include "game/GGame.h"
#include "game/GGridState.h"
#include "game/GIVisualSpace.h"
#include "game/GPBubble.h"
#include "game/GRandomInt.h"
#include "game/GSoundId.h"
#include "game/GTimerBomb.h"

#include <algorithm>

// Groups

void GGrid::BackupCells()
{
    // searchCells holds borrowed pointers, while cells keeps ownership. Pair each call with
    // RestoreCells, since a fill may recolour bubbles on its way, and do not start a second search
    // inside a running one: it would overwrite the copy.
    searchCells.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]) {
            cells[i]->SaveColor();
        }
        searchCells[i] = cells[i].get();
    }
}

void GGrid::RestoreCells()
{
    for (const std::unique_ptr<GBubble>& cell : cells) {
        if (cell) {
            cell->RestoreColor();
        }
    }
}

bool GGrid::SearchCleared() const
{
    return std::all_of(searchCells.begin(), searchCells.end(),
                       [](const GBubble* b) { return !b || b->GetBonusID() == BONUS_ROCK; });
}

// Walks depth first from cell i, removes each visited cell from searchCells and adds it to the
// queue if one is given. With anyColour set, every connected bubble is taken. Otherwise black
// bubbles stop the fill, and jokers and repaint bubbles adopt the group's colour: from a red
// start, a joker neighbour is painted red, so the fill goes on from it looking for red.
void GGrid::FloodFill(int i, std::deque<int>* queue, bool anyColour)
{
    if (!IsCell(i) || !searchCells[size_t(i)]) {
        return;
    }
    const GBubble* start = searchCells[size_t(i)];
    int c = start->GetBonusID() == BONUS_REPAINT ? int(COLOUR_JOKER) : start->GetColor();
    if (c == COLOUR_BLACK && !anyColour) {
        return;
    }
    if (queue) {
        queue->push_back(i);
    }
    // Cleared before the recursion to mark the cell as visited; without this two neighbours would
    // call each other endlessly.
    searchCells[size_t(i)] = nullptr;
    for (int axis = 0; axis < axesNumber; ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            const int n = Neighbour(i, axis, side);
            if (n == -1 || !searchCells[size_t(n)]) {
                continue;
            }
            GBubble* b = searchCells[size_t(n)];
            if (b->GetColor() == COLOUR_BLACK && !anyColour) {
                continue;
            }
            // A start without a colour of its own takes that of the first remaining neighbour that
            // is not black, so the order of axes and sides decides between two colours.
            if (c == COLOUR_JOKER) {
                c = b->GetColor();
            }
            if ((b->GetBonusID() == BONUS_REPAINT || b->GetColor() == COLOUR_JOKER) && !anyColour) {
                b->SetColor(c, false);
            }
            if (b->GetColor() != c && !anyColour) {
                continue;
            }
            FloodFill(n, queue, anyColour);
        }
    }
}

// Appends to the queue without clearing it, the start cell first. The colours painted during the
// fill are undone before returning.
void GGrid::FindCluster(int cell, std::deque<int>& queue, bool anyColour)
{
    BackupCells();
    FloodFill(cell, &queue, anyColour);
    RestoreCells();
}

void GGrid::QueueCluster(int cell) { FindCluster(cell, vBornBubbles, false); }

// Appends each connected group that has no cell in the top row. With Field_W 10, the group {34,
// 35} floats, while {4, 14, 24} hangs from cell 4. Rocks are blanked out first, so they neither
// join groups nor hold them up.
void GGrid::FindFloating(std::deque<int>& out)
{
    BackupCells();
    for (int i = 0; i < GetCellCount(); ++i) {
        if (IsRockAt(i)) {
            searchCells[size_t(i)] = nullptr;
        }
    }
    int i = GetCellCount() - 1;
    std::deque<int> scratch;
    while (i >= 0 && !SearchCleared()) {
        while (!searchCells[size_t(i)] && i > 0) {
            --i;
        }
        scratch.clear();
        FloodFill(i, &scratch, true);
        // Nothing left to fill from here; leaving keeps the outer loop from spinning on the same
        // cell.
        if (scratch.empty()) {
            break;
        }
        const bool touchesTop =
            std::any_of(scratch.begin(), scratch.end(), [this](int cell) { return cell < Field_W; });
        if (!touchesTop) {
            out.insert(out.end(), scratch.begin(), scratch.end());
        }
    }
    RestoreCells();
}

// Animations the rules start

void GGrid::StartAnimation(int s)
{
    // AppearTime 0 makes the first batch due at once, and a Born_Number equal to the cell count
    // lets that batch take a queue of distinct cells whole.
    EndAnimeState = false;
    AppearTime = 0;
    Born_Number = GetCellCount();
    GridState = s;
}

void GGrid::BurstCell(int cell)
{
    vBornBubbles.clear();
    vBornBubbles.push_back(cell);
    NumDiedBubbles = 0;
    StartAnimation(GRID_BURST);
}

void GGrid::BurstCluster(int cell)
{
    vBornBubbles.clear();
    QueueCluster(cell);
    NumDiedBubbles = 0;
    StartAnimation(GRID_BURST);
}

// The cluster is queued before the bubble at the starting cell is removed, because the fill needs
// that bubble to begin. Its index stays queued, but the repaint step skips it as empty. With
// append set, the earlier queue and the starting bubble are both kept.
void GGrid::RepaintCluster(int cell, int colour, bool append)
{
    if (!append) {
        vBornBubbles.clear();
    }
    repaintColor = colour;
    QueueCluster(cell);
    AppearTime = 0;
    Born_Number = GetCellCount();
    if (!append && IsCell(cell) && cells[size_t(cell)]) {
        cells[size_t(cell)]->SetState(BUBBLE_BURST);
        MoveToDying(cell);
    }
    NumDiedBubbles = 0;
    GridState = GRID_REPAINT;
}

void GGrid::DropFloating()
{
    EndAnimeState = false;
    vBornBubbles.clear();
    FindFloating(vBornBubbles);
    vBornBubbles.erase(std::remove_if(vBornBubbles.begin(), vBornBubbles.end(),
                                      [this](int cell) { return IsRockAt(cell); }),
                       vBornBubbles.end());
    // Descending indices let the bottom rows fall first. If nothing floats, GRID_FALL is still
    // entered, and its next step ends at once and moves on.
    std::sort(vBornBubbles.begin(), vBornBubbles.end(), [](int a, int b) { return a > b; });
    GridState = GRID_FALL;
    NumBangedBubbles = 0;
    AppearTime = 1;
    Born_Number = GetCellCount() - 1;
}

// Does nothing when the lines would not leave a free row. Counts 0 and 1 both add one line, since
// the countdown is tested only after a line is in; 2 adds two.
void GGrid::AddLines(int n, std::vector<int>* colours)
{
    if (!RowsFit(n)) {
        return;
    }
    EndAnimeState = false;
    // A count below 0 (from the level file) moves as 0 does; the countdown must not wrap.
    Move_Down_Number = std::max(n, 0);
    vBornBubbles.clear();
    colorList = colours;
    StartMoveDown();
}

// BurstTopRow lowers the count before each line, so n = 2 removes two lines, and n = 0 still goes
// through one. NumLinesToRemove is reset so that the end of the next fall does not start the
// removal again.
void GGrid::RemoveLines(int n)
{
    if (n < 0) {
        return;
    }
    EndAnimeState = false;
    Move_Down_Number = n;
    vBornBubbles.clear();
    BurstTopRow();
    NumLinesToRemove = -1;
}

// Bonus effects on the field

bool GGrid::ExplodeTimerBomb(GTimerBomb* bomb)
{
    if (GridState != GRID_IDLE) {
        return false;
    }
    if (game) {
        game->UpdateColours();
    }
    const int c = CellOf(bomb);
    EndAnimeState = false;
    vBornBubbles.clear();
    AppearTime = 0;
    Born_Number = GetCellCount();
    NumDiedBubbles = 0;
    if (c == -1) {
        return false;
    }
    // The bomb's own cell goes first, then the cells found within its radius along each axis.
    // Those bubbles are made inactive here; SetIdle makes whatever is still in the field active
    // again.
    vBornBubbles.push_back(c);
    const int r = bomb->GetRadius();
    for (int axis = 0; axis < axesNumber; ++axis) {
        for (int s = -r; s <= r; ++s) {
            const int n = Neighbour(c, axis, s);
            if (n >= 0 && cells[size_t(n)] && cells[size_t(n)].get() != bomb && !IsRockAt(n)) {
                cells[size_t(n)]->SetActive(false);
                vBornBubbles.push_back(n);
            }
        }
    }
    GridState = GRID_BURST;
    if (game) {
        game->UpdateColours();
    }
    PlaySound(SOUND_BOMB_EXPLODES);
    return true;
}

// Adds to a burst already under way, so it must not clear the queue. RunBatch pops a cell before
// handling it, which lets new entries be appended meanwhile; a cell queued twice is found empty
// the second time.
void GGrid::ExplodeAllBombs(GBubble* bonus)
{
    if (GridState != GRID_BURST) {
        return;
    }
    for (int i = 0; i < GetCellCount(); ++i) {
        const GBubble* b = cells[size_t(i)].get();
        if (b && b != bonus && b->GetBonusID() == BONUS_TIMER_BOMB) {
            vBornBubbles.push_back(i);
        }
    }
}

void GGrid::DestroyColour(GBubble* bonus)
{
    if (GridState != GRID_BURST) {
        return;
    }
    for (int i = 0; i < GetCellCount(); ++i) {
        const GBubble* b = cells[size_t(i)].get();
        if (b && b != bonus && b->GetColor() == bonus->GetColor()) {
            vBornBubbles.push_back(i);
        }
    }
}

// Returns true when the cell is empty or its bubble was burst, false when the bubble stays. A null
// superman skips the kind test and its own splash.
bool GGrid::SupermanHit(int cell, GBubble* superman)
{
    if (superman && superman->GetBonusID() != BONUS_SUPERMAN) {
        return false;
    }
    GBubble* hit = Cell(cell);
    if (!hit) {
        return true;
    }
    double x = 0, y = 0, z = 0;
    if (superman && g_VisualSpace) {
        superman->Model()->GetPosition(x, y, z);
        g_VisualSpace->SplashAt(x, y, 500.0);
    }
    if (g_VisualSpace) {
        hit->Model()->GetPosition(x, y, z);
        g_VisualSpace->SplashAt(x, y, 500.0);
    }
    // Activated ahead of the tests below, so a bubble that survives the hit is activated as well.
    hit->Activate();
    if (hit->GetColor() == COLOUR_BLACK || !hit->IsDestructible() || hit->GetBonusID() == BONUS_ROCK) {
        return false;
    }
    hit->SetState(BUBBLE_BURST);
    MoveToDying(cell);
    if (game) {
        game->ScoreBurstBubble(hit);
    }
    return true;
}

// Outside arcade mode one neighbour that is not a rock is enough, and from plays no part. In
// arcade mode the bubble at from is imagined at j, and a fill from j must then reach every bubble;
// a rock closer than one pitch to j also refuses the cell.
bool GGrid::IsSupported(int j, int from)
{
    if (!is_arcade_mode) {
        for (int axis = 0; axis < axesNumber; ++axis) {
            for (int side = -1; side <= 1; side += 2) {
                if (HoldsNonRock(Neighbour(j, axis, side))) {
                    return true;
                }
            }
        }
        return false;
    }
    // A rock met before the first bubble neighbour refuses the cell; a cell with no
    // neighbour at all is still judged by whether the field stays in one piece.
    bool found = false;
    for (int axis = 0; axis < axesNumber && !found; ++axis) {
        for (int side = -1; side <= 1 && !found; side += 2) {
            const int n = Neighbour(j, axis, side);
            if (IsRockAt(n)) {
                return false;
            }
            found = HoldsNonRock(n);
        }
    }
    BackupCells();
    for (int i = 0; i < GetCellCount(); ++i) {
        if (IsRockAt(i)) {
            searchCells[size_t(i)] = nullptr;
        }
    }
    if (IsCell(from) && IsCell(j)) {
        // Only the scratch copy is altered, so from must still hold its bubble when this runs.
        searchCells[size_t(j)] = searchCells[size_t(from)];
        searchCells[size_t(from)] = nullptr;
    }
    FloodFill(j, nullptr, true);
    const bool connected = SearchCleared();
    RestoreCells();

    GVector2 centre = CellCenter(j);
    centre.y += arcade_speed;
    const double d2 = Sqr(Pitch());
    const int last = std::min(j + 2 * Field_W, GetCellCount()) - 1;
    for (int i = std::max(j - 2 * Field_W, 0); i <= last; ++i) {
        if (IsRockAt(i) && (cells[size_t(i)]->GetPosition() - centre).LengthSquared() < d2) {
            return false;
        }
    }
    return connected;
}

// Despite the name, the choice is among all free, supported cells below the top row, not just
// those nearby. The two unnamed arguments have no effect; -1 means no cell qualified.
int GGrid::RandomFreeNeighbour(int, int from, int)
{
    std::vector<int> candidates;
    for (int k = Field_W; k < GetCellCount(); ++k) {
        if (!cells[size_t(k)] && k != from && IsSupported(k, from)) {
            candidates.push_back(k);
        }
    }
    if (candidates.empty()) {
        return -1;
    }
    return candidates[size_t(GRandomInt(0, int(candidates.size()) - 1))];
}

