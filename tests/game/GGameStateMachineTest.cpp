/*
 * Steps a whole game without a window and checks what each state change leaves in the game, the
 * grid, the launcher and the recorded scene and shell. Each test calls Start to load a generated
 * configuration and begin a game, then runs 16 ms frames until the wanted state appears. Many go
 * through ToAiming, which swaps in a known field while the level intro waits for a click, and then
 * fire a chosen bubble with Load and ShootAt or PlayShot. The grid pitch is global and follows the
 * loaded configuration, so the fixture restores it after each test.
 */
#include "GridFixture.h"

#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GIVBubble.h"
#include "game/GLevelConfig.h"
#include "game/GPath.h"
#include "game/GPhysicalSpace.h"
#include "game/GRandomInt.h"
#include "game/GScoreCounter.h"
#include "game/GSoundId.h"
#include "game/GTryLeft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int W = 8;
constexpr int H = 10;

// Two strategy levels on an 8 x 10 field at the pitch 2.0; '@' stands for the
// keys of both levels.
std::string Config(const std::string& levelKeys)
{
    // mode1 gets a level count and a field size but none of the level keys, which go to the two
    // mode0 levels.
    std::string text = "GridDistance=2.0\nmode0.num_levels=2\nmode0.FieldW=8\nmode0.FieldH=10\n"
                       "mode1.num_levels=1\nmode1.FieldW=8\nmode1.FieldH=10\n";
    for (const char* level : {"mode0.level0.", "mode0.level1."}) {
        const std::string& keys = levelKeys;
        std::string expanded;
        size_t start = 0;
        // A last line without its newline is dropped, so callers end each key with one. For
        // example "@try_left=[4 5 6]\n" becomes mode0.level0.try_left=[4 5 6] on the first pass
        // and mode0.level1.try_left=[4 5 6] on the second.
        for (size_t end; (end = keys.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = keys.substr(start, end - start);
            // The mark is optional here: the defaults from Start come without it, and left in
            // place it would become part of the key name.
            if (!line.empty() && line[0] == '@') {
                line.erase(0, 1);
            }
            expanded += level + line + "\n";
        }
        text += expanded;
    }
    return text;
}

std::vector<std::string> Field(std::vector<std::string> rows)
{
    // Missing rows are filled with empty ones of width W. Rows that are given are not padded, so
    // each must already be eight characters long.
    rows.resize(H, std::string(W, '.'));
    return rows;
}

// Owns one game with its configuration and presentation. The helpers work on these members, so a
// test can mix them with direct calls on the game.
class GGameStateMachineTest : public ::testing::Test {
protected:
    void Start(const std::string& keys = "", int linesToAppear = 0)
    {
        // The caller's keys follow the defaults, and the later value of a repeated key wins: with
        // try_left=[4 5 6] a test reads 4 tries where the default line would give 3.
        ASSERT_TRUE(config.LoadFromText(Config("color_list=[0 1 2]\ntry_left=[3 3 3]\nnum_add_lines=[1 1 1]\n"
                                               "lines_to_appear=" + std::to_string(linesToAppear) + "\n" + keys)));
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
    }
    // Loading the configuration sets the global pitch to 2.0; without the reset, tests that run
    // later in the same process would inherit it.
    void TearDown() override { g_GridDistance = GRID_DISTANCE_AT_START; }

    GGrid& Grid() { return *game.GetGrid(); }
    GGun& Gun() { return *game.GetGun(); }
    // One step of the main loop: the scene's animations advance before the game, which therefore
    // sees their new state in the same frame.
    void Frame(double dt = 16)
    {
        presentation.scene.Update(dt);
        game.Update(dt, dt);
    }
    // Runs frames until done() holds; false when the budget ran out.
    bool RunUntil(const std::function<bool()>& done, int frames = 3000)
    {
        // The condition is tested before each frame, so one that already holds costs no frame and
        // a run stops at the first frame that meets it. The default budget of 3000 frames is 48
        // seconds of game time.
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    // Through the level intro, with this field, to the aiming state with the
    // launcher ready. (An empty field would count as cleared.)
    void ToAiming(const std::vector<std::string>& rows)
    {
        // A failed ASSERT in a helper leaves the helper, not the calling test, which then carries
        // on with its own checks.
        ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_LEVEL_INTRO; }));
        // The field must be in place before the click, because the click lets the game go on to
        // aiming with whatever the grid then holds.
        SetField(rows);
        game.OnMouseUp(0, 0);
        ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_AIMING && Gun().IsReady(); }));
    }
    void SetField(const std::vector<std::string>& rows) { FillGrid(Grid(), &game, Field(rows), &game.color_list); }
    void Load(int colour, int kind = BONUS_PLAIN)
    {
        // Current and next get the same colour, so the shot stays predictable even if the launcher
        // moves its next bubble up. The special kind applies to the current bubble alone.
        Gun().SetCurrent(colour, kind);
        Gun().SetNext(colour, BONUS_PLAIN);
    }
    void ShootAt(int cell)
    {
        // Cells count row by row: cell 20 is 2 * 8 + 4, so row 2, column 4.
        const GVector2 c = Grid().CellCenter(cell);
        game.Shoot(c.x, c.y, true);
    }
    // A shot fired at cell, followed until the game aims again (or budget).
    void PlayShot(int cell)
    {
        ShootAt(cell);
        ASSERT_EQ(game.GameState, GGame::STATE_FLYING);
        // The result is not used. The run stops at the first state outside these three, which may
        // be ADD_LINES or LOST as well as AIMING, so callers check the state themselves.
        RunUntil([&] {
            const int g = game.GameState;
            return g != GGame::STATE_FLYING && g != GGame::STATE_RESOLVE && g != GGame::STATE_MISSED;
        });
    }
    int Sounds(int id) const { return presentation.shell.CountSound(id); }
    bool Shown(const std::string& text) const
    {
        const auto& b = presentation.scene.banners;
        return std::find(b.begin(), b.end(), text) != b.end();
    }

    // Declared before the game, so it is built first and destroyed last. It is never passed to the
    // game here, yet the game's output lands in its scene and shell.
    HeadlessPresentation presentation;
    // Init receives its address; the declaration order keeps it alive until the game is gone.
    GLevelConfig config;
    GGame game;
};

