/*
 * Holds the bubbles of the playing field in a vector with one owning pointer per cell, and fills
 * that field for a level. Create sizes the field and must come before BuildLevel, which places
 * rocks and fixed bubbles at once and queues the other cells in vBornBubbles for the born state.
 * CreateBubble makes a bubble for a cell, drawing its kind and colour from the level
 * configuration, the weights given to SetWeights and the shared colour list. A landed shot enters
 * through PlaceBubble, and a bubble that leaves its cell through MoveToDying stays owned by the
 * dying list.
 */
#include "game/GGrid.h"

#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GBubbleKinds.h"
#include "game/GBubbleState.h"
#include "game/GColourCode.h"
#include "game/GGame.h"
#include "game/GGridArchive.h"
#include "game/GGridConstants.h"
#include "game/GIShell.h"
#include "game/GLevelConfig.h"
#include "game/GRandomInt.h"
#include "game/GRock.h"

#include <algorithm>
#include <memory>

GGrid::GGrid() = default;

GGrid::~GGrid()
{
    FreeCells();
    vBornBubbles.clear();
    dyingBubbles.clear();
}

// The old bubbles leave the scene before the vector is resized. Negative sizes count as 0, and
// searchCells must keep the same length as cells. The colour list is only pointed to, so it has to
// outlive its use here.
void GGrid::Create(GGame* owner, std::vector<int>* colours, int w, int h, int h0)
{
    ClearCells();
    colorList = colours;
    Field_W = std::max(w, 0);
    Field_H = std::max(h, 0);
    Field_H0 = h0;
    cells.clear();
    cells.resize(size_t(Field_W) * size_t(Field_H));
    searchCells.assign(cells.size(), nullptr);
    game = owner;
    NumBangedBubbles = 0;
    NumDiedBubbles = 0;
}

void GGrid::ClearCells()
{
    for (std::unique_ptr<GBubble>& cell : cells) {
        if (cell) {
            cell->RemoveFromScene();
            cell.reset();
        }
    }
    for (std::unique_ptr<GBubble>& dying : dyingBubbles) {
        dying.reset();
    }
    dyingBubbles.clear();
}

void GGrid::FreeCells()
{
    ClearCells();
    cells.clear();
    searchCells.clear();
}

void GGrid::AttachToScene()
{
    for (const std::unique_ptr<GBubble>& cell : cells) {
        if (cell) {
            cell->AddToScene();
        }
    }
}

std::unique_ptr<GBubble>& GGrid::CellRef(int i)
{
    if (IsCell(i)) {
        return cells[size_t(i)];
    }
    // Anything a caller stored through an earlier off-field reference is destroyed here, so such a
    // write never reaches the field.
    scratchCell.reset();
    return scratchCell;
}

GBubble* GGrid::Cell(int i) const { return IsCell(i) ? cells[size_t(i)].get() : nullptr; }

GVector2 GGrid::GetVelocity() const { return is_arcade_mode ? GVector2(0, arcade_speed) : GVector2(0, 0); }

bool GGrid::IsRockAt(int i) const
{
    const GBubble* b = Cell(i);
    return b && b->GetBonusID() == BONUS_ROCK;
}

GLevelConfig* GGrid::Config() const { return game ? game->GetLevelConfig() : nullptr; }

double GGrid::Pitch() { return double(g_GridDistance); }

void GGrid::PlaySound(int id)
{
    if (g_Shell) {
        g_Shell->PlaySound(id, false);
    }
}

// Placing and counting

bool GGrid::PlaceBubble(std::unique_ptr<GBubble>& bubble, int cell)
{
    if (!IsCell(cell) || cells[size_t(cell)] || !bubble) {
        return false;
    }
    // The plain pointer is taken first because the move leaves the caller's pointer empty.
    GBubble* placed = bubble.get();
    cells[size_t(cell)] = std::move(bubble);
    placed->SetVisible(true);
    placed->SetState(BUBBLE_NORMAL);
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

// The index is not checked, so the caller must pass an occupied cell of the field. The cell is
// empty afterwards and can be filled while the old bubble is still dying.
void GGrid::MoveToDying(int i)
{
    dyingBubbles.push_back(std::move(cells[size_t(i)]));
}

// The factory and the level build

std::unique_ptr<GBubble> GGrid::MakeBubbleOfKind(int kind)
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
        // The coefficient is on a scale of 1000: 50 turns about one plain bubble in twenty into a
        // black one or a joker. With coeff_black at 3, a second draw of 3 or less gives black and
        // a higher one the joker.
        if (config && r < config->GetBlackWhiteCoeff()) {
            return GRandomIntToSum(coeff_black, coeff_white) > coeff_black ? COLOUR_JOKER : COLOUR_BLACK;
        }
    }
    if (!colorList || colorList->empty()) {
        // No colour left in play: the joker, as the game's own colour choice does.
        return COLOUR_JOKER;
    }
    return (*colorList)[size_t(GRandomRaw() % int(colorList->size()))];
}

