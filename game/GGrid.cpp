#include "game/GGrid.h"

#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GBubble.h"
#include "game/GBubbleKinds.h"
#include "game/GGame.h"
#include "game/GGridArchive.h"
#include "game/GGridConstants.h"
#include "game/GIShell.h"
#include "game/GIVisualSpace.h"
#include "game/GLevelConfig.h"
#include "game/GPBubble.h"
#include "game/GRandomInt.h"
#include "game/GRock.h"
#include "game/GTimerBomb.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {
constexpr double SIN60 = 0.8660254037844386;
constexpr double FLT_MAX_AS_DOUBLE = 3.4028234663852886e38;

double Pitch() { return double(g_GridDistance); }

void Play(int id)
{
    if (g_Shell) {
        g_Shell->PlaySound(id, false);
    }
}
} // namespace

GGrid::GGrid() = default;

GGrid::~GGrid()
{
    FreeCells();
    vBornBubbles.clear();
    dyingBubbles.clear();
}

void GGrid::Create(GGame* owner, std::vector<int>* colours, int w, int h, int h0)
{
    ClearCells();
    colorList = colours;
    Field_W = std::max(w, 0);
    Field_H = std::max(h, 0);
    Field_H0 = h0;
    cells.assign(size_t(Field_W) * size_t(Field_H), nullptr);
    backupCells.assign(cells.size(), nullptr);
    game = owner;
    NumBangedBubbles = 0;
    NumDiedBubbles = 0;
}

void GGrid::ClearCells()
{
    for (GBubble*& cell : cells) {
        if (cell) {
            cell->RemoveFromScene();
            delete cell;
            cell = nullptr;
        }
    }
    for (GBubble* dying : dyingBubbles) {
        delete dying;
    }
    dyingBubbles.clear();
}

void GGrid::FreeCells()
{
    ClearCells();
    cells.clear();
    backupCells.clear();
}

void GGrid::AttachToScene()
{
    for (GBubble* cell : cells) {
        if (cell) {
            cell->AddToScene();
        }
    }
}

GBubble*& GGrid::CellRef(int i)
{
    if (IsCell(i)) {
        return cells[size_t(i)];
    }
    scratchCell = nullptr;
    return scratchCell;
}

GBubble* GGrid::Cell(int i) const { return IsCell(i) ? cells[size_t(i)] : nullptr; }

GVector2 GGrid::GetVelocity() const { return is_arcade_mode ? GVector2(0, arcade_speed) : GVector2(0, 0); }

bool GGrid::IsRockAt(int i) const
{
    const GBubble* b = Cell(i);
    return b && b->GetBonusID() == BONUS_ROCK;
}

GLevelConfig* GGrid::Config() const { return game ? game->GetLevelConfig() : nullptr; }

// Geometry

int GGrid::Parity(int row) const
{
    const int p = row % 2;
    return (is_arcade_mode && odd_flag) ? 1 - p : p;
}

GVector2 GGrid::CellCenter(int i) const
{
    const double d = Pitch();
    const int w = std::max(Field_W, 1);
    const int r = i / w;
    const int c = i % w;
    const int p = Parity(r);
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
        if (cells[size_t(i)] == bubble) {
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
    for (int i = GetCellCount() - 1; i >= 0; --i) {
        if (HoldsNonRock(i)) {
            return i / Field_W;
        }
    }
    return 0;
}

int GGrid::FreeRows() const { return Field_H - 1 - LowestRow(); }

bool GGrid::RowsFit(int n) const { return LowestRow() + n + 1 < Field_H; }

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
        const GBubble* b = cells[size_t(i)];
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
    for (const GBubble* b : cells) {
        if (!b) {
            continue;
        }
        const int c = b->GetColor();
        if (c != COLOUR_JOKER && c != COLOUR_BLACK && std::find(list.begin(), list.end(), c) == list.end()) {
            list.push_back(c);
        }
    }
}

// Groups