TEST_F(GGameStateMachineTest, LevelIntroWaitsForInputThenAims)
{
    Start();
    Frame();
    EXPECT_EQ(game.GameState, GGame::STATE_LEVEL_INTRO);
    EXPECT_EQ(presentation.scene.levelBanner, 0);
    EXPECT_EQ(Sounds(SOUND_LEVEL_INTRO), 1);
    // input_ack is 0 while the game waits for input, 1 once input has come and -1 when none is
    // asked for.
    EXPECT_EQ(game.input_ack, 0);
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    EXPECT_EQ(game.GameState, GGame::STATE_LEVEL_INTRO) << "no input, no demonstration: waits for ever";
    game.OnMouseUp(0, 0);
    EXPECT_EQ(game.input_ack, 1);
    Frame();
    EXPECT_EQ(game.GameState, GGame::STATE_AIMING);
    EXPECT_EQ(game.input_ack, -1);
    EXPECT_TRUE(Gun().IsReloading()) << "the aiming entry recharges the launcher";
    // A click while aiming acknowledges nothing.
    game.OnMouseUp(0, 0);
    game.OnKeyUp(' ', 0);
    EXPECT_EQ(game.input_ack, -1);
}

// The click arrives while the grid is still in GRID_BORN, when few or no bubbles may be in place.
// The level must not be taken for a cleared one, and all 3 * 8 = 24 bubbles must arrive. ToAiming
// is not used, as it would overwrite the field being built.
TEST_F(GGameStateMachineTest, AClickWhileTheLevelIsBuiltDoesNotClearIt)
{
    Start("", 3);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_LEVEL_INTRO; }));
    ASSERT_EQ(Grid().GetState(), GRID_BORN);
    game.OnMouseUp(0, 0);
    ASSERT_TRUE(RunUntil([&] { return Grid().GetState() != GRID_BORN; }));
    Frame();
    EXPECT_EQ(game.GameState, GGame::STATE_AIMING);
    EXPECT_EQ(Grid().CountBubbles(), 3 * W);
    EXPECT_EQ(Sounds(SOUND_LEVEL_CLEARED), 0);
}

