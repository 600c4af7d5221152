/*
 * Checks the demonstration, in which the computer plays while the player's game waits in a file.
 * Some tests run whole frames until something happens, to see the game parked, brought back or
 * replaced and the computer's shot timed. Others lay out a field, ask ComputeAim for a target and
 * compare it with a group counted separately or with an angle worked out by hand. Random draws are
 * seeded, or replaced where their order decides the result.
 */
#include "GridFixture.h"

#include "core/OEncryptedFile.h"
#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "game/GPhysicalSpace.h"
#include "game/GRandomInt.h"
#include "game/GPath.h"
#include "game/GScoreCounter.h"
#include "game/headless/GHeadlessPathVisual.h"
#include "platform/PRandom.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>

namespace {

constexpr double PI = 3.14159265358979323846;

std::string DemoConfig()
{
    std::string text = "GridDistance=2.0\nmode0.num_levels=2\nmode0.FieldW=8\nmode0.FieldH=10\n"
                       "mode1.num_levels=1\nmode1.FieldW=8\nmode1.FieldH=10\n";
    // Both strategy levels get the same values, so the tests may move between them without other
    // rules coming into play.
    for (const char* level : {"mode0.level0.", "mode0.level1."}) {
        for (const char* key : {"color_list=[0 1 2]", "try_left=[3 3 3]", "num_add_lines=[1 1 1]", "lines_to_appear=3"}) {
            text += std::string(level) + key + "\n";
        }
    }
    return text;
}

class GGameDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PSeedRandom(11);
        ASSERT_TRUE(config.LoadFromText(DemoConfig()));
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
    }
    void TearDown() override
    {
        // A test may install a source that refers to one of its own locals, so it must not stay in
        // place once the test is over.
        GSetRandomSource(nullptr);
        g_GridDistance = GRID_DISTANCE_AT_START;
    }
    void Frame()
    {
        // The scene moves first and the game after it, with the same 16 ms, as one frame of play.
        presentation.scene.Update(16);
        game.Update(16, 16);
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 3000)
    {
        // The condition is asked before each frame and once more at the end, so it may hold
        // without any frame run and must have no side effects.
        for (int i = 0; i < frames && !done(); ++i) {
            Frame();
        }
        return done();
    }
    // Colour of the launcher's bubble and a field, for the aim search.
    void Aim(int colour, const std::vector<std::string>& rows)
    {
        FillGrid(*game.GetGrid(), &game, rows, &game.color_list);
        game.GetGun()->SetCurrent(colour, BONUS_PLAIN);
    }
    // The group the shot of the launcher would join when fired at aim.
    size_t GroupAt(const GVector2& aim)
    {
        std::unique_ptr<GBubble> shot = game.GetGun()->CreateShotBubble();
        // The physics gets a plain pointer while the bubble stays owned here; it is taken back
        // below before the shot moves on.
        game.GetPhysicalSpace()->SetMovingBubble(shot.get());
        const int cell = game.GetPhysicalSpace()->TraceShot(aim.x, aim.y, 1.0);
        game.GetPhysicalSpace()->TakeMovingBubble();
        EXPECT_GE(cell, 0);
        // EXPECT_GE does not leave the method, so this return keeps a negative cell from being
        // used as an index.
        if (cell < 0) {
            return 0;
        }
        // The shot is put into the field for the count, because the cluster is searched from its
        // cell; the result therefore includes the shot itself.
        game.GetGrid()->CellRef(cell) = std::move(shot);
        std::deque<int> group;
        game.GetGrid()->FindCluster(cell, group, false);
        // Taken out again, so the field is the same after the count.
        shot = std::move(game.GetGrid()->CellRef(cell));
        shot->RemoveFromScene();
        return group.size();
    }

    HeadlessPresentation presentation;
    TempFolder folder;
    GLevelConfig config;
    GGame game;
};

TEST_F(GGameDemoTest, ParksThePlayersGameAndBringsItBack)
{
    game.StartLevel(1);
    FillGrid(*game.GetGrid(), &game, {"0011.22.", ".1.2K0..", "..0.....", "........", "........", "........",
                                      "........", "........", "........", "........"}, &game.color_list);
    game.GetScoreCounter()->SetValue(77);
    // The option is kept apart from the counter, so both need the 77 for the later checks to tell
    // them apart.
    presentation.shell.options.iScore = 77;
    const std::vector<std::string> field = GridText(*game.GetGrid());

    game.StartDemo();
    EXPECT_EQ(game.i_state, GGame::RUN_DEMO);
    EXPECT_EQ(game.GetScore(), 0);
    std::string parked;
    // Proves that the player's game was written out when the demonstration began.
    EXPECT_TRUE(ReadDataFile(GGame::DEMO_SAVE_FILE, parked));
    // The computer plays; its points never reach the player's option.
    ASSERT_TRUE(RunUntil([&] { return game.GetScore() > 0; }, 20000));
    EXPECT_EQ(presentation.shell.options.iScore, 77);

    // Pausing ends the demonstration first.
    game.Pause();
    // Pause first brings back the parked game and then pauses that one, so level, score and field
    // are the player's.
    EXPECT_EQ(game.i_state, GGame::RUN_PAUSED);
    EXPECT_EQ(game.LevelNumber, 1);
    EXPECT_EQ(game.GetScore(), 77);
    EXPECT_EQ(presentation.shell.options.iScore, 77);
    EXPECT_EQ(GridText(*game.GetGrid()), field);

    // Stopping outside a demonstration keeps the game in play.
    game.Resume();
    // Changed after the return: if StopDemo loaded the parked game once more, the score would fall
    // back to 77.
    game.GetScoreCounter()->SetValue(78);
    game.StopDemo();
    EXPECT_EQ(game.GetScore(), 78);
}

