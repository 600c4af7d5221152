/*
 * Drives the field as a state machine, one step per unpaused update. A step runs the handler of
 * the current GridState, which works through vBornBubbles in timed batches and sets EndAnimeState
 * when done; the step then picks the follow-up state. A downward line move runs through move, fill
 * and delay, an upward one through top-row burst and move, and both end in a fall that returns to
 * idle. In arcade mode the idle state itself lets the field sink. Methods that start a state must
 * leave the queue, AppearTime and Born_Number consistent.
 */
#include "game/GGrid.h"

#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GBubbleState.h"
#include "game/GGame.h"
#include "game/GGridConstants.h"
#include "game/GGridState.h"
#include "game/GIVisualSpace.h"
#include "game/GLevelConfig.h"
#include "game/GPBubble.h"
#include "game/GRandomInt.h"
#include "game/GSoundId.h"

#include <algorithm>
#include <cmath>

void GGrid::Update(double dt)
{
    arcade_dtime = dt;
    if (!paused) {
        // Step returns false on every path, so this runs one step, and at most one follow-up state
        // is chosen per update.
        while (Step()) {
        }
    }
    // Bubbles are updated even while the grid is paused; only the state machine stands still.
    for (const std::unique_ptr<GBubble>& b : cells) {
        if (b) {
            b->Update(dt);
        }
    }
    for (auto it = dyingBubbles.begin(); it != dyingBubbles.end();) {
        GBubble* b = it->get();
        b->Update(dt);
        if (b->GetState() == BUBBLE_DEAD) {
            b->RemoveFromScene();
            it = dyingBubbles.erase(it);
        } else {
            ++it;
        }
    }
    // Zeroed so that an idle step outside an update would not move the arcade field.
    arcade_dtime = 0;
}

bool GGrid::Step()
{
    switch (GridState) {
    case GRID_BORN: OnBorn(); break;
    case GRID_BORN_DELAYED: OnBornDelayed(); break;
    case GRID_CLEAR_ALL: OnClearAll(); break;
    case GRID_IDLE: OnIdle(); break;
    case GRID_MOVE: OnMove(); break;
    case GRID_BURST:
    case GRID_BURST_TOP_ROW: OnBurst(); break;
    case GRID_REPAINT: OnRepaint(); break;
    case GRID_FALL: OnFall(); break;
    case GRID_FINISHED: OnFinished(); break;
    default: break;
    }
    // The second switch is reached only after a handler has reported its end; the method that
    // starts the next state clears the flag.
    if (!EndAnimeState) {
        return false;
    }
    switch (GridState) {
    case GRID_BORN: SetIdle(); break;
    case GRID_BORN_DELAYED:
        // The count was already lowered by OnBornDelayed, so a positive value means more lines are
        // due. At the end it rests at -1, which OnBurst reads as no line removal in progress.
        if (Move_Down_Number > 0) {
            StartMoveDown();
        } else {
            DropFloating();
            Move_Down_Number = -1;
        }
        break;
    case GRID_CLEAR_ALL: SetFinished(); break;
    case GRID_MOVE:
        if (MoveDown) {
            FillTopRow(false);
        } else if (Move_Down_Number > 0) {
            BurstTopRow();
        } else {
            DropFloating();
            NumLinesToRemove = -1;
            Move_Down_Number = -1;
            if (g_VisualSpace) {
                g_VisualSpace->RemoveBonusIcon(BONUS_REMOVE_LINE);
            }
        }
        break;
    case GRID_BURST: DropFloating(); break;
    case GRID_REPAINT: SetIdle(); break;
    case GRID_FALL:
        // Lines waiting for removal start only now, after loose bubbles have fallen.
        if (NumLinesToRemove >= 0) {
            RemoveLines(NumLinesToRemove);
        } else {
            SetIdle();
        }
        break;
    case GRID_BURST_TOP_ROW: StartMoveUp(); break;
    default: break;
    }
    return false;
}

// Counts down on each call and is due at 0 or below. After AppearTime is set to 5, the calls see
// 5, 4, 3, 2, 1 and 0, so the sixth one is due.
bool GGrid::BatchDue()
{
    const int t = AppearTime;
    --AppearTime;
    return t <= 0;
}

// Takes up to Born_Number cells from the front when a batch is due. The handler returns true if it
// did something that needs a pause before the next batch; if none did, the next call is due
// straight away.
template <typename Handle> void GGrid::RunBatch(Handle handle)
{
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        if (handle(c)) {
            AppearTime = 5;
        }
    }
}

// Tested before the batch runs, so a state ends on the step after its last cell was handled.
bool GGrid::EndWhenQueueEmpty()
{
    if (!vBornBubbles.empty()) {
        return false;
    }
    EndAnimeState = true;
    return true;
}