TEST_F(GGameStateMachineTest, ShotThatBurstsAGroup)
{
    Start();
    ToAiming({"00.11.02"});
    Load(0);
    // Cell 2 joins the pair at columns 0 and 1 to make three. The 0 at column 6 does not touch
    // them and has to survive.
    ShootAt(2);
    EXPECT_EQ(game.GameState, GGame::STATE_FLYING);
    EXPECT_EQ(Sounds(SOUND_FIRE), 1);
    ASSERT_NE(game.FlyBubble, nullptr);
    EXPECT_TRUE(game.FlyBubble->Visual()->flying);
    // RunUntil stops on the very frame the shot lands, before the burst is over, so the handover
    // of the bubble to the grid can be checked.
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_RESOLVE; }));
    EXPECT_TRUE(game.is_shoot_resultative);
    EXPECT_EQ(game.FlyBubble, nullptr) << "the grid owns the placed shot";
    EXPECT_EQ(game.FlyBubblePos, -1);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_AIMING; }));
    EXPECT_EQ(GridText(Grid())[0], "...11.02");
    EXPECT_EQ(game.GetScore(), 4) << "1 + 1 + 2 for the three bursts";
    EXPECT_EQ(game.GetTryLeft()->GetTryLeft(), 3) << "a burst costs no try";
}

// Three misses take the tries from 3 to 0, and the fourth, with none left, brings in a row. The
// counts are 24 + 3 = 27 bubbles before that shot and 27 + 1 + 8 = 36 after it.
TEST_F(GGameStateMachineTest, MissesUseUpTheTriesThenPushRowsIn)
{
    Start();
    ToAiming({"11111111", "22222222", "00000000"});
    // Shots into row 3, far enough apart never to make a group.
    const struct {
        int colour, column;
    } shots[] = {{1, 0}, {2, 3}, {1, 7}};
    for (int i = 0; i < 3; ++i) {
        Load(shots[i].colour);
        // Row 2 is full of colour 0, so bubbles of colour 1 or 2 placed in row 3 find no partner
        // above them.
        PlayShot(3 * W + shots[i].column);
        ASSERT_EQ(game.GameState, GGame::STATE_AIMING) << i;
        EXPECT_FALSE(game.is_shoot_resultative);
        EXPECT_EQ(game.GetTryLeft()->GetTryLeft(), 2 - i);
    }
    const int before = Grid().CountBubbles();
    Load(2);
    ShootAt(3 * W + 5);
    // Missed hands over to AddLines in the same frame; then the row moves in.
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_ADD_LINES; }));
    EXPECT_FALSE(game.game_over);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_AIMING; }));
    EXPECT_EQ(Grid().CountBubbles(), before + 1 + W);
    EXPECT_EQ(game.GetTryLeft()->GetMaxTryLeft(), 2) << "each wrap shrinks the maximum";
    EXPECT_EQ(game.GetTryLeft()->GetTryLeft(), 2);
}

TEST_F(GGameStateMachineTest, LastColourGoneClearsTheLevelAndStartsTheNext)
{
    Start();
    ToAiming({"00......"});
    Load(0);
    PlayShot(2);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_LEVEL_END; }));
    EXPECT_TRUE(game.is_ok_game);
    EXPECT_EQ(Sounds(SOUND_LEVEL_CLEARED), 1);
    EXPECT_TRUE(Shown("Level geschafft!"));
    EXPECT_EQ(Sounds(SOUND_COLOUR_GONE), 0) << "no colour left: straight to the cleared level";
    // Clicks while the banner shows are not acknowledgements.
    game.OnMouseUp(0, 0);
    EXPECT_EQ(game.GameState, GGame::STATE_LEVEL_END);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_LEVEL_INTRO; }));
    EXPECT_FALSE(presentation.scene.messageShowing);
    EXPECT_EQ(game.LevelNumber, 1);
    EXPECT_EQ(presentation.scene.levelBanner, 1);
    // One intro sound for each of the two levels, counted since the start of the test.
    EXPECT_EQ(Sounds(SOUND_LEVEL_INTRO), 2);
    EXPECT_EQ(game.input_ack, 0);
}

