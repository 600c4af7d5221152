/*
 * Checks the rules of the arcade game on a small field of 8 by 10: how fast the field sinks, where
 * a resolved shot leads, when the game is lost and how long the turtle lasts. The fixture loads a
 * config from text and starts level 0; the tests then set the game's fields by hand and take one
 * step, which avoids playing up to the situation.
 */
#include "GridFixture.h"

#include "game/GGameArcade.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "platform/PRandom.h"

#include <gtest/gtest.h>

namespace {

// The added speeds of the two levels share no value, so a result shows which list and which entry
// it came from.
std::string ArcadeConfig()
{
    return "GridDistance=2.0\nmode0.num_levels=1\nmode0.FieldW=8\nmode0.FieldH=10\n"
           "mode1.num_levels=2\nmode1.FieldW=8\nmode1.FieldH=10\n"
           "mode1.level0.color_list=[0 1 2]\nmode1.level0.speed_add_lines=[0.5 0.25 0.125]\n"
           "mode1.level0.min_add_speed=0.001\nmode1.level0.max_add_speed=0.002\nmode1.level0.lines_to_appear=3\n"
           "mode1.level1.color_list=[0 1]\nmode1.level1.speed_add_lines=[2 4 8]\n"
           "mode1.level1.min_add_speed=0.003\nmode1.level1.max_add_speed=0.004\n";
}

std::vector<std::string> Field(std::vector<std::string> rows)
{
    // Fills up with empty rows to the ten of FieldH; rows past the tenth would be cut off.
    rows.resize(10, std::string(8, '.'));
    return rows;
}

class GGameArcadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PSeedRandom(3);
        ASSERT_TRUE(config.LoadFromText(ArcadeConfig()));
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
    }
    // The grid distance is a global that the game's set-up changes, so it is put back for the
    // tests that follow.
    void TearDown() override { g_GridDistance = GRID_DISTANCE_AT_START; }
    GGrid& Grid() { return *game.GetGrid(); }

    HeadlessPresentation presentation;
    GLevelConfig config;
    GGameArcade game;
};

TEST_F(GGameArcadeTest, LevelSetsTheSinkingSpeedsPerColourCount)
{
    EXPECT_EQ(game.mode, 1);
    EXPECT_EQ(game.GetTryLeft(), nullptr);
    EXPECT_TRUE(Grid().is_arcade_mode);
    // Three colours: entry 2 of the list on both speeds.
    EXPECT_DOUBLE_EQ(Grid().min_speed, double(0.001f) + 0.125);
    // The config value passes through a float, so the expected number must too: double(0.001f) is
    // not 0.001, and EXPECT_DOUBLE_EQ would notice.
    EXPECT_DOUBLE_EQ(Grid().max_speed, double(0.002f) + 0.125);

    // Each vanished colour adds the entry for the colours left.
    FillGrid(Grid(), &game, Field({"0011...."}), &game.color_list);
    // Plays the loss of colour 2. Entering the state takes this list over and adds entry 1, for
    // two colours: 0.001 + 0.125 + 0.25, about 0.376.
    game.new_color_list = {0, 1};
    game.SetState(GGame::STATE_COLOUR_GONE);
    EXPECT_EQ(game.color_list, (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(Grid().min_speed, double(0.001f) + 0.125 + 0.25);
    EXPECT_DOUBLE_EQ(Grid().max_speed, double(0.002f) + 0.125 + 0.25);
    EXPECT_TRUE(Grid().is_arcade_mode);

    // A new level sets them anew from its own values.
    game.StartLevel(1);
    EXPECT_TRUE(Grid().is_arcade_mode);
    // Two colours pick entry 1 of [2 4 8], so about 4.003; nothing of level 0's sum may be left in
    // it.
    EXPECT_DOUBLE_EQ(Grid().min_speed, double(0.003f) + 4);
    EXPECT_EQ(presentation.shell.options.iMaxLevelArcade, 1);
    EXPECT_EQ(presentation.shell.options.iMaxLevelStrategy, 0);
}

TEST_F(GGameArcadeTest, AShotThatBurstsNothingCostsNothing)
{
    FillGrid(Grid(), &game, Field({"00112200"}), &game.color_list);
    // Set by hand so that a single Step shows which state follows.
    game.GameState = GGame::STATE_RESOLVE;
    game.is_shoot_resultative = false;
    game.Step();
    EXPECT_EQ(game.GameState, GGame::STATE_AIMING);

    // A shot that bursts goes to the colour's end, or the level's with the finish bonus.
    struct Case {
        bool colourRemoved, finish;
        int next;
    };
    // In the last case both flags are set, and the finish bonus wins over the vanished colour.
    for (const Case& c : {Case{false, false, GGame::STATE_AIMING}, Case{true, false, GGame::STATE_COLOUR_GONE},
                          Case{true, true, GGame::STATE_LEVEL_CLEARED}}) {
        FillGrid(Grid(), &game, Field({"00112200"}), &game.color_list);
        game.GameState = GGame::STATE_RESOLVE;
        game.is_shoot_resultative = true;
        game.is_color_removed = c.colourRemoved;
        game.finish_level_bonus_activated = c.finish;
        game.new_color_list = {0, 1, 2};
        game.Step();
        EXPECT_EQ(game.GameState, c.next) << c.colourRemoved << c.finish;
    }
}

TEST_F(GGameArcadeTest, FullFieldIsLostAtAnyAimingStep)
{
    std::vector<std::string> rows(10, "00112200");
    FillGrid(Grid(), &game, rows, &game.color_list);
    game.GameState = GGame::STATE_AIMING;
    game.Step();
    EXPECT_EQ(game.GameState, GGame::STATE_LOST);

    // With a free row left, aiming goes on.
    rows.back() = "........";
    FillGrid(Grid(), &game, rows, &game.color_list);
    // The first half ended in STATE_LOST, so the state has to be put back before the same game can
    // be asked again.
    game.GameState = GGame::STATE_AIMING;
    game.is_color_removed = false;
    game.Step();
    EXPECT_EQ(game.GameState, GGame::STATE_AIMING);
}

TEST_F(GGameArcadeTest, TurtleSlowsTheFieldForTwelveSeconds)
{
    game.ActivateTurtle(0);
    EXPECT_DOUBLE_EQ(game.turtle_time, 12000.0);
    EXPECT_GT(Grid().turtle_speed, 0.0);
    // Nearly run out, so a turtle that added its time would give 12100 and be told apart from one
    // that starts anew.
    game.turtle_time = 100;
    game.ActivateTurtle(0);
    EXPECT_DOUBLE_EQ(game.turtle_time, 12000.0) << "a second turtle starts anew";
    game.GameState = GGame::STATE_AIMING;
    FillGrid(Grid(), &game, Field({"00112200"}), &game.color_list);
    // 750 frames of 16 ms count exactly to 0.
    for (int i = 0; i < 751 && game.turtle_time > 0; ++i) {
        game.Update(16, 16);
    }
    EXPECT_LE(game.turtle_time, 0.0);
    EXPECT_EQ(Grid().turtle_speed, 0.0);
}

} // namespace