void GGrid::BackupCells()
{
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i]) {
            cells[i]->SaveColor();
        }
        backupCells[i] = cells[i];
    }
}

void GGrid::RestoreCells()
{
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i] = backupCells[i];
        if (cells[i]) {
            cells[i]->RestoreColor();
        }
    }
}

void GGrid::FloodFill(int i, std::deque<int>* queue, bool anyColour)
{
    if (!IsCell(i) || !cells[size_t(i)]) {
        return;
    }
    const GBubble* start = cells[size_t(i)];
    int c = start->GetBonusID() == BONUS_REPAINT ? int(COLOUR_JOKER) : start->GetColor();
    if (c == COLOUR_BLACK && !anyColour) {
        return;
    }
    if (queue) {
        queue->push_back(i);
    }
    cells[size_t(i)] = nullptr;
    for (int axis = 0; axis < axesNumber; ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            const int n = Neighbour(i, axis, side);
            if (n == -1 || !cells[size_t(n)]) {
                continue;
            }
            GBubble* b = cells[size_t(n)];
            if (b->GetColor() == COLOUR_BLACK && !anyColour) {
                continue;
            }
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

void GGrid::FindCluster(int cell, std::deque<int>& queue, bool anyColour)
{
    BackupCells();
    FloodFill(cell, &queue, anyColour);
    RestoreCells();
}

void GGrid::QueueCluster(int cell) { FindCluster(cell, vBornBubbles, false); }

void GGrid::FindFloating(std::deque<int>& out)
{
    BackupCells();
    for (int i = 0; i < GetCellCount(); ++i) {
        if (IsRockAt(i)) {
            cells[size_t(i)] = nullptr;
        }
    }
    int i = GetCellCount() - 1;
    std::deque<int> scratch;
    while (i >= 0 && !IsCleared(true)) {
        while (!cells[size_t(i)] && i > 0) {
            --i;
        }
        scratch.clear();
        FloodFill(i, &scratch, true);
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
    std::sort(vBornBubbles.begin(), vBornBubbles.end(), [](int a, int b) { return a > b; });
    GridState = GRID_FALL;
    NumBangedBubbles = 0;
    AppearTime = 1;
    Born_Number = GetCellCount() - 1;
}

void GGrid::AddLines(int n, std::vector<int>* colours)
{
    if (!RowsFit(n)) {
        return;
    }
    EndAnimeState = false;
    Move_Down_Number = n;
    vBornBubbles.clear();
    colorList = colours;
    StartMoveDown();
}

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

// Placing and counting

bool GGrid::PlaceBubble(GBubble* bubble, int cell)
{
    if (!IsCell(cell) || cells[size_t(cell)]) {
        return false;
    }
    cells[size_t(cell)] = bubble;
    bubble->SetVisible(true);
    bubble->SetState(BUBBLE_NORMAL);
    return true;
}

void GGrid::SetWeights(int white, int black, int removeLines, int finishLevel, int doubleScore, int showPath,
                       int timerBomb, int destroyColour, int explodeBombs, int turtle)
{
    coeff_white = white;
    coeff_black = black;
    coeff_remove_lines = removeLines;
    coeff_finish_level = finishLevel;
    coeff_double_score = doubleScore;
    coeff_show_path = showPath;
    coeff_timer_bomb = timerBomb;
    coeff_destroy_color = destroyColour;
    coeff_explode_bombs = explodeBombs;
    coeff_turtle = turtle;
}

void GGrid::MoveToDying(int i)
{
    dyingBubbles.push_back(cells[size_t(i)]);
    cells[size_t(i)] = nullptr;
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
    vBornBubbles.push_back(c);
    const int r = bomb->GetRadius();
    for (int axis = 0; axis < axesNumber; ++axis) {
        for (int s = -r; s <= r; ++s) {
            const int n = Neighbour(c, axis, s);
            if (n >= 0 && cells[size_t(n)] && cells[size_t(n)] != bomb && !IsRockAt(n)) {
                cells[size_t(n)]->SetActive(false);
                vBornBubbles.push_back(n);
            }
        }
    }
    GridState = GRID_BURST;
    if (game) {
        game->UpdateColours();
    }
    Play(41);
    return true;
}

void GGrid::ExplodeAllBombs(GBubble* bonus)
{
    if (GridState != GRID_BURST) {
        return;
    }
    for (int i = 0; i < GetCellCount(); ++i) {
        const GBubble* b = cells[size_t(i)];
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
        const GBubble* b = cells[size_t(i)];
        if (b && b != bonus && b->GetColor() == bonus->GetColor()) {
            vBornBubbles.push_back(i);
        }
    }
}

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
            cells[size_t(i)] = nullptr;
        }
    }
    if (IsCell(from) && IsCell(j)) {
        cells[size_t(j)] = cells[size_t(from)];
        cells[size_t(from)] = nullptr;
    }
    FloodFill(j, nullptr, true);
    const bool connected = IsCleared(true);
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

// The state machine

void GGrid::Update(double dt)
{
    arcade_dtime = dt;
    if (!paused) {
        while (Step()) {
        }
    }
    for (GBubble* b : cells) {
        if (b) {
            b->Update(dt);
        }
    }
    for (auto it = dyingBubbles.begin(); it != dyingBubbles.end();) {
        GBubble* b = *it;
        b->Update(dt);
        if (b->GetState() == BUBBLE_DEAD) {
            b->RemoveFromScene();
            delete b;
            it = dyingBubbles.erase(it);
        } else {
            ++it;
        }
    }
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
    if (!EndAnimeState) {
        return false;
    }
    switch (GridState) {
    case GRID_BORN: SetIdle(); break;
    case GRID_BORN_DELAYED:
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

bool GGrid::BatchDue()
{
    const int t = AppearTime;
    --AppearTime;
    return t <= 0;
}

void GGrid::OnBorn()
{
    if (vBornBubbles.empty()) {
        EndAnimeState = true;
        return;
    }
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        if (IsCell(c) && !cells[size_t(c)]) {
            cells[size_t(c)] = CreateBubble(c, BUBBLE_APPEAR_LEVEL);
        }
        AppearTime = 5;
    }
}

void GGrid::OnBornDelayed()
{
    if (vBornBubbles.empty()) {
        const int t = BornDelayedWait;
        --BornDelayedWait;
        if (t <= 0) {
            --Move_Down_Number;
            EndAnimeState = true;
            return;
        }
    }
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        BornDelayedWait = 20;
        if (IsCell(c) && !cells[size_t(c)]) {
            cells[size_t(c)] = CreateBubble(c, BUBBLE_APPEAR_NEW_ROW);
        }
        AppearTime = 5;
    }
}

void GGrid::OnClearAll()
{
    if (vBornBubbles.empty()) {
        const bool allDead = std::all_of(dyingBubbles.begin(), dyingBubbles.end(),
                                         [](const GBubble* b) { return b->GetState() == BUBBLE_DEAD; });
        if (allDead) {
            EndAnimeState = true;
        }
        return;
    }
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        if (IsCell(c) && cells[size_t(c)]) {
            cells[size_t(c)]->SetState(BUBBLE_BURST);
            MoveToDying(c);
        }
        AppearTime = 5;
    }
}