// Colour 0 leaves with its last three bubbles and colour 1 stays. With one colour left the tries
// come from the first entry of try_left, which is 4, not from the third that applied with three
// colours.
TEST_F(GGameStateMachineTest, AVanishedColourIsAnnouncedAndPushesRowsIn)
{
    Start("@num_add_lines=[2 2 2]\n@try_left=[4 5 6]\n");
    ToAiming({"00.11..."});
    Load(0);
    PlayShot(2);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_ADD_LINES; }));
    EXPECT_EQ(Sounds(SOUND_COLOUR_GONE), 1);
    // The literal is split because a hex escape takes in each hex digit that follows it, and the b
    // would be read as one.
    EXPECT_TRUE(Shown("1 Farben \xf3" "brig!"));
    EXPECT_EQ(game.color_list, std::vector<int>{1});
    EXPECT_EQ(game.GetTryLeft()->GetOriginalMaxTryLeft(), 4);
    // A press while the colours-left message shows changes nothing.
    game.game_over = true;
    game.OnMouseDown(0, 0);
    EXPECT_TRUE(game.game_over);
    game.game_over = false;
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_AIMING; }));
    // The two remaining bubbles started in row 0, so two new rows above them move them to row 2.
    EXPECT_EQ(Grid().LowestRow(), 2) << "two rows pushed in";
}

TEST_F(GGameStateMachineTest, BubblesInTheBottomRowLoseTheGame)
{
    Start();
    ToAiming({"11111111"});
    // The shot misses; the field then reaches the bottom row.
    SetField(std::vector<std::string>(H, "1......."));
    Load(0);
    PlayShot(7);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_GAME_END; }));
    EXPECT_TRUE(game.game_over);
    EXPECT_FALSE(game.is_ok_game);
    EXPECT_TRUE(Shown("Leider verloren :-)"));
    EXPECT_EQ(Sounds(SOUND_LOST), 1);
    EXPECT_EQ(game.input_ack, 0);
    // 50 frames without input show that the state does not run on by itself.
    for (int i = 0; i < 50; ++i) {
        Frame();
    }
    EXPECT_EQ(game.i_state, GGame::RUN_PLAYING) << "GameEnd waits for a click";
    EXPECT_TRUE(presentation.shell.commands.empty());
    // The click is recorded here and acted on in the next frame, which ends the run but sends
    // nothing yet. The command goes out from the frame after that, once per frame, hence two
    // entries after two more frames.
    game.OnMouseUp(0, 0);
    Frame();
    EXPECT_EQ(game.i_state, GGame::RUN_FINISHED);
    EXPECT_TRUE(presentation.shell.commands.empty());
    Frame();
    Frame();
    EXPECT_EQ(presentation.shell.commands, (std::vector<int>{GIShell::CMD_GAME_OVER, GIShell::CMD_GAME_OVER}));
}

// Seven rows are filled and the shot sticks below them in row 7, so 10 - 8 = 2 rows are free for
// the three wanted. With try_left at 0 the first miss already asks for the new rows.
TEST_F(GGameStateMachineTest, RowsThatDoNotFitLoseTheGame)
{
    Start("@num_add_lines=[3 3 3]\n@try_left=[0 0 0]\n");
    std::vector<std::string> rows(H - 3, "11111111");
    rows[0] = "02111111";
    ToAiming(rows);
    Load(0);
    // The aim is cell 78, row 9 and column 6. It gives the direction only; the flight ends at the
    // field well above it.
    PlayShot(H * W - 2);
    // Two free rows, three wanted: none is pushed in and the grid stays idle,
    // so the miss ends in Lost within the frame.
    EXPECT_EQ(game.GameState, GGame::STATE_LOST);
    EXPECT_TRUE(game.game_over);
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_GAME_END; }));
}

TEST_F(GGameStateMachineTest, RefusedLandingEndsInLost)
{
    Start();
    ToAiming({"00......"});
    Load(0);
    ShootAt(5);
    ASSERT_EQ(game.GameState, GGame::STATE_FLYING);
    // The field is filled while the shot is in the air, so at the landing there is no free cell to
    // take it. Shooting first is needed, because the shot must start from a normal aiming state.
    SetField(std::vector<std::string>(H, "12012012"));
    ASSERT_TRUE(RunUntil([&] { return game.GameState != GGame::STATE_FLYING; }));
    EXPECT_EQ(game.GameState, GGame::STATE_LOST);
    EXPECT_TRUE(game.game_over);
    // The shot never got a cell, but FlyBubble still points to it until its own burst is over,
    // unlike a placed shot, which is handed to the grid at once.
    EXPECT_EQ(game.FlyBubblePos, -1);
    ASSERT_TRUE(RunUntil([&] { return game.FlyBubble == nullptr; })) << "the refused shot bursts and is deleted";
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_GAME_END; }));
}