std::unique_ptr<GBubble> GGrid::CreateBubble(int cell, int s)
{
    GLevelConfig* config = Config();
    const int r = GRandomInt(0, 1000);
    const GVector2 centre = CellCenter(cell);
    std::unique_ptr<GBubble> b;
    if (config && r < config->GetBonusCoeff()) {
        const int weights[] = {coeff_remove_lines, coeff_double_score,  coeff_finish_level,  coeff_show_path,
                               coeff_timer_bomb,   coeff_destroy_color, coeff_explode_bombs, coeff_turtle};
        const int kinds[] = {BONUS_REMOVE_LINE, BONUS_MULTIPLY_SCORE, BONUS_FINISH_LEVEL,  BONUS_SHOW_PATH,
                             BONUS_TIMER_BOMB,  BONUS_COLOR_DESTROY,  BONUS_EXPLODE_BOMBS, BONUS_TURTLE};
        // The superman and repaint weights enlarge the total but have no entry in the tables, so a
        // draw that falls in their share ends as a plain bubble. The wide type keeps the sum from
        // overflowing.
        long long total = config->GetSupermanCoeff() + (long long)config->GetRepaintCoeff();
        for (int w : weights) {
            total += w;
        }
        // A negative total (the sniper variant's weight -1) has no draw: a plain bubble.
        if (total >= 0 && total < 0x7fffffff) {
            const int r2 = GRandomInt(0, int(total));
            long long sum = 0;
            // The kind is found by running sum. With weights 10, 5 and 20, a draw of 10 is not
            // below 10 but is below 15, so the second kind is taken. A weight of 0 adds nothing
            // and cannot be chosen.
            for (size_t k = 0; k < 8 && !b; ++k) {
                sum += weights[k];
                if (r2 < sum) {
                    b = GBubbleKinds::Make(kinds[k], PickColor(kinds[k]), this, game);
                }
            }
        }
    }
    if (!b) {
        b = std::make_unique<GBubble>(PickColor(BONUS_PLAIN));
    }
    // A bubble made while the field is being built starts inactive.
    b->SetActive(GridState != GRID_BORN && GridState != GRID_BORN_DELAYED);
    b->SetPosition(centre.x, centre.y);
    b->SetState(s);
    b->SetVisible(true);
    b->AddToScene();
    return b;
}

void GGrid::BuildLevel(int linesToAppear)
{
    for (std::unique_ptr<GBubble>& cell : cells) {
        if (cell) {
            cell->RemoveFromScene();
            cell.reset();
        }
    }
    std::vector<int> mask;
    GLevelConfig* config = Config();
    std::vector<std::unique_ptr<GRock>> rocks;
    if (config) {
        config->GetLevelMask(mask);
        config->CreateRocks(rocks);
    }
    // Rocks go in before the mask and the rows, so those find the cells taken. A rock moves to the
    // centre of its nearest cell; if two share a cell, the first stays.
    for (std::unique_ptr<GRock>& rock : rocks) {
        const int cell = NearestCell(rock->GetPosition());
        if (!IsCell(cell) || cells[size_t(cell)]) {
            continue; // the unique_ptr deletes the rock
        }
        GRock* placed = rock.get();
        cells[size_t(cell)] = std::move(rock);
        placed->AddToScene();
        const GVector2 centre = CellCenter(cell);
        placed->SetPosition(centre.x, centre.y);
        placed->SetState(BUBBLE_APPEAR_LEVEL);
        placed->SetActive(false);
    }
    EndAnimeState = false;
    vBornBubbles.clear();
    if (!mask.empty()) {
        // A mask shorter than the field leaves the remaining cells without an entry, and surplus
        // entries are ignored. When there is a mask, linesToAppear has no effect.
        const int count = std::min(int(mask.size()), GetCellCount());
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<GBubble> made;
            switch (mask[size_t(i)]) {
            case 1: vBornBubbles.push_back(i); break;
            case 2:
                if (!cells[size_t(i)]) {
                    made = GRock::Make();
                    made->SetColor(0, true);
                }
                break;
            case 3:
                if (!cells[size_t(i)]) {
                    made = std::make_unique<GBubble>();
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
                cells[size_t(i)] = std::move(made);
            }
        }
    } else if (linesToAppear != 0) {
        // Rows from the level file or a save: 0 to H whatever they say, counted wide.
        const long long rows = std::clamp<long long>(linesToAppear, 0, Field_H);
        // With 10 columns and 12 rows, a request for 50 rows gives 12 and so 120 cells, and -2
        // gives none. Because rows is limited to the height, last cannot pass the end of cells.
        const int last = int(rows * Field_W);
        for (int i = 0; i < last; ++i) {
            if (!cells[size_t(i)]) {
                vBornBubbles.push_back(i);
            }
        }
    }
    ShuffleQueue();
    AppearTime = 5;
    // Queued cells are handled up to this many at a time, so 40 of them need at least three
    // batches.
    Born_Number = 15;
    Move_Down_Number = -1;
    NumBangedBubbles = 0;
    NumDiedBubbles = 0;
    // In this state CanShoot refuses shots and StepAiming does not take the still empty field for
    // a cleared one.
    GridState = GRID_BORN;
}

void GGrid::Save(OKeyValueStore& store, const char* prefix) const { GGridArchive::Save(*this, store, prefix); }

bool GGrid::Load(OKeyValueStore& store, const char* prefix) { return GGridArchive::Load(*this, store, prefix); }