void GGrid::OnMove()
{
    if (vBornBubbles.empty()) {
        EndAnimeState = true;
        return;
    }
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        if (!HoldsNonRock(c)) {
            continue;
        }
        GBubble* b = cells[size_t(c)];
        const int t = MoveDown ? c + Field_W : c - Field_W;
        if (!IsCell(t)) {
            // No row beyond the field: the bubble stays; the bottom-row loss rule acts on it.
            continue;
        }
        cells[size_t(c)] = nullptr;
        if (!cells[size_t(t)]) {
            cells[size_t(t)] = b;
        } else {
            const int home = RandomFreeNeighbour(c, MoveDown ? t : c, 0);
            if (home >= 0 && !cells[size_t(home)]) {
                cells[size_t(home)] = b;
                if (!AreNeighbours(c, home)) {
                    b->Model()->SetHopping(1);
                }
            } else {
                b->SetState(BUBBLE_BURST);
                dyingBubbles.push_back(b);
            }
        }
        AppearTime = 5;
    }
}

void GGrid::OnBurst()
{
    if (vBornBubbles.empty()) {
        EndAnimeState = true;
        return;
    }
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        if (!HoldsNonRock(c)) {
            continue;
        }
        GBubble* b = cells[size_t(c)];
        b->Activate();
        const bool arcadeTopBomb = is_arcade_mode && b->GetBonusID() == BONUS_TIMER_BOMB && c < Field_W;
        if (!b->IsDestructible() && Move_Down_Number < 0 && !arcadeTopBomb) {
            continue;
        }
        b->SetState(BUBBLE_BURST);
        MoveToDying(c);
        ++NumDiedBubbles;
        if (game) {
            game->ScoreBurstBubble(b);
        }
        AppearTime = 5;
    }
}