void GGrid::OnBorn()
{
    if (EndWhenQueueEmpty()) {
        return;
    }
    RunBatch([this](int c) {
        if (IsCell(c) && !cells[size_t(c)]) {
            cells[size_t(c)] = CreateBubble(c, BUBBLE_APPEAR_LEVEL);
        }
        return true;
    });
}

void GGrid::OnBornDelayed()
{
    if (vBornBubbles.empty()) {
        // The last batch sets the wait to 20. Counting from 20 to 0 with an empty queue takes 21
        // steps, which separates the new row from the next move.
        const int t = BornDelayedWait;
        --BornDelayedWait;
        if (t <= 0) {
            --Move_Down_Number;
            EndAnimeState = true;
            return;
        }
    }
    RunBatch([this](int c) {
        BornDelayedWait = 20;
        if (IsCell(c) && !cells[size_t(c)]) {
            cells[size_t(c)] = CreateBubble(c, BUBBLE_APPEAR_NEW_ROW);
        }
        return true;
    });
}

void GGrid::OnClearAll()
{
    if (vBornBubbles.empty()) {
        const bool allDead =
            std::all_of(dyingBubbles.begin(), dyingBubbles.end(),
                        [](const std::unique_ptr<GBubble>& b) { return b->GetState() == BUBBLE_DEAD; });
        // Update erases dead bubbles, and all_of is true for an empty list, so clearing ends once
        // the last burst has played out.
        if (allDead) {
            EndAnimeState = true;
        }
        return;
    }
    RunBatch([this](int c) {
        if (IsCell(c) && cells[size_t(c)]) {
            cells[size_t(c)]->SetState(BUBBLE_BURST);
            MoveToDying(c);
        }
        return true;
    });
}

void GGrid::OnMove()
{
    if (EndWhenQueueEmpty()) {
        return;
    }
    RunBatch([this](int c) {
        if (!HoldsNonRock(c)) {
            return false;
        }
        const int t = MoveDown ? c + Field_W : c - Field_W;
        if (!IsCell(t)) {
            // No row beyond the field: the bubble stays; the bottom-row loss rule acts on it.
            return false;
        }
        // Ownership is held in b while the target is checked; each path below must hand it to a
        // cell or to dyingBubbles.
        std::unique_ptr<GBubble> b = std::move(cells[size_t(c)]);
        if (!cells[size_t(t)]) {
            cells[size_t(t)] = std::move(b);
            return true;
        }
        // The target is blocked, for example by a rock, so another free cell is sought; without
        // one the bubble bursts. A new home that does not touch the old cell sets the hopping
        // flag.
        const int home = RandomFreeNeighbour(c, MoveDown ? t : c, 0);
        if (home >= 0 && !cells[size_t(home)]) {
            GBubble* moved = b.get();
            cells[size_t(home)] = std::move(b);
            if (!AreNeighbours(c, home)) {
                moved->Model()->SetHopping(1);
            }
        } else {
            b->SetState(BUBBLE_BURST);
            dyingBubbles.push_back(std::move(b));
        }
        return true;
    });
}

void GGrid::OnBurst()
{
    if (EndWhenQueueEmpty()) {
        return;
    }
    RunBatch([this](int c) {
        if (!HoldsNonRock(c)) {
            return false;
        }
        GBubble* b = cells[size_t(c)].get();
        b->Activate();
        const bool arcadeTopBomb = is_arcade_mode && b->GetBonusID() == BONUS_TIMER_BOMB && c < Field_W;
        // Indestructible bubbles survive a normal burst, when the count is below 0. Removing one
        // line lowers the count from 1 to 0, so they go then. A timer bomb in the arcade top row
        // goes in either case.
        if (!b->IsDestructible() && Move_Down_Number < 0 && !arcadeTopBomb) {
            return false;
        }
        b->SetState(BUBBLE_BURST);
        MoveToDying(c);
        ++NumDiedBubbles;
        if (game) {
            // b is used after MoveToDying, so that call has to keep the bubble alive.
            game->ScoreBurstBubble(b);
        }
        return true;
    });
}

void GGrid::OnRepaint()
{
    if (EndWhenQueueEmpty()) {
        return;
    }
    RunBatch([this](int c) {
        if (!HoldsNonRock(c)) {
            return false;
        }
        cells[size_t(c)]->RepaintTo(repaintColor);
        return true;
    });
}

void GGrid::OnFall()
{
    if (EndWhenQueueEmpty()) {
        return;
    }
    RunBatch([this](int c) {
        if (IsCell(c) && cells[size_t(c)]) {
            GBubble* b = cells[size_t(c)].get();
            b->SetState(BUBBLE_FALL);
            MoveToDying(c);
            ++NumBangedBubbles;
            if (game) {
                game->ScoreDroppedBubble(b);
            }
        }
        return true;
    });
}

