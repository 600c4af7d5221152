/*
 * Runs a game's levels: Init builds the parts once, NewGame resets the score and StartLevel loads
 * a level's settings and prepares play. The settings become weights from which ChooseBonusID and
 * ChooseColour draw the gun's bubbles. Burst and dropped bubbles come back through the Score
 * methods, which raise the score, and a burst also checks whether the gun still holds a colour
 * that is left in the field. Bonuses change the shared multiplier, path and turtle fields. Init
 * must come first, since most of the level code uses the parts without testing them.
 */
#include "game/GGame.h"

#include "core/OLog.h"
#include "game/GBubble.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GIShell.h"
#include "game/GIVBubble.h"
#include "game/GIVisualSpace.h"
#include "game/GLevelConfig.h"
#include "game/GPath.h"
#include "game/GPhysicalSpace.h"
#include "game/GRandomInt.h"
#include "game/GScoreCounter.h"
#include "game/GTryLeft.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }
} // namespace

GGame::GGame() = default;

GGame::~GGame()
{
    // The scene is reset while the parts still exist. A null gun means that Init has not built
    // them, so there is nothing to take out.
    if (g_VisualSpace && gun) {
        g_VisualSpace->ResetScene();
    }
    grid.reset();
    gun.reset();
    physics.reset();
    FlyBubble.reset();
    tries.reset();
    score.reset();
    path.reset();
}

bool GGame::Init(GLevelConfig* config)
{
    levelConfig = config;
    levelConfig->SetLevel(mode, 0);
    // This global is set before anything is laid out, because the walls, the gun and the counters
    // are all placed in multiples of it.
    g_GridDistance = levelConfig->GetGridDistance();
    const double d = g_GridDistance;
    const int w = levelConfig->GetFieldW();
    const int h = levelConfig->GetFieldH();
    g_VisualSpace->SetupLevel(this, w, h, mode != 0);

    // Each normal points into the field, which is centred on (0, 0). The side walls stand a
    // quarter cell further out: with w = 10 and d = 40 they are at x = -210 and 210. The stopping
    // wall at negative y lies opposite the gun; the other three reflect.
    const GWall table[WALL_COUNT] = {
        {GVector2(-w * d / 2 - d / 4, 0), GVector2(1, 0), GWall::TYPE_REFLECT},
        {GVector2(0, -h * d / 2), GVector2(0, 1), GWall::TYPE_STOP},
        {GVector2(w * d / 2 + d / 4, 0), GVector2(-1, 0), GWall::TYPE_REFLECT},
        {GVector2(0, h * d / 2), GVector2(0, -1), GWall::TYPE_REFLECT},
    };
    for (int i = 0; i < WALL_COUNT; ++i) {
        walls[i] = std::make_unique<GWall>(table[i]);
        // The physics space works with these plain pointers, while walls keeps the ownership.
        wallPointers[i] = walls[i].get();
    }
    grid = std::make_unique<GGrid>();
    grid->Create(this, &color_list, w, h, 9);
    gun = std::make_unique<GGun>();
    gun->Init(this);
    // A provisional place: LoadLevelSettings moves the gun for each level and then moves the
    // path's start with it.
    gun->SetPosition(-d / 2, 0.55 * h * d);
    gun->SetVisible(false);
    physics = std::make_unique<GPhysicalSpace>(grid.get(), wallPointers, WALL_COUNT);
    path = std::make_unique<GPath>();
    path->Init(physics.get(), gun->GetPosition().x, gun->GetPosition().y);
    FlyBubble.reset();
    FlyBubblePos = -1;
    score = std::make_unique<GScoreCounter>();
    score->Create();
    score->SetPosition(GVector2(10, 58));
    tries = std::make_unique<GTryLeft>();
    static_cast<void>(tries->Init(5));
    tries->SetPosition(-0.44 * w * d, 0.385 * h * d);
    if (mode == 0) {
        tries->Hide();
    }
    lines_to_appear = -1;
    i_state = RUN_PLAYING;
    is_sniper_mode = false;
    input_ack = -1;
    is_color_removed = false;
    superman_coeff = turtle_coeff = repaint_coeff = 0;
    turtle_time = 0;
    return true;
}

