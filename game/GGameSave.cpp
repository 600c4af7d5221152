// The saved games of GGame: writing the whole game to an encrypted key-value
// file and restoring it. A saved file is outside input: everything is checked,
// and a file that does not fit this game starts a new one.
#include "game/GGame.h"

#include "core/OEncryptedFile.h"
#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GBubbleKinds.h"
#include "game/GColourCode.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GIShell.h"
#include "game/GIVisualSpace.h"
#include "game/GLevelConfig.h"
#include "game/GPBubble.h"
#include "game/GPhysicalSpace.h"
#include "game/GScoreCounter.h"
#include "game/GTryLeft.h"
#include "platform/PFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The grid, launcher and tries build their keys from this prefix, while this file spells its own
// keys out in full; a change here must be made in both.
constexpr const char* PREFIX = "Game";
constexpr const char* FLY_PREFIX = "Game.FlyBubble";
// Read on its own before any bubble exists, because the kind decides what GBubbleKinds::Make
// builds. The 0 in the key is the index passed to FlyBubble->Save.
constexpr const char* FLY_KIND_KEY = "Game.FlyBubble.Bubble0.BonusID";
// Coefficients of the multiply-score bonus; a larger one would overflow the score's arithmetic.
constexpr int MAX_SCORE_COEFF = 1000;
// Equals GGameArcade::TURTLE_TIME_MS. If that time grows, this must grow with it, or a game saved
// early in a turtle would be refused on load.
constexpr double MAX_TURTLE_TIME = 12000.0;

bool IsBubbleState(int s)
{
    // Works by listing the states, so a number inside the 0 to 9 range that CheckSavedGame allows
    // is still refused when it matches none of them.
    switch (s) {
    case BUBBLE_APPEAR_NEW_ROW:
    case BUBBLE_APPEAR_LEVEL:
    case BUBBLE_BURST:
    case BUBBLE_RECOLOUR:
    case BUBBLE_NORMAL:
    case BUBBLE_FALL:
    case BUBBLE_DEAD:
    case BUBBLE_REPAINT: return true;
    default: return false;
    }
}

void SaveColourList(OKeyValueStore& store, const char* key, const std::vector<int>& list)
{
    // Cut to the limit ReadColourList enforces, so that a long list can't make the whole save
    // unreadable; entries past the limit are lost.
    const size_t n = std::min(list.size(), size_t(GLevelConfig::MAX_COLOUR_LIST));
    store.SetIntList(key, list.data(), int(n), "", ' ');
}

// A required int: false (logged) when it is missing or outside lo..hi.
bool ReadInt(OKeyValueStore& store, const char* key, int lo, int hi, int& value)
{
    value = store.GetInt(key, 0);
    // The status is asked right after the read, since a missing key also yields 0 and the value
    // alone can't tell the two apart.
    if (store.GetStatus() != 0) {
        g_Log.Error("GGame::LoadFromFile: %s missing", key);
        return false;
    }
    // Both ends are allowed: for 0 to 1, the values 0 and 1 pass, -1 and 2 fail. The caller's
    // variable has been overwritten even when this fails.
    if (value < lo || value > hi) {
        g_Log.Error("GGame::LoadFromFile: %s is %d, outside %d to %d", key, value, lo, hi);
        return false;
    }
    return true;
}

bool ReadFloat(OKeyValueStore& store, const char* key, double lo, double hi, double& value)
{
    value = double(store.GetFloat(key, 0.0f));
    if (store.GetStatus() != 0) {
        g_Log.Error("GGame::LoadFromFile: %s missing", key);
        return false;
    }
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // pass as in range.
    if (!std::isfinite(value) || value < lo || value > hi) {
        g_Log.Error("GGame::LoadFromFile: %s is %g, outside %g to %g", key, value, lo, hi);
        return false;
    }
    return true;
}