// The first case changes nothing and proves the setup can fire; each later one alters a single
// condition or the aim. A refusal must leave no trace: no bubble, no state change, no sound and no
// moving body.
TEST_F(GGameStateMachineTest, ShootRefusals)
{
    struct Case {
        const char* what;
        std::function<void(GGame&)> prepare;
        bool byPlayer;
        // 0 a cell, 1 the shot's own place, 2 not a number, 3 the launcher's own point,
        // 4 below the launcher, 5 a hair above it
        int aim;
    };
    const Case cases[] = {
        {"accepted", [](GGame&) {}, true, 0},
        {"paused", [](GGame& g) { g.i_state = GGame::RUN_PAUSED; }, true, 0},
        {"finished", [](GGame& g) { g.i_state = GGame::RUN_FINISHED; }, true, 0},
        {"player in the demonstration", [](GGame& g) { g.i_state = GGame::RUN_DEMO; }, true, 0},
        {"grid building", [](GGame& g) { g.GetGrid()->SetState(GRID_BORN); }, true, 0},
        {"not aiming", [](GGame& g) { g.GameState = GGame::STATE_RESOLVE; }, true, 0},
        {"input pending", [](GGame& g) { g.input_ack = 0; }, true, 0},
        {"input received", [](GGame& g) { g.input_ack = 1; }, true, 0},
        {"no shot of that kind", [](GGame& g) { g.GetGun()->SetCurrent(0, BONUS_ROCK); }, true, 0},
        {"aim meets no wall", [](GGame&) {}, true, 1},
        {"aim not a number", [](GGame&) {}, true, 2},
        {"aim at the launcher", [](GGame&) {}, true, 3},
        {"aim below the launcher", [](GGame&) {}, true, 4},
        {"aim without a length", [](GGame&) {}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The presentation outlives the cases, so sounds of earlier ones would add to the
        // SOUND_FIRE count.
        presentation.shell.sounds.clear();
        Start();
        ToAiming({"01201201"});
        c.prepare(game);
        // The shot's model keeps floats: aiming at exactly its place gives no direction.
        const GVector2 launcher = Gun().GetPosition();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // y grows downwards, so adding 5 aims below the launcher. The launcher stands at y = 0.46
        // * 10 * 2 = 9.2, which a float cannot hold exactly, so aims 1 and 3 are two different
        // points.
        const GVector2 at = c.aim == 0   ? Grid().CellCenter(20)
                            : c.aim == 1 ? GVector2(float(launcher.x), float(launcher.y))
                            : c.aim == 2 ? GVector2(nan, nan)
                            : c.aim == 3 ? launcher
                            : c.aim == 4 ? launcher + GVector2(3, 5)
                                         : launcher - GVector2(0, 1e-9);
        game.Shoot(at.x, at.y, c.byPlayer);
        // Compares the text, as comparing the pointers would test addresses. The case name decides
        // the expectation, so renaming the first case would break the test.
        const bool accepted = std::string(c.what) == "accepted";
        EXPECT_EQ(game.FlyBubble != nullptr, accepted);
        EXPECT_EQ(game.GameState == GGame::STATE_FLYING, accepted);
        EXPECT_EQ(Sounds(SOUND_FIRE), accepted ? 1 : 0);
        EXPECT_EQ(game.GetPhysicalSpace()->GetMovingBubble() != nullptr, accepted);
        // Init does not expect a shot in flight: the next case starts from a level start.
        game.StartLevel(0);
    }
}

// The counterpart of the refused player shot above: in RUN_DEMO the same call is accepted when
// byPlayer is false.
TEST_F(GGameStateMachineTest, ComputerShotsInTheDemonstration)
{
    Start();
    ToAiming({"01201201"});
    game.i_state = GGame::RUN_DEMO;
    game.Shoot(0, -5, false);
    EXPECT_EQ(game.GameState, GGame::STATE_FLYING);
}

TEST_F(GGameStateMachineTest, ShotWhileReloadingCarriesTheReloadedBubble)
{
    Start();
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_LEVEL_INTRO; }));
    game.OnMouseUp(0, 0);
    // A single frame reaches aiming with the launcher still reloading. ToAiming would wait until
    // it is ready and miss this moment.
    Frame();
    ASSERT_EQ(game.GameState, GGame::STATE_AIMING);
    ASSERT_TRUE(Gun().IsReloading());
    // Read before the shot, because firing completes the reload at once and moves the next bubble
    // into the shot.
    const int next = Gun().GetNextColour();
    const int nextKind = Gun().GetNextKind();
    game.Shoot(0, -5, true);
    ASSERT_NE(game.FlyBubble, nullptr);
    EXPECT_TRUE(Gun().IsReady());
    EXPECT_EQ(game.FlyBubble->GetColor(), next);
    EXPECT_EQ(game.FlyBubble->GetBonusID(), nextKind);
}