void GGame::NewGame(int level, bool sniper)
{
    i_state = RUN_PLAYING;
    if (g_Shell) {
        g_Shell->Options().iScore = 0;
    }
    // Has to be set before StartLevel, because SetUpLevelPlay reads it when it fixes the bonus
    // weights.
    is_sniper_mode = sniper;
    score->SetSniperMode(sniper);
    score->SetValue(0);
    levelConfig->SetLevel(mode, LevelNumber);
    grid->Create(this, &color_list, levelConfig->GetFieldW(), levelConfig->GetFieldH(), 9);
    g_VisualSpace->SetupLevel(this, levelConfig->GetFieldW(), levelConfig->GetFieldH(), mode != 0);
    StartLevel(level);
    gun->SetVisible(false);
}

// GameState changes only after EnterState has accepted the new state, so a refused or invalid one
// leaves the old state in force. The banner shrinks in either case.
void GGame::SetState(int s)
{
    if (g_VisualSpace) {
        g_VisualSpace->ShrinkLevelBanner();
    }
    if (!IsValidState(s)) {
        g_Log.Error("GGame::SetState: no state %d", s);
        return;
    }
    if (EnterState(s)) {
        GameState = s;
    }
}

void GGame::DropFlyBubble()
{
    // The moving bubble is taken from the physics space before FlyBubble is destroyed.
    physics->TakeMovingBubble();
    if (FlyBubble) {
        FlyBubble->RemoveFromScene();
        FlyBubble.reset();
    }
}

void GGame::StartLevel(int r)
{
    SetState(STATE_START);
    grid->StopTurtle();
    grid->ClearCells();
    levelConfig->SetLevel(mode, r);
    const int c = GLevelConfig::PlayedLevel(r, levelConfig->GetNumLevels());
    // LoadLevelSettings picks the configuration by LevelNumber, so it holds the played level
    // during the setup and gets the requested number r back at the end.
    LevelNumber = c;
    if (!IsDemo() && g_Shell) {
        GGameOptions& options = g_Shell->Options();
        int& highest = mode != 0 ? options.iMaxLevelArcade : options.iMaxLevelStrategy;
        highest = std::max(highest, c);
        options.iLevel = c;
    }
    g_VisualSpace->ResetScene();
    AttachToScene();
    LoadLevelSettings();

    // Needs the colours and weights that LoadLevelSettings has just read.
    SetUpLevelPlay();
    grid->SetArcade(false, 0, 0);
    LevelNumber = r;
    is_color_removed = false;
}

void GGame::SetUpLevelPlay()
{
    const int n = int(color_list.size());
    if (is_sniper_mode) {
        // Overrides the weight from the level settings, so it must follow their loading and
        // precede both SetWeights and the draws for the gun.
        DoubleScoreBonusCoeff = -1;
    }
    grid->SetWeights(GLevelConfig::PerColour(white_coeffs, n), GLevelConfig::PerColour(black_coeffs, n),
                     GLevelConfig::PerColour(remove_lines_bonus_coeffs, n),
                     GLevelConfig::PerColour(finish_level_bonus_coeffs, n), DoubleScoreBonusCoeff, ShowPathBonusCoeff,
                     timer_bomb_coeff, destroy_color_bonus_coeff, explode_bombs_bonus_coeff, turtle_coeff);
    if (tries) {
        tries->RemoveFromScene();
        static_cast<void>(tries->Init(GLevelConfig::PerColour(try_left, n)));
        tries->AddToScene();
    }
    DropFlyBubble();
    // The kind is drawn before the colour because the colour depends on it: a superman bubble is
    // always a joker, and only plain bubbles can turn out black or joker by chance.
    int kind = ChooseBonusID();
    gun->SetCurrent(ChooseColour(kind, &color_list), kind);
    kind = ChooseBonusID();
    gun->SetNext(ChooseColour(kind, &color_list), kind);
    gun->SetVisible(false);
    path->SetActive(false);
    path->SetFirstSegmentOnly(gun->GetCurrentKind() == BONUS_SUPERMAN);
    game_over = false;
    is_ok_game = false;
    multiply_score_coeff = 1;
    multiply_score_turns = -1;
    finish_level_bonus_activated = false;
    g_VisualSpace->ClearBonusIcons();
    show_path_bonus_turns = -1;
}