// Checks the list as a whole before handing it over, so a failure leaves out untouched. With a
// null out it only checks, which is how CheckSavedGame uses it.
bool ReadColourList(OKeyValueStore& store, const char* key, std::vector<int>* out)
{
    int count = 0;
    const std::unique_ptr<int[]> values = store.GetIntList(key, count, ' ');
    if (!values) {
        g_Log.Error("GGame::LoadFromFile: %s missing", key);
        return false;
    }
    if (count > GLevelConfig::MAX_COLOUR_LIST) {
        g_Log.Error("GGame::LoadFromFile: %s holds %d colours", key, count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (!IsNormalColour(values[size_t(i)])) {
            g_Log.Error("GGame::LoadFromFile: %s holds colour %d", key, values[size_t(i)]);
            return false;
        }
    }
    if (out) {
        out->assign(values.get(), values.get() + count);
    }
    return true;
}

// Why a save that is there could not be read back.
const char* WhyUnreadable(const char* fileName)
{
    // Reads the file a second time, only to word the log line. The last answer is reached by
    // elimination: the bytes are there, yet ReadDataFile has refused them.
    std::vector<uint8_t> bytes;
    if (!PReadFile(fileName, bytes)) {
        return "can't be read";
    }
    if (bytes.empty()) {
        return "is empty";
    }
    return "does not decrypt (damaged or not a save)";
}

} // namespace

bool GGame::SaveToFile(const char* fileName)
{
    OKeyValueStore store;
    grid->Save(store, PREFIX);
    gun->Save(store, PREFIX);
    // The section's presence is itself information: CheckSavedGame compares it with whether the
    // loading game has a tries counter.
    if (tries) {
        tries->Save(store, PREFIX);
    }
    store.SetInt("Game.LevelNumber", LevelNumber, "");
    store.SetInt("Game.i_state", i_state, "");
    store.SetInt("Game.GameState", GameState, "");
    store.SetInt("Game.FlyBubblePos", FlyBubblePos, "");
    store.SetInt("Game.multiply_score_coeff", multiply_score_coeff, "");
    store.SetInt("Game.multiply_score_turns", multiply_score_turns, "");
    store.SetInt("Game.show_path_bonus_turns", show_path_bonus_turns, "");
    store.SetInt("Game.lines_to_appear", lines_to_appear, "");
    store.SetInt("Game.ShowPathBonusCoeff", ShowPathBonusCoeff, "");
    store.SetInt("Game.DoubleScoreBonusCoeff", DoubleScoreBonusCoeff, "");
    store.SetInt("Game.is_shoot_resultative", is_shoot_resultative ? 1 : 0, "");
    // Narrowed to float. The largest turtle time, 12000, is exact in a float, so narrowing doesn't
    // push it over the limit checked on load.
    store.SetFloat("Game.turtle_time", float(turtle_time), "");
    store.SetInt("Game.is_ok_game", is_ok_game ? 1 : 0, "");
    store.SetInt("Game.game_over", game_over ? 1 : 0, "");
    store.SetInt("Game.is_sniper_mode", is_sniper_mode ? 1 : 0, "");
    store.SetInt("Game.finish_level_bonus_activated", finish_level_bonus_activated ? 1 : 0, "");
    store.SetInt("Game.Score", GetScore(), "");
    store.SetInt("Game.is_color_removed", is_color_removed ? 1 : 0, "");
    // The section exists only while a shot is held. The velocity is stored next to it because
    // RestoreFlyBubble needs a direction to trace the path again.
    if (FlyBubble) {
        FlyBubble->Save(store, FLY_PREFIX, 0);
        const OVector3& v = FlyBubble->Model()->velocity;
        store.SetFloat("Game.FlyBubble.dx", v.x, "");
        store.SetFloat("Game.FlyBubble.dy", v.y, "");
    }
    SaveColourList(store, "Game.color_list", color_list);
    SaveColourList(store, "Game.new_color_list", new_color_list);
    if (!WriteDataFile(fileName, store.SaveToText())) {
        g_Log.Error("GGame::SaveToFile: can't write %s", fileName);
        return false;
    }
    return true;
}

bool GGame::SaveGame() { return SaveToFile(SAVE_FILE); }