TEST_F(GGameDemoTest, WithoutTheParkedGameANewGameStarts)
{
    game.StartLevel(1);
    game.GetScoreCounter()->SetValue(5);
    game.StartDemo();
    // Removes the parked game while the demonstration runs, so there is nothing to return to and
    // level 0 shows a new game, not the old level 1.
    ASSERT_EQ(std::remove(GGame::DEMO_SAVE_FILE), 0);
    game.StopDemo();
    EXPECT_EQ(game.i_state, GGame::RUN_PLAYING);
    EXPECT_EQ(game.LevelNumber, 0);
    EXPECT_EQ(game.GetScore(), 0);
}

TEST_F(GGameDemoTest, ComputerShootsOnTheTenthReadyAimingStep)
{
    game.StartDemo();
    ASSERT_TRUE(RunUntil([&] { return game.GameState == GGame::STATE_AIMING && game.GetGun()->IsReady(); }));
    // The wait ends as soon as the launcher is ready, before the count has begun.
    ASSERT_EQ(presentation.shell.demoStep, 0);
    // Runs one frame fewer than DEMO_SHOT_STEPS, none of which may shoot; the single frame after
    // the checks fires and sets the counter back to 0.
    for (int step = 1; step < GGame::DEMO_SHOT_STEPS; ++step) {
        Frame();
        ASSERT_EQ(game.FlyBubble, nullptr) << step;
    }
    EXPECT_EQ(presentation.shell.demoStep, GGame::DEMO_SHOT_STEPS);
    // The frozen line shows the computer's aim, the one it shoots.
    const auto* line = static_cast<const GHeadlessPathVisual*>(game.GetPath()->Visual());
    ASSERT_TRUE(line->frozen);
    EXPECT_EQ(GVector2(line->aimX, line->aimY), presentation.shell.demoAim);
    EXPECT_TRUE(line->active);
    Frame();
    EXPECT_EQ(game.GameState, GGame::STATE_FLYING);
    EXPECT_EQ(presentation.shell.demoStep, 0);
}

TEST_F(GGameDemoTest, AimSearchTakesTheLargestGroup)
{
    const std::vector<std::string> rows = {"11111111", "1111000.", "........", "........", "........",
                                           "........", "........", "........", "........", "........"};
    // The 1s form a far larger group, but the shot is a 0, so the best result is the three 0s plus
    // the shot.
    Aim(0, rows);
    const GVector2 aim = game.ComputeAim();
    EXPECT_EQ(GroupAt(aim), 4u) << "the three 0s and the shot";
    // The search leaves the field and the physics as they were.
    EXPECT_EQ(GridText(*game.GetGrid()), rows);
    EXPECT_EQ(game.GetPhysicalSpace()->GetMovingBubble(), nullptr);

    // Only the shot's own colour counts: a black shot finds no group at all.
    game.GetGun()->SetCurrent(COLOUR_BLACK, BONUS_PLAIN);
    // The zero vector is the answer when no direction gives a group.
    EXPECT_EQ(game.ComputeAim(), GVector2(0, 0));
}

TEST_F(GGameDemoTest, AmongEqualGroupsTheFirstShuffledAngleWins)
{
    // Every direction meets only the top wall: groups of one. Draws of 0 move
    // the last angle, 141 degrees, to the front.
    Aim(0, std::vector<std::string>(10, "........"));
    GSetRandomSource([] { return 0; });
    // With equal groups only the order counts: a later angle must be strictly better to replace
    // the first one.
    const GVector2 aim = game.ComputeAim();
    const GVector2 g = game.GetGun()->GetPosition();
    // The aim lies ten grid distances, 20 units, from the launcher. At 141 degrees the cosine is
    // about -0.777, so x is about 15.5 greater than the launcher's and y about 12.6 less.
    const double a = 141 * PI / 180, d = 2.0;
    EXPECT_NEAR(aim.x, g.x - 10 * d * std::cos(a), 1e-9);
    EXPECT_NEAR(aim.y, g.y - 10 * d * std::sin(a), 1e-9);
    // Draws of i move nothing: 36 degrees stays first.
    int i = 0;
    // The draws count up 1, 2, 3 and so on, one for each place in the shuffle.
    GSetRandomSource([&i] { return ++i; });
    const GVector2 first = game.ComputeAim();
    EXPECT_NEAR(first.x, g.x - 10 * d * std::cos(36 * PI / 180), 1e-9);
}

} // namespace