// The score stands at the largest int when the shot is counted. One more would overflow, so the
// value has to stay where it is.
TEST_F(GGameStateMachineTest, SniperShotsCountAndSaturate)
{
    Start();
    game.NewGame(0, true);
    ToAiming({"01201201"});
    game.GetScoreCounter()->SetValue(std::numeric_limits<int>::max());
    game.Shoot(0, -5, true);
    EXPECT_EQ(game.GetScore(), std::numeric_limits<int>::max());
}

TEST_F(GGameStateMachineTest, HugeScoresSaturate)
{
    Start();
    SetField({"000....."});
    // One point of room is left, and a single burst multiplied by the largest int goes far past
    // it. The copy in the shell's options has to stop at the same limit.
    game.GetScoreCounter()->SetValue(std::numeric_limits<int>::max() - 1);
    game.multiply_score_coeff = std::numeric_limits<int>::max();
    // The group is burst directly, without a shot, so the state in which a shot's result is scored
    // is set by hand.
    game.GameState = GGame::STATE_RESOLVE;
    Grid().BurstCluster(0);
    RunUntil([&] { return Grid().GetState() == GRID_IDLE; }, 200);
    EXPECT_EQ(game.GetScore(), std::numeric_limits<int>::max());
    EXPECT_EQ(presentation.shell.options.iScore, std::numeric_limits<int>::max());
}

// The joker touches one 0 and one 1. Either group would reach two, one short of the three needed,
// so it stays in the grid, shown as W.
TEST_F(GGameStateMachineTest, JokerWithoutAGroupStaysWhite)
{
    Start();
    ToAiming({"0.1.2..."});
    Load(COLOUR_JOKER);
    PlayShot(1);
    EXPECT_EQ(game.GameState, GGame::STATE_AIMING);
    EXPECT_FALSE(game.is_shoot_resultative);
    EXPECT_EQ(GridText(Grid())[0], "0W1.2...");
    EXPECT_EQ(game.GetTryLeft()->GetTryLeft(), 2) << "counts as a miss";
    EXPECT_EQ(Sounds(SOUND_NO_BURST), 0);
}

TEST_F(GGameStateMachineTest, JokerTakesTheLastGroupInNeighbourOrder)
{
    Start();
    ToAiming({"00.11..."});
    Load(COLOUR_JOKER);
    PlayShot(2);
    EXPECT_TRUE(game.is_shoot_resultative);
    // Both neighbours' groups reach 3 with the joker; side +1 comes last.
    EXPECT_EQ(GridText(Grid())[0], "00......");
}

TEST_F(GGameStateMachineTest, PauseAndResume)
{
    Start();
    ToAiming({"01201201"});
    game.Pause();
    EXPECT_EQ(game.i_state, GGame::RUN_PAUSED);
    EXPECT_TRUE(presentation.scene.paused);
    EXPECT_TRUE(Shown("Pause..."));
    EXPECT_TRUE(presentation.shell.musicPaused);
    EXPECT_EQ(presentation.shell.frameInterval, GGame::PAUSED_FRAME_MS);
    EXPECT_TRUE(presentation.shell.idleSleeping);
    // Paused, even a finish-level bonus waits.
    game.ActivateFinishLevel();
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(game.GameState, GGame::STATE_AIMING);
    game.Shoot(0, -5, true);
    EXPECT_EQ(game.FlyBubble, nullptr);
    game.OnMouseUp(0, 0);
    EXPECT_EQ(game.i_state, GGame::RUN_PLAYING);
    EXPECT_FALSE(presentation.scene.paused);
    EXPECT_FALSE(presentation.shell.musicPaused);
    EXPECT_EQ(presentation.shell.frameInterval, GGame::PLAY_FRAME_MS);
    EXPECT_FALSE(presentation.shell.idleSleeping);
    Frame();
    EXPECT_EQ(game.GameState, GGame::STATE_LEVEL_CLEARED) << "the bonus clears the level once running";
    EXPECT_FALSE(game.finish_level_bonus_activated);
}