void GGame::LoadGame()
{
    // The result can be dropped: on failure a new game has been started, so GetScore below fits
    // whichever game is now in play.
    LoadFromFile(SAVE_FILE);
    if (g_Shell) {
        g_Shell->Options().iScore = GetScore();
    }
}

bool GGame::LoadFromFile(const char* fileName)
{
    std::string text;
    if (!ReadDataFile(fileName, text)) {
        // No save is the usual first start. One that is there but unreadable
        // is worth a line, though not an error: the new game is the answer.
        if (PFileExists(fileName)) {
            g_Log.Print("GGame::LoadFromFile: %s %s; a new game starts", fileName, WhyUnreadable(fileName));
        }
        StartAnew();
        return false;
    }
    return RestoreFromText(text);
}

bool GGame::RestoreFromText(const std::string& text)
{
    OKeyValueStore store;
    store.LoadFromText(text.c_str());
    if (store.GetStatus() != 0) {
        g_Log.Error("GGame::LoadFromFile: the saved text does not parse");
    } else if (CheckSavedGame(store) && RestoreSavedGame(store)) {
        return true;
    }
    StartAnew();
    return false;
}

void GGame::StartAnew()
{
    // Whatever a failed restore changed, the new game sets anew.
    const bool sniper = g_Shell && g_Shell->Options().iGameMode == 1;
    NewGame(0, sniper);
}