// The search comes before the bubble is taken out, because IsSupported carries the bubble at from
// over to each candidate cell. With no candidate, the bubble bursts in place.
void GGrid::Rehome(int from, int searchCell, bool, int)
{
    const int t = RandomFreeNeighbour(searchCell, from, 1);
    std::unique_ptr<GBubble> b = std::move(cells[size_t(from)]);
    if (t >= 0) {
        GBubble* moved = b.get();
        cells[size_t(t)] = std::move(b);
        moved->Model()->SetHopping(1);
    } else {
        b->SetState(BUBBLE_BURST);
        dyingBubbles.push_back(std::move(b));
    }
}

void GGrid::OnIdle()
{
    if (!is_arcade_mode) {
        return;
    }
    const int n = GetCellCount();
    const int w = Field_W;
    bool moved = false;
    // The higher the lowest bubble hangs, the faster the field sinks. With min 1, max 3, Field_H
    // 10 and lowest row 4 the speed is 1 + 0.2 * 6 = 2.2.
    arcade_speed = min_speed + (max_speed - min_speed) / Field_H * (Field_H - LowestRow());
    GLevelConfig* config = Config();
    const int q = config ? config->GetNumQuickAdd() : 0;
    const int count = CountBubbles();
    if (count < q && !IsEmpty()) {
        // A thin field sinks faster: with q = 20 and 15 bubbles the factor is 10 * sqrt(0.25) = 5.
        // Since count < q, q is at least 1 here and the division holds.
        arcade_speed *= 10.0 * std::sqrt(double(q - count) / double(q));
        quickAddStarted = true;
    } else if (quickAddStarted) {
        for (int i = 0; i < n; ++i) {
            if (HoldsNonRock(i) && cells[size_t(i)]->Model()->IsInPlace()) {
                // Once the count has caught up, bubbles in place lose a quarter of their velocity
                // per idle step, which fades out the rush.
                cells[size_t(i)]->Model()->velocity *= 0.75f;
            }
        }
    }
    if (turtle_speed > 0) {
        arcade_speed *= 0.25;
    }
    arcade_pos_y += arcade_speed * arcade_dtime;

    // A squared distance, so a bubble gives way to a rock within about 1.73 units.
    const double nearRock = 3.0 * g_BubbleUnit * g_BubbleUnit;
    for (int i = 0; i < n; ++i) {
        if (!HoldsNonRock(i)) {
            continue;
        }
        const GBubble* b = cells[size_t(i)].get();
        const int last = std::min(i + 2 * w, n - 1);
        for (int j = std::max(i - 1, 0); j <= last; ++j) {
            if (IsRockAt(j) && (cells[size_t(j)]->GetPosition() - b->GetPosition()).LengthSquared() <= nearRock) {
                moved = true;
                Rehome(i, i + 1, true, i);
                // Cell i has been vacated, so the remaining rocks must not be tested against it.
                break;
            }
        }
    }

    // True when one more step of this length would bring the offset to 0 or beyond: -0.03 passes
    // for a step of 0.04. The bubbles then move down one index row and the offset starts again at
    // minus one pitch.
    if (arcade_pos_y >= -arcade_speed * arcade_dtime) {
        // A bubble in the last row has nowhere to sink, so the field stops before anything is
        // shifted.
        for (int i = n - 1; i >= n - w; --i) {
            if (HoldsNonRock(i)) {
                arcade_speed = 0;
                return;
            }
        }
        odd_flag = !odd_flag;
        arcade_pos_y = -Pitch();
        // From the bottom up, so the cell below has already been vacated when a bubble moves into
        // it. One still held by a rock sends the bubble elsewhere.
        for (int i = n - 1; i >= 0; --i) {
            if (!HoldsNonRock(i)) {
                continue;
            }
            if (IsCell(i + w) && !cells[size_t(i + w)]) {
                cells[size_t(i + w)] = std::move(cells[size_t(i)]);
            } else {
                moved = true;
                Rehome(i, i + 1, true, i);
            }
        }
        for (int i = 0; i < w; ++i) {
            if (cells[size_t(i)]) {
                // A rock in the top row does not sink: it leaves the field for the new bubble.
                cells[size_t(i)]->RemoveFromScene();
                cells[size_t(i)].reset();
            }
            cells[size_t(i)] = CreateBubble(i, BUBBLE_NORMAL);
        }
    }
    arcade_dtime = 0;

    if (moved) {
        // Used here to collect the loose bubbles; they burst at once instead of falling. GridState
        // is left at GRID_FALL with an empty queue, so the next step ends that state.
        DropFloating();
        for (int c : vBornBubbles) {
            if (IsCell(c) && cells[size_t(c)]) {
                cells[size_t(c)]->SetState(BUBBLE_BURST);
                MoveToDying(c);
            }
        }
        vBornBubbles.clear();
    }
    const int lowest = LowestRow();
    // Compared with the last row seen, so the warning sounds on reaching the row and not on every
    // update.
    if (lowest != LastLowestRow) {
        if (lowest == Field_H - 3) {
            PlaySound(SOUND_NEAR_BOTTOM);
        }
        if (lowest == Field_H - 1) {
            PlaySound(SOUND_NEAR_BOTTOM);
        }
        LastLowestRow = lowest;
    }
}