void GGrid::OnRepaint()
{
    if (vBornBubbles.empty()) {
        EndAnimeState = true;
        return;
    }
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        if (!HoldsNonRock(c)) {
            continue;
        }
        cells[size_t(c)]->RepaintTo(repaintColor);
        AppearTime = 5;
    }
}

void GGrid::OnFall()
{
    if (vBornBubbles.empty()) {
        EndAnimeState = true;
        return;
    }
    if (!BatchDue()) {
        return;
    }
    for (int k = 0; k < Born_Number && !vBornBubbles.empty(); ++k) {
        const int c = vBornBubbles.front();
        vBornBubbles.pop_front();
        if (IsCell(c) && cells[size_t(c)]) {
            GBubble* b = cells[size_t(c)];
            b->SetState(BUBBLE_FALL);
            MoveToDying(c);
            ++NumBangedBubbles;
            if (game) {
                game->ScoreDroppedBubble(b);
            }
        }
        AppearTime = 5;
    }
}

void GGrid::Rehome(GBubble* b, int from, int searchCell, bool, int)
{
    const int t = RandomFreeNeighbour(searchCell, from, 1);
    cells[size_t(from)] = nullptr;
    if (t >= 0) {
        cells[size_t(t)] = b;
        b->Model()->SetHopping(1);
    } else {
        b->SetState(BUBBLE_BURST);
        dyingBubbles.push_back(b);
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
    arcade_speed = min_speed + (max_speed - min_speed) / Field_H * (Field_H - LowestRow());
    GLevelConfig* config = Config();
    const int q = config ? config->GetNumQuickAdd() : 0;
    const int count = CountBubbles();
    if (count < q && !IsEmpty()) {
        arcade_speed *= 10.0 * std::sqrt(double(q - count) / double(q));
        quickAddStarted = true;
    } else if (quickAddStarted) {
        for (int i = 0; i < n; ++i) {
            if (HoldsNonRock(i) && cells[size_t(i)]->Model()->IsInPlace()) {
                cells[size_t(i)]->Model()->velocity *= 0.75f;
            }
        }
    }
    if (turtle_speed > 0) {
        arcade_speed *= 0.25;
    }
    arcade_pos_y += arcade_speed * arcade_dtime;

    const double nearRock = 3.0 * g_BubbleUnit * g_BubbleUnit;
    for (int i = 0; i < n; ++i) {
        if (!HoldsNonRock(i)) {
            continue;
        }
        GBubble* b = cells[size_t(i)];
        const int last = std::min(i + 2 * w, n - 1);
        for (int j = std::max(i - 1, 0); j <= last; ++j) {
            if (IsRockAt(j) && (cells[size_t(j)]->GetPosition() - b->GetPosition()).LengthSquared() <= nearRock) {
                moved = true;
                Rehome(b, i, i + 1, true, i);
                break;
            }
        }
    }

    if (arcade_pos_y >= -arcade_speed * arcade_dtime) {
        for (int i = n - 1; i >= n - w; --i) {
            if (HoldsNonRock(i)) {
                arcade_speed = 0;
                return;
            }
        }
        odd_flag = !odd_flag;
        arcade_pos_y = -Pitch();
        for (int i = n - 1; i >= 0; --i) {
            if (!HoldsNonRock(i)) {
                continue;
            }
            GBubble* b = cells[size_t(i)];
            if (IsCell(i + w) && !cells[size_t(i + w)]) {
                cells[size_t(i + w)] = b;
                cells[size_t(i)] = nullptr;
            } else {
                moved = true;
                Rehome(b, i, i + 1, true, i);
            }
        }
        for (int i = 0; i < w; ++i) {
            if (cells[size_t(i)]) {
                // A rock in the top row does not sink: it leaves the field for the new bubble.
                cells[size_t(i)]->RemoveFromScene();
                delete cells[size_t(i)];
                cells[size_t(i)] = nullptr;
            }
            cells[size_t(i)] = CreateBubble(i, BUBBLE_NORMAL);
        }
    }
    arcade_dtime = 0;

    if (moved) {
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
    if (lowest != LastLowestRow) {
        if (lowest == Field_H - 3) {
            Play(26);
        }
        if (lowest == Field_H - 1) {
            Play(26);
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
    for (GBubble* b : cells) {
        if (b) {
            b->SetActive(true);
        }
    }
    GridState = GRID_IDLE;
}

void GGrid::ShuffleQueue()
{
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
    AppearTime = 5;
    Born_Number = 3;
    GridState = GRID_CLEAR_ALL;
}

void GGrid::StartMoveDown()
{
    EndAnimeState = false;
    vBornBubbles.clear();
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
        Play(26);
    }
    if (lowest == Field_H - 1) {
        Play(26);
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
    arcade_speed = Field_H > 0 ? min_speed + (max_speed - min_speed) / Field_H * (Field_H - LowestRow()) : min_speed;
}

void GGrid::AddSpeed(double delta)
{
    min_speed += delta;
    max_speed += delta;
    arcade_speed = Field_H > 0 ? min_speed + (max_speed - min_speed) / Field_H * (Field_H - LowestRow()) : min_speed;
}

// The factory and the level build

GBubble* GGrid::MakeBubbleOfKind(int kind)
{
    // The loaders build a plain bubble black and every other kind with colour 0;
    // the bubble's own load then sets the saved colour.
    return GBubbleKinds::Make(kind, kind == BONUS_PLAIN ? int(COLOUR_BLACK) : 0, this, game);
}

int GGrid::PickColor(int kind)
{
    if (kind == BONUS_PLAIN) {
        GLevelConfig* config = Config();
        const int r = GRandomInt(0, 1000);
        if (config && r < config->GetBlackWhiteCoeff()) {
            // Weights come from the level file or a save: add them without overflowing.
            const long long both = std::clamp<long long>((long long)coeff_black + coeff_white, -1, INT_MAX);
            const int r2 = GRandomInt(0, int(both));
            return r2 > coeff_black ? COLOUR_JOKER : COLOUR_BLACK;
        }
    }
    if (!colorList || colorList->empty()) {
        // No colour left in play: the joker, as the game's own colour choice does.
        return COLOUR_JOKER;
    }
    return (*colorList)[size_t(GRandomRaw() % int(colorList->size()))];
}

GBubble* GGrid::CreateBubble(int cell, int s)
{
    GLevelConfig* config = Config();
    const int r = GRandomInt(0, 1000);
    const GVector2 centre = CellCenter(cell);
    GBubble* b = nullptr;
    if (config && r < config->GetBonusCoeff()) {
        const int weights[] = {coeff_remove_lines, coeff_double_score,  coeff_finish_level,  coeff_show_path,
                               coeff_timer_bomb,   coeff_destroy_color, coeff_explode_bombs, coeff_turtle};
        const int kinds[] = {BONUS_REMOVE_LINE, BONUS_MULTIPLY_SCORE, BONUS_FINISH_LEVEL,  BONUS_SHOW_PATH,
                             BONUS_TIMER_BOMB,  BONUS_COLOR_DESTROY,  BONUS_EXPLODE_BOMBS, BONUS_TURTLE};
        long long total = config->GetSupermanCoeff() + (long long)config->GetRepaintCoeff();
        for (int w : weights) {
            total += w;
        }
        // A negative total (the sniper variant's weight -1) has no draw: a plain bubble.
        if (total >= 0 && total < 0x7fffffff) {
            const int r2 = GRandomInt(0, int(total));
            long long sum = 0;
            for (size_t k = 0; k < 8 && !b; ++k) {
                sum += weights[k];
                if (r2 < sum) {
                    b = GBubbleKinds::Make(kinds[k], PickColor(kinds[k]), this, game);
                }
            }
        }
    }
    if (!b) {
        b = new GBubble(PickColor(BONUS_PLAIN));
    }
    b->SetActive(GridState != GRID_BORN && GridState != GRID_BORN_DELAYED);
    b->SetPosition(centre.x, centre.y);
    b->SetState(s);
    b->SetVisible(true);
    b->AddToScene();
    return b;
}

void GGrid::BuildLevel(int linesToAppear)
{
    for (GBubble*& cell : cells) {
        if (cell) {
            cell->RemoveFromScene();
            delete cell;
            cell = nullptr;
        }
    }
    std::vector<int> mask;
    GLevelConfig* config = Config();
    std::vector<std::unique_ptr<GRock>> rocks;
    if (config) {
        config->GetLevelMask(mask);
        config->CreateRocks(rocks);
    }
    for (std::unique_ptr<GRock>& rock : rocks) {
        const int cell = NearestCell(rock->GetPosition());
        if (!IsCell(cell) || cells[size_t(cell)]) {
            continue; // the unique_ptr deletes the rock
        }
        GRock* placed = rock.release();
        cells[size_t(cell)] = placed;
        placed->AddToScene();
        const GVector2 centre = CellCenter(cell);
        placed->SetPosition(centre.x, centre.y);
        placed->SetState(BUBBLE_APPEAR_LEVEL);
        placed->SetActive(false);
    }
    EndAnimeState = false;
    vBornBubbles.clear();
    if (!mask.empty()) {
        const int count = std::min(int(mask.size()), GetCellCount());
        for (int i = 0; i < count; ++i) {
            GBubble* made = nullptr;
            switch (mask[size_t(i)]) {
            case 1: vBornBubbles.push_back(i); break;
            case 2:
                if (!cells[size_t(i)]) {
                    made = GRock::Make().release();
                    made->SetColor(0, true);
                }
                break;
            case 3:
                if (!cells[size_t(i)]) {
                    made = new GBubble();
                    made->CreateParts(COLOUR_BLACK);
                    made->SetColor(COLOUR_BLACK, true);
                }
                break;
            default: break;
            }
            if (made) {
                made->SetState(BUBBLE_APPEAR_LEVEL);
                const GVector2 centre = CellCenter(i);
                made->SetPosition(centre.x, centre.y);
                made->AddToScene();
                cells[size_t(i)] = made;
            }
        }
    } else if (linesToAppear != 0) {
        const int last = std::min(Field_W * std::max(linesToAppear, 0), GetCellCount());
        for (int i = 0; i < last; ++i) {
            if (!cells[size_t(i)]) {
                vBornBubbles.push_back(i);
            }
        }
    }
    ShuffleQueue();
    AppearTime = 5;
    Born_Number = 15;
    Move_Down_Number = -1;
    NumBangedBubbles = 0;
    NumDiedBubbles = 0;
    GridState = GRID_BORN;
}

void GGrid::Save(OKeyValueStore& store, const char* prefix) const { GGridArchive::Save(*this, store, prefix); }

bool GGrid::Load(OKeyValueStore& store, const char* prefix) { return GGridArchive::Load(*this, store, prefix); }