// Each pass enters aiming once without firing. One multiplier turn covers one entry, while five
// path turns keep the line on for six, phases 0 to 5.
TEST_F(GGameStateMachineTest, BonusTurnsCountAimingPhases)
{
    Start();
    ToAiming({"01201201"});
    game.SetMultiplyScore(2, 1);
    game.SetShowPath(5);
    std::vector<int> coefficients;
    std::vector<bool> lines;
    for (int phase = 0; phase < 8; ++phase) {
        game.SetState(GGame::STATE_AIMING);
        coefficients.push_back(game.multiply_score_coeff);
        lines.push_back(game.GetPath()->IsActive());
    }
    EXPECT_EQ(coefficients, (std::vector<int>{2, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(lines, (std::vector<bool>{true, true, true, true, true, true, false, false}));
}

TEST_F(GGameStateMachineTest, AnOpenScreenHoldsTheShot)
{
    Start();
    ToAiming({"01201201"});
    ShootAt(20);
    presentation.shell.screenOpen = true;
    // 500 frames are 8 seconds, and the same shot lands within the normal budget once the screen
    // is closed.
    for (int i = 0; i < 500; ++i) {
        Frame();
    }
    EXPECT_EQ(game.GameState, GGame::STATE_FLYING);
    presentation.shell.screenOpen = false;
    EXPECT_TRUE(RunUntil([&] { return game.GameState != GGame::STATE_FLYING; }));
}

// Pausing reacts to the release of its key and resuming to a press. Repeated Pause and Resume
// calls must still end at the play interval, so a second Pause may not store the paused interval
// as the one to return to.
TEST_F(GGameStateMachineTest, PauseKeyPausesAndOtherKeysResume)
{
    Start();
    ToAiming({"01201201"});
    game.OnKeyUp(GGame::PAUSE_KEY, 0);
    EXPECT_EQ(game.i_state, GGame::RUN_PAUSED);
    game.OnKeyDown('A', 0);
    EXPECT_EQ(game.i_state, GGame::RUN_PLAYING);
    game.Pause();
    game.Pause();
    game.Resume();
    game.Resume();
    EXPECT_EQ(game.i_state, GGame::RUN_PLAYING);
    EXPECT_EQ(presentation.shell.frameInterval, GGame::PLAY_FRAME_MS);
}

TEST_F(GGameStateMachineTest, LevelIntroOffersTheBonusInformation)
{
    Start("@bonus_info=\"ice\"\n");
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_LEVEL_INTRO; }));
    game.OnKeyDown(' ', 0);
    Frame();
    EXPECT_EQ(game.GameState, GGame::STATE_AIMING);
    EXPECT_EQ(presentation.shell.options.BonusInfoName, "ice");
    // The name goes into the options and one command tells the shell to show it; leaving the intro
    // does not wait for an answer.
    EXPECT_EQ(presentation.shell.commands, std::vector<int>{GIShell::CMD_BONUS_INFO});
}

TEST_F(GGameStateMachineTest, DemonstrationIntroWaitsAHundredSteps)
{
    Start();
    game.i_state = GGame::RUN_DEMO;
    presentation.shell.demoWait = 100;
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_LEVEL_INTRO; }));
    int steps = 0;
    // The limit of 1000 keeps a broken countdown from hanging the test. One frame counts as one
    // step, and demoWait reads 100 again afterwards, ready for another intro.
    while (game.GameState == GGame::STATE_LEVEL_INTRO && steps < 1000) {
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(presentation.shell.demoWait, 100);
    EXPECT_TRUE(presentation.shell.commands.empty()) << "no bonus information in the demonstration";
}

// No frame has run, so the game is still in STATE_START and a refused value must leave it there.
// Writing GameState directly goes round the check in SetState, so Step has to refuse the unknown
// state itself.
TEST_F(GGameStateMachineTest, StatesOutsideTheRangeAreNeverSet)
{
    Start();
    for (int s : {-1, 13, 1000}) {
        game.SetState(s);
        EXPECT_EQ(game.GameState, GGame::STATE_START) << s;
    }
    game.GameState = 77; // as a tampered save could leave it
    EXPECT_FALSE(game.Step());
}

} // namespace