// SetLevel comes first, since every getter below answers for the level selected there. Both colour
// lists are emptied so that nothing of the previous level remains.
void GGame::LoadLevelSettings()
{
    levelConfig->SetLevel(mode, LevelNumber);
    const double d = g_GridDistance;
    const int h = levelConfig->GetFieldH();
    gun->SetPosition(-d / 4, 0.46 * h * d);
    path->SetStart(gun->GetPosition().x, gun->GetPosition().y);
    color_list.clear();
    new_color_list.clear();
    levelConfig->GetColorList(color_list);
    levelConfig->GetBlackCoeffs(black_coeffs);
    levelConfig->GetWhiteCoeffs(white_coeffs);
    levelConfig->GetRemoveLinesBonusCoeffs(remove_lines_bonus_coeffs);
    timer_bomb_coeff = levelConfig->GetTimerBombCoeff();
    destroy_color_bonus_coeff = levelConfig->GetDestroyColorBonusCoeff();
    explode_bombs_bonus_coeff = levelConfig->GetExplodeBombsBonusCoeff();
    turtle_coeff = levelConfig->GetTurtleCoeff();
    repaint_coeff = levelConfig->GetRepaintCoeff();
    superman_coeff = levelConfig->GetSupermanCoeff();
    g_VisualSpace->SetSceneParam(levelConfig->GetSceneParam());
    g_VisualSpace->SetFishCount(levelConfig->GetNumFish());
    lines_to_appear = levelConfig->GetLinesToAppear();
    levelConfig->GetFinishLevelBonusCoeffs(finish_level_bonus_coeffs);
    DoubleScoreBonusCoeff = levelConfig->GetDoubleScoreBonusCoeff();
    ShowPathBonusCoeff = levelConfig->GetShowPathBonusCoeff();
    levelConfig->GetTryLeft(try_left);
    levelConfig->GetNumAddLines(num_add_lines);
}

void GGame::AttachToScene()
{
    g_VisualSpace->ResetScene();
    gun->AddToScene();
    gun->SetVisible(false);
    score->AddToScene();
    path->AttachToScene();
    grid->AttachToScene();
    if (tries) {
        tries->AddToScene();
    }
    g_VisualSpace->AttachGame(this);
}

// Two draws: the first decides against the level's bonus coefficient whether there is a bonus at
// all, the second picks its kind by weight. BONUS_EXPLODE_BOMBS is not among the kinds, so it
// never comes from here.
int GGame::ChooseBonusID()
{
    const int n = int(color_list.size());
    const int bonusCoeff = levelConfig ? levelConfig->GetBonusCoeff() : 0;
    if (GRandomInt(0, 1000) >= bonusCoeff) {
        return BONUS_PLAIN;
    }
    // The order must match kinds below, entry by entry, and the loop's 9 must match the length of
    // both.
    const int weights[] = {GLevelConfig::PerColour(remove_lines_bonus_coeffs, n),
                           DoubleScoreBonusCoeff,
                           GLevelConfig::PerColour(finish_level_bonus_coeffs, n),
                           ShowPathBonusCoeff,
                           timer_bomb_coeff,
                           destroy_color_bonus_coeff,
                           turtle_coeff,
                           repaint_coeff,
                           superman_coeff};
    const int kinds[] = {BONUS_REMOVE_LINE, BONUS_MULTIPLY_SCORE, BONUS_FINISH_LEVEL, BONUS_SHOW_PATH, BONUS_TIMER_BOMB,
                         BONUS_COLOR_DESTROY, BONUS_TURTLE, BONUS_REPAINT, BONUS_SUPERMAN};
    // Added up in 64 bits, so that large weights cannot overflow before the range check and the
    // conversion to int.
    long long total = 0;
    for (int w : weights) {
        total += w;
    }
    // A sum that is not positive (the sniper variant's -1 with no other weight) draws a plain bubble.
    if (total <= 0 || total >= 0x7fffffff) {
        return BONUS_PLAIN;
    }
    const int r = GRandomInt(0, int(total));
    long long sum = 0;
    for (size_t i = 0; i < 9; ++i) {
        sum += weights[i];
        // Picks the first kind whose running sum exceeds r. With weights 3, 0, 5 and r = 3 the
        // sums are 3, 3 and 8, so the third kind is taken; a weight of 0 can never be picked.
        if (sum > r) {
            return kinds[i];
        }
    }
    return BONUS_PLAIN;
}

// Draws from the given list, or from color_list if that is null or empty. With no colour at all it
// returns a joker, which also keeps the modulo below from dividing by zero.
int GGame::ChooseColour(int kind, const std::vector<int>* given)
{
    if (kind == BONUS_SUPERMAN) {
        return COLOUR_JOKER;
    }
    const std::vector<int>& list = (given && !given->empty()) ? *given : color_list;
    if (list.empty()) {
        return COLOUR_JOKER;
    }
    const int m = int(list.size());
    const int b = GLevelConfig::PerColour(black_coeffs, m);
    const int w = GLevelConfig::PerColour(white_coeffs, m);
    if (kind == BONUS_PLAIN) {
        const int specials = levelConfig ? levelConfig->GetBlackWhiteCoeff() : 0;
        if (GRandomInt(0, 1000) < specials) {
            return GRandomIntToSum(b, w) > b ? COLOUR_JOKER : COLOUR_BLACK;
        }
    }
    return list[size_t(GRandomRaw() % m)];
}