void GGrid::SetIdle()
{
    EndAnimeState = false;
    if (g_VisualSpace) {
        g_VisualSpace->RemoveBonusIcon(BONUS_EXPLODE_BOMBS);
    }
    for (const std::unique_ptr<GBubble>& b : cells) {
        if (b) {
            // Undoes the deactivation that a timer bomb applies to the bubbles around it.
            b->SetActive(true);
        }
    }
    GridState = GRID_IDLE;
}

void GGrid::ShuffleQueue()
{
    // Swaps each entry with a random one at or before its own position, so the queue keeps the
    // same cells in a new order.
    for (size_t i = 1; i < vBornBubbles.size(); ++i) {
        const size_t j = size_t(GRandomInt(0, int(i)));
        std::swap(vBornBubbles[i], vBornBubbles[j]);
    }
}

void GGrid::ClearField()
{
    EndAnimeState = false;
    vBornBubbles.clear();
    for (int i = 0; i < GetCellCount(); ++i) {
        if (cells[size_t(i)]) {
            vBornBubbles.push_back(i);
        }
    }
    ShuffleQueue();
    // The first batch comes on the sixth step, then three cells at a time: 7 bubbles go as 3, 3
    // and 1.
    AppearTime = 5;
    Born_Number = 3;
    GridState = GRID_CLEAR_ALL;
}

void GGrid::StartMoveDown()
{
    EndAnimeState = false;
    vBornBubbles.clear();
    // Highest index first, so each bubble moves into a row that has already been emptied.
    for (int i = GetCellCount() - 1; i >= 0; --i) {
        if (HoldsNonRock(i)) {
            vBornBubbles.push_back(i);
        }
    }
    MoveDown = true;
    AppearTime = 0;
    Born_Number = GetCellCount();
    GridState = GRID_MOVE;
}

void GGrid::StartMoveUp()
{
    EndAnimeState = false;
    vBornBubbles.clear();
    // Lowest index first for the same reason, starting at the second row because the top row has
    // no row above it.
    for (int i = Field_W; i < GetCellCount(); ++i) {
        if (HoldsNonRock(i)) {
            vBornBubbles.push_back(i);
        }
    }
    MoveDown = false;
    AppearTime = 0;
    Born_Number = GetCellCount();
    GridState = GRID_MOVE;
}

void GGrid::FillTopRow(bool)
{
    EndAnimeState = false;
    vBornBubbles.clear();
    for (int i = 0; i < Field_W && i < GetCellCount(); ++i) {
        // Only free cells are queued, so rocks in the top row stay where they are.
        if (!cells[size_t(i)]) {
            vBornBubbles.push_back(i);
        }
    }
    ShuffleQueue();
    AppearTime = 1;
    Born_Number = GetCellCount() - 1;
    GridState = GRID_BORN_DELAYED;
    const int lowest = LowestRow();
    if (lowest == Field_H - 3) {
        PlaySound(SOUND_NEAR_BOTTOM);
    }
    if (lowest == Field_H - 1) {
        PlaySound(SOUND_NEAR_BOTTOM);
    }
}

void GGrid::BurstTopRow()
{
    EndAnimeState = false;
    vBornBubbles.clear();
    for (int i = 0; i < Field_W && i < GetCellCount(); ++i) {
        vBornBubbles.push_back(i);
    }
    ShuffleQueue();
    // Lowered before the burst starts: OnBurst reads this value to decide whether indestructible
    // bubbles go too.
    --Move_Down_Number;
    AppearTime = 0;
    Born_Number = GetCellCount();
    GridState = GRID_BURST_TOP_ROW;
}

void GGrid::SetArcade(bool flag, double minSpeed, double maxSpeed)
{
    is_arcade_mode = flag;
    arcade_pos_y = -Pitch();
    odd_flag = false;
    min_speed = minSpeed;
    max_speed = maxSpeed;
    // An unset field height would mean dividing by 0, so the minimum speed is used instead.
    arcade_speed = Field_H > 0 ? min_speed + (max_speed - min_speed) / Field_H * (Field_H - LowestRow()) : min_speed;
}

void GGrid::AddSpeed(double delta)
{
    // Both limits shift by the same amount, so the spread between slowest and fastest stays as it
    // was.
    min_speed += delta;
    max_speed += delta;
    arcade_speed = Field_H > 0 ? min_speed + (max_speed - min_speed) / Field_H * (Field_H - LowestRow()) : min_speed;
}