bool GGame::CheckSavedGame(OKeyValueStore& store) const
{
    // The game kind is not saved: the members and the field tell whether the save fits this game.
    const bool savedTries = store.HasSection("Game.TryLeft");
    if (savedTries != bool(tries)) {
        g_Log.Error("GGame::LoadFromFile: the save %s a tries counter, this game %s", savedTries ? "has" : "lacks",
                    tries ? "has one" : "has none");
        return false;
    }
    int value = 0;
    // ReadInt comes first, so the comparison with mode is made only on a value that was really
    // read. Kinds other than 0 all count as arcade here.
    if (!ReadInt(store, "Game.Grid.is_arcade_mode", 0, 1, value) || (value != 0) != (mode != 0)) {
        g_Log.Error("GGame::LoadFromFile: the saved field does not fit game kind %d", mode);
        return false;
    }
    const int cells = grid->GetCellCount();
    struct Range {
        const char* key;
        int lo, hi;
    };
    // Flags may hold nearly any int because RestoreSavedGame only tests them against 0.
    // FlyBubblePos must be a cell index or -1 for none: with 100 cells, -1 to 99 pass and 100
    // fails.
    const Range ranges[] = {
        {"Game.LevelNumber", -0x7fffffff, 0x7fffffff},
        {"Game.is_sniper_mode", -0x7fffffff, 0x7fffffff},
        {"Game.i_state", RUN_PLAYING, RUN_FINISHED},
        {"Game.GameState", STATE_START, STATE_LOST},
        {"Game.FlyBubblePos", -1, cells - 1},
        {"Game.multiply_score_coeff", 1, MAX_SCORE_COEFF},
        // The turns count down past 0 while no bonus runs.
        {"Game.multiply_score_turns", INT_MIN, INT_MAX},
        {"Game.show_path_bonus_turns", INT_MIN, INT_MAX},
        // Level values, taken as the level file gives them; their users clamp them.
        {"Game.lines_to_appear", INT_MIN, INT_MAX},
        {"Game.ShowPathBonusCoeff", INT_MIN, INT_MAX},
        {"Game.DoubleScoreBonusCoeff", INT_MIN, INT_MAX},
        {"Game.is_shoot_resultative", -0x7fffffff, 0x7fffffff},
        {"Game.is_color_removed", -0x7fffffff, 0x7fffffff},
        {"Game.is_ok_game", -0x7fffffff, 0x7fffffff},
        {"Game.game_over", -0x7fffffff, 0x7fffffff},
        {"Game.finish_level_bonus_activated", -0x7fffffff, 0x7fffffff},
        {"Game.Score", 0, 0x7fffffff},
    };
    for (const Range& r : ranges) {
        if (!ReadInt(store, r.key, r.lo, r.hi, value)) {
            return false;
        }
    }
    // State 8 is never entered: nothing would ever leave it.
    if (store.GetInt("Game.GameState", 0) == STATE_UNUSED) {
        g_Log.Error("GGame::LoadFromFile: Game.GameState is %d", STATE_UNUSED);
        return false;
    }
    double turtle = 0;
    if (!ReadFloat(store, "Game.turtle_time", -MAX_TURTLE_TIME, MAX_TURTLE_TIME, turtle) ||
        !ReadColourList(store, "Game.color_list", nullptr) || !ReadColourList(store, "Game.new_color_list", nullptr)) {
        return false;
    }
    // The bubble is optional in states other than flying. When the section is there it is checked
    // in full whatever the state, because RestoreSavedGame restores it in each of them.
    if (!store.HasSection(FLY_PREFIX)) {
        // A flight goes on only with its bubble.
        if (store.GetInt("Game.GameState", 0) == STATE_FLYING) {
            g_Log.Error("GGame::LoadFromFile: a flight without its bubble");
            return false;
        }
        return true;
    }
    const int kind = store.GetInt(FLY_KIND_KEY, 0);
    // The kind is limited to what the launcher can shoot, which keeps other bubble kinds out of
    // flight.
    if (store.GetStatus() != 0 || !GGun::IsShotKind(kind)) {
        g_Log.Error("GGame::LoadFromFile: the flying bubble's kind is missing or %d", kind);
        return false;
    }
    // Both start at 0 because the tests below stop at the first failure: with a bad colour the
    // state is never read, and the log line shows it as 0.
    int colour = 0, state = 0;
    if (!ReadInt(store, GBubble::Key(FLY_PREFIX, 0, "Color").c_str(), -1, 0x7fffffff, colour) ||
        !IsValidColour(colour) || !ReadInt(store, GBubble::Key(FLY_PREFIX, 0, "state").c_str(), 0, 9, state) ||
        !IsBubbleState(state)) {
        g_Log.Error("GGame::LoadFromFile: the flying bubble's colour %d or state %d", colour, state);
        return false;
    }
    // Inside the walls: a shot outside the field would never meet one.
    const double d = g_GridDistance;
    // Positions are measured from the centre of the field. With d = 40, 10 columns and 12 rows, x
    // may run from -210 to 210 (200 plus a quarter cell) and y from -240 to 240.
    const double halfW = grid->GetWidth() * d / 2 + d / 4;
    const double halfH = grid->GetHeight() * d / 2;
    double x = 0, y = 0, dx = 0, dy = 0;
    if (!ReadFloat(store, GBubble::Key(FLY_PREFIX, 0, "x").c_str(), -halfW, halfW, x) ||
        !ReadFloat(store, GBubble::Key(FLY_PREFIX, 0, "y").c_str(), -halfH, halfH, y) ||
        !ReadFloat(store, "Game.FlyBubble.dx", -1e6, 1e6, dx) || !ReadFloat(store, "Game.FlyBubble.dy", -1e6, 1e6, dy)) {
        return false;
    }
    // RestoreFlyBubble aims at position plus velocity; with both parts 0 the target would be the
    // bubble's own position and give no line to trace.
    if (dx == 0 && dy == 0) {
        g_Log.Error("GGame::LoadFromFile: the flying bubble has no direction");
        return false;
    }
    return true;
}