int GGame::GetScore() const { return score ? score->GetValue() : 0; }

void GGame::StoreScore(double value)
{
    // A huge score saturates: converting a double past int's range is undefined.
    const int stored = std::isnan(value) ? 0
                       : value >= double(INT_MAX) ? INT_MAX
                       : value <= double(INT_MIN) ? INT_MIN
                                                  : int(value);
    score->SetValue(stored);
    if (!IsDemo() && g_Shell) {
        g_Shell->Options().iScore = stored;
    }
}

void GGame::ScoreBurstBubble(GBubble*)
{
    if (!is_sniper_mode && score && grid) {
        const int k = grid->GetNumDiedBubbles();
        // With k = 4, a multiplier of 2 and a score of 10 this adds (4 / 3 + 1) * 2, about 4.67,
        // and the sum is cut to 14.
        StoreScore(std::trunc(score->GetValue() + (k / 3.0 + 1.0) * multiply_score_coeff));
    }
    UpdateColours();
}

// Counts only in STATE_RESOLVE and earns double the burst formula, based on the grid's banged
// count: k = 6 with multiplier 1 adds 2 * (2 + 1) = 6.
void GGame::ScoreDroppedBubble(GBubble*)
{
    if (is_sniper_mode || GameState != STATE_RESOLVE || !score || !grid) {
        return;
    }
    const int k = grid->GetNumBangedBubbles();
    StoreScore(std::trunc(score->GetValue() + 2.0 * (k / 3.0 + 1.0) * multiply_score_coeff));
}

bool GGame::UpdateColours()
{
    if (!grid || !gun) {
        return true;
    }
    const bool bursting = grid->GetState() == GRID_BURST;
    // Colours in the gun are replaced only during a burst, and the current one only when no bubble
    // is in flight.
    CheckColours(bursting, bursting && !FlyBubble);
    return true;
}

void GGame::CheckColours(bool replaceNext, bool replaceCurrent)
{
    grid->CollectColours(new_color_list);
    // The colour in flight still counts as present, although the grid does not hold that bubble
    // yet.
    if (FlyBubble) {
        const int c = FlyBubble->GetColor();
        if (c != COLOUR_BLACK && c != COLOUR_JOKER && !Contains(new_color_list, c)) {
            new_color_list.push_back(c);
        }
    }
    if (new_color_list.size() != color_list.size()) {
        is_color_removed = true;
    }
    // An empty list makes nothing vanish, so a cleared field leaves the gun as it is. Joker and
    // black are exempt because they are not normal field colours.
    auto vanished = [this](int c) {
        return !Contains(new_color_list, c) && !new_color_list.empty() && c != COLOUR_JOKER && c != COLOUR_BLACK;
    };
    if (replaceNext && vanished(gun->GetNextColour())) {
        const int kind = ChooseBonusID();
        // The colour comes from the new list, so the replacement is a colour still present, or a
        // joker or black.
        gun->OverrideNext(ChooseColour(kind, &new_color_list), kind);
        is_color_removed = true;
    }
    if (replaceCurrent && vanished(gun->GetCurrentColour())) {
        const int kind = ChooseBonusID();
        gun->OverrideCurrent(ChooseColour(kind, &new_color_list), kind);
        is_color_removed = true;
    }
}

// The multiplier applies to burst and dropped bubbles alike until it is changed; SetUpLevelPlay
// puts it back to 1.
void GGame::SetMultiplyScore(int coeff, int turns)
{
    multiply_score_coeff = coeff;
    multiply_score_turns = turns;
}

void GGame::SetShowPath(int turns)
{
    show_path_bonus_turns = turns;
    if (path) {
        path->SetActive(true);
    }
}

// Only raises a flag; the level does not end inside this call, and SetUpLevelPlay lowers the flag
// again.
void GGame::ActivateFinishLevel() { finish_level_bonus_activated = true; }

// The argument is ignored, and without a tries counter the call does nothing.
void GGame::ActivateTurtle(int)
{
    if (tries) {
        tries->ResetTries();
        turtle_time = 1.0;
    }
}