bool GGame::RestoreSavedGame(OKeyValueStore& store)
{
    LevelNumber = store.GetInt("Game.LevelNumber", 0);
    is_sniper_mode = store.GetInt("Game.is_sniper_mode", 0) != 0;
    // The level is set from the saved number, and the settings load before any saved value, so
    // that whatever they set gives way to the save further down. The override in GGameArcade also
    // changes the grid's speed, which is why grid->Load has to come after it.
    levelConfig->SetLevel(mode, LevelNumber);
    LevelNumber = GLevelConfig::PlayedLevel(LevelNumber, levelConfig->GetNumLevels());
    LoadLevelSettings();

    // From here on a failure leaves the game partly restored; the caller must start a new one, as
    // RestoreFromText does.
    if (!grid->Load(store, PREFIX) || !gun->Load(store, PREFIX)) {
        return false;
    }
    gun->SetVisible(true);
    gun->AddToScene();
    if (tries && !tries->Load(store, PREFIX)) {
        return false;
    }
    g_VisualSpace->ShrinkMessage();
    g_VisualSpace->ShrinkLevelBanner();
    input_ack = 1;

    auto flag = [&store](const char* key) { return store.GetInt(key, 0) != 0; };
    i_state = store.GetInt("Game.i_state", 0);
    // Stored directly, not through SetState, so the entry action doesn't run a second time. In the
    // arcade game, entering STATE_COLOUR_GONE again would add speed once more.
    GameState = store.GetInt("Game.GameState", 0);
    FlyBubblePos = store.GetInt("Game.FlyBubblePos", 0);
    multiply_score_coeff = store.GetInt("Game.multiply_score_coeff", 0);
    multiply_score_turns = store.GetInt("Game.multiply_score_turns", 0);
    show_path_bonus_turns = store.GetInt("Game.show_path_bonus_turns", 0);
    lines_to_appear = store.GetInt("Game.lines_to_appear", 0);
    ShowPathBonusCoeff = store.GetInt("Game.ShowPathBonusCoeff", 0);
    DoubleScoreBonusCoeff = store.GetInt("Game.DoubleScoreBonusCoeff", 0);
    is_shoot_resultative = flag("Game.is_shoot_resultative");
    is_color_removed = flag("Game.is_color_removed");
    turtle_time = double(store.GetFloat("Game.turtle_time", 0.0f));
    is_ok_game = flag("Game.is_ok_game");
    game_over = flag("Game.game_over");
    finish_level_bonus_activated = flag("Game.finish_level_bonus_activated");
    score->SetSniperMode(is_sniper_mode);
    score->SetValue(store.GetInt("Game.Score", 0));
    color_list.clear();
    new_color_list.clear();
    // The result is dropped because CheckSavedGame has already read both lists from this store
    // with the same tests.
    static_cast<void>(ReadColourList(store, "Game.color_list", &color_list));
    static_cast<void>(ReadColourList(store, "Game.new_color_list", &new_color_list));

    // A shot held from the game before must leave the physics before another takes its place. When
    // the save has no bubble, none is held afterwards.
    DropFlyBubble();
    return !store.HasSection(FLY_PREFIX) || RestoreFlyBubble(store);
}

bool GGame::RestoreFlyBubble(OKeyValueStore& store)
{
    const int kind = store.GetInt(FLY_KIND_KEY, 0);
    std::unique_ptr<GBubble> bubble = GBubbleKinds::Make(kind, kind == BONUS_PLAIN ? COLOUR_NONE : 0, grid.get(), this);
    // On failure the new bubble is still owned only by the local pointer, so it is deleted here
    // without having reached the scene or the physics.
    if (!bubble || !bubble->Load(store, FLY_PREFIX, 0)) {
        g_Log.Error("GGame::LoadFromFile: the flying bubble of kind %d can't be restored", kind);
        return false;
    }
    bubble->AddToScene();
    FlyBubble = std::move(bubble);
    // FlyBubble owns the bubble and the physics gets a bare pointer, so the bubble has to be taken
    // out of the physics before it is deleted, as DropFlyBubble does.
    physics->SetMovingBubble(FlyBubble.get());
    const GVector2 p = FlyBubble->GetPosition();
    const double dx = store.GetFloat("Game.FlyBubble.dx", 0.0f);
    const double dy = store.GetFloat("Game.FlyBubble.dy", 0.0f);
    // Traces the rest of the flight toward a point one velocity ahead: from (10, -50) with
    // velocity (3, -4) the target is (13, -54). The landing cell it returns is dropped, as
    // FlyBubblePos already holds the saved one.
    static_cast<void>(physics->TraceShot(p.x + dx, p.y + dy, 1.0));
    return true;
}
