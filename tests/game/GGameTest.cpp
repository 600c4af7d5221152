/*
 * Checks the rules of the game object one at a time: placement of the walls and displays, choice
 * of levels, drawing of bonuses and colours, scoring and the bonuses it keeps itself. Start loads
 * a small configuration and begins a game, after which the tests call single methods or update the
 * grid alone rather than play whole shots. Random choices are made repeatable by Draws, which
 * replaces the global random source. That source and the grid pitch are shared by the whole
 * process, so both are reset after each fixture test.
 */
#include "GridFixture.h"

#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GGridState.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "game/GRandomInt.h"
#include "game/GScoreCounter.h"
#include "game/GTryLeft.h"
#include "game/headless/GHeadlessGunVisual.h"
#include "game/headless/GHeadlessScoreVisual.h"
#include "game/headless/GHeadlessTryLeftVisual.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// One level per kind on an 8 x 10 field at the pitch 2.0, level keys with '@'.
std::string GameConfig(const std::string& levelKeys)
{
    std::string text = "GridDistance=2.0\n"
                       "mode0.num_levels=2\nmode0.FieldW=8\nmode0.FieldH=10\n"
                       "mode1.num_levels=1\nmode1.FieldW=8\nmode1.FieldH=10\n";
    std::string keys = levelKeys;
    // The search goes on from the same position, which ends because the inserted text holds no
    // '@'. Keys reach level 0 alone; level 1 has none of its own.
    for (size_t at = 0; (at = keys.find('@', at)) != std::string::npos;) {
        keys.replace(at, 1, "mode0.level0.");
    }
    return text + keys;
}

// Feeds the game a fixed list of random numbers for as long as the object lives, then 0 once the
// list is used up. The installed source points to this very object, so it must not be copied or
// moved while in use.
class Draws {
public:
    explicit Draws(std::deque<int> values)
        : draws(std::move(values))
    {
        GSetRandomSource([this] {
            const int v = draws.empty() ? 0 : draws.front();
            if (!draws.empty()) {
                draws.pop_front();
            }
            return v;
        });
    }
    // Takes the source out again, so that no later draw calls into a destroyed object.
    ~Draws() { GSetRandomSource(nullptr); }
    std::deque<int> draws;
};

// Holds a game with its presentation and configuration. It has no frame helper: a test that needs
// time to pass updates the grid directly.
class GGameTest : public ::testing::Test {
protected:
    void Start(const std::string& keys)
    {
        ASSERT_TRUE(config.LoadFromText(GameConfig(keys)));
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
    }
    void TearDown() override
    {
        GSetRandomSource(nullptr);
        g_GridDistance = GRID_DISTANCE_AT_START;
    }

    HeadlessPresentation presentation;
    GLevelConfig config;
    GGame game;
};

TEST_F(GGameTest, WallsAndPlacements)
{
    Start("@color_list=[0 1 2]\n@try_left=[2 3 4]\n");
    const double d = 2.0, w = 8, h = 10;
    EXPECT_FLOAT_EQ(g_GridDistance, 2.0f);
    struct Wall {
        GVector2 point, normal;
        int type;
    };
    // The normals point into the field. With d = 2, w = 8 and h = 10 the side walls stand at x =
    // -8.5 and 8.5, a quarter pitch beyond the cells, and the top and bottom at y = -10 and 10.
    // The top wall is the one of type 2.
    const Wall expected[] = {{{-w * d / 2 - d / 4, 0}, {1, 0}, 1},
                             {{0, -h * d / 2}, {0, 1}, 2},
                             {{w * d / 2 + d / 4, 0}, {-1, 0}, 1},
                             {{0, h * d / 2}, {0, -1}, 1}};
    for (int i = 0; i < GGame::WALL_COUNT; ++i) {
        EXPECT_EQ(game.GetWall(i).point, expected[i].point) << i;
        EXPECT_EQ(game.GetWall(i).normal, expected[i].normal) << i;
        EXPECT_EQ(game.GetWall(i).type, expected[i].type) << i;
    }
    // The level start moves the launcher from its initial place to the level's.
    EXPECT_EQ(game.GetGun()->GetPosition(), GVector2(-d / 4, 0.46 * h * d));
    // The cast is not checked at run time; it holds because the headless presentation supplies
    // these visuals.
    auto* tries = static_cast<GHeadlessTryLeftVisual*>(game.GetTryLeft()->Visual());
    EXPECT_EQ(GVector2(tries->x, tries->y), GVector2(-0.44 * w * d, 0.385 * h * d));
    EXPECT_EQ(game.GetTryLeft()->GetTryLeft(), 4) << "entry n - 1 of try_left";
    EXPECT_EQ(static_cast<GHeadlessScoreVisual*>(game.GetScoreCounter()->Visual())->at, GVector2(10, 58));
    EXPECT_EQ(presentation.scene.game, &game);
    EXPECT_EQ(presentation.scene.fieldW, 8);
    EXPECT_EQ(presentation.scene.fishCount, 3);
    EXPECT_EQ(game.GetGrid()->GetWidth(), 8);
    EXPECT_EQ(game.color_list, (std::vector<int>{0, 1, 2}));
}

TEST_F(GGameTest, LevelsPastTheLastPlayAConfiguredLevelButCountOn)
{
    Start("@color_list=[0 1 2]\n");
    presentation.shell.options.iMaxLevelStrategy = 0;
    game.StartLevel(1);
    EXPECT_EQ(presentation.shell.options.iLevel, 1);
    // With two levels every request past the last plays level 0.
    game.StartLevel(5);
    EXPECT_EQ(game.LevelNumber, 5);
    EXPECT_EQ(presentation.shell.options.iLevel, 0);
    // The record follows the configured level that was played: request 5 neither raises it to 5
    // nor lowers it to 0.
    EXPECT_EQ(presentation.shell.options.iMaxLevelStrategy, 1);
}

// With three colours the third remove-line weight, 10, applies. The weights 10, 5 and 5 split the
// draw into 0 to 9, 10 to 14 and 15 to 19, and 20 lies past them all. The cases test the edges of
// these ranges.
TEST_F(GGameTest, ChooseBonusIdByWeights)
{
    Start("@color_list=[0 1 2]\n@bonus_coeff=1001\n@remove_lines_bonus_coeffs=[9 9 10]\n"
          "@double_score_bonus_coeff=5\n@superman_coeff=5\n");
    struct Case {
        int r, kind;
    };
    for (const Case& c : {Case{0, BONUS_REMOVE_LINE}, Case{9, BONUS_REMOVE_LINE}, Case{10, BONUS_MULTIPLY_SCORE},
                          Case{15, BONUS_SUPERMAN}, Case{19, BONUS_SUPERMAN}, Case{20, BONUS_PLAIN}}) {
        // The first number passes the bonus chance, the second picks the kind.
        Draws draws({0, c.r});
        EXPECT_EQ(game.ChooseBonusID(), c.kind) << "r " << c.r;
    }
    // In the sniper variant the multiply-score weight is -1: never drawn; alone it draws nothing.
    game.is_sniper_mode = true;
    game.StartLevel(0);
    EXPECT_EQ(game.DoubleScoreBonusCoeff, -1);
    // The other weights are emptied after the level start, leaving the -1 as the sole weight, so
    // even a draw of 0 must not select it.
    game.remove_lines_bonus_coeffs.clear();
    game.superman_coeff = 0;
    Draws draws({0, 0});
    EXPECT_EQ(game.ChooseBonusID(), BONUS_PLAIN);
}

// A draw of 0 is the lowest there is, and with a chance of 0 it must still fail, although the
// remove-line weight is set.
TEST_F(GGameTest, NoBonusChanceMeansPlain)
{
    Start("@color_list=[0 1 2]\n@bonus_coeff=0\n@remove_lines_bonus_coeffs=[10]\n");
    Draws draws({0});
    EXPECT_EQ(game.ChooseBonusID(), BONUS_PLAIN);
}

// For plain bubbles the first draw decides on a special colour: 600 is not below 500, 0 is. With
// three colours the third weights apply, b = 2 for black. The second draw then picks from a list
// by remainder, or between black and joker. Bonus kinds skip the first draw.
TEST_F(GGameTest, ChooseColour)
{
    Start("@color_list=[3 4 5]\n@black_white_coeff=500\n@black_coeffs=[1 1 2]\n@white_coeffs=[1 1 3]\n");
    struct Case {
        int kind;
        std::vector<int> list;
        std::deque<int> draws;
        int colour;
    };
    const Case cases[] = {
        {BONUS_SUPERMAN, {}, {}, COLOUR_JOKER},
        {BONUS_PLAIN, {}, {600, 4}, 4},            // not special: color_list[4 mod 3]
        {BONUS_PLAIN, {1, 2}, {600, 3}, 2},        // the given list
        {BONUS_PLAIN, {}, {0, 2}, COLOUR_BLACK},   // special, 2 not above b = 2
        {BONUS_PLAIN, {}, {0, 3}, COLOUR_JOKER},   // special, 3 above b
        {BONUS_REMOVE_LINE, {}, {5}, 5},           // bonus kinds take a colour in play
    };
    for (const Case& c : cases) {
        Draws draws(c.draws);
        // An empty list counts as none given, and the choice falls back to color_list.
        EXPECT_EQ(game.ChooseColour(c.kind, &c.list), c.colour) << c.kind;
    }
    // With both lists empty there is no entry to take a remainder over, and the joker is returned.
    game.color_list.clear();
    Draws draws({0, 0});
    const std::vector<int> empty;
    EXPECT_EQ(game.ChooseColour(BONUS_PLAIN, &empty), COLOUR_JOKER);
}

// Burst bubbles and those that fall afterwards both score. Three bursts give 1 + 1 + 2 = 4; the
// four 1s below lose their hold and add 13, making 17. The multiplier does not simply double the
// total: 17 becomes 37, not 34.
TEST_F(GGameTest, ScoringOfBurstsAndDrops)
{
    struct Case {
        std::vector<std::string> rows;
        int multiplier;
        bool sniper;
        int expected;
    };
    const Case cases[] = {
        {{"0003....", "........"}, 1, false, 4},
        {{"00003...", "........"}, 1, false, 6},
        {{"00000000", "000....."}, 1, false, 29},
        {{"00000000", "00000000", "0......."}, 1, false, 62},
        {{"000.....", "1111...."}, 1, false, 17},
        {{"000.....", "1111...."}, 2, false, 37},
        {{"000.....", "1111...."}, 1, true, 0},
    };
    Start("@color_list=[0 1 2 3]\n");
    for (const Case& c : cases) {
        std::vector<std::string> rows = c.rows;
        rows.resize(10, "........");
        FillGrid(*game.GetGrid(), &game, rows, &game.color_list);
        game.GetScoreCounter()->SetValue(0);
        game.is_sniper_mode = c.sniper;
        game.multiply_score_coeff = c.multiplier;
        game.GameState = GGame::STATE_RESOLVE;
        // The -1 is a marker: in the sniper variant the stored score must not be written, so it
        // has to survive.
        presentation.shell.options.iScore = -1;
        game.GetGrid()->BurstCluster(0);
        for (int frame = 0; frame < 100 && game.GetGrid()->GetState() != GRID_IDLE; ++frame) {
            // Updating the grid alone keeps the state machine from leaving STATE_RESOLVE in the
            // middle of the count.
            game.GetGrid()->Update(16);
        }
        EXPECT_EQ(game.GetScore(), c.expected) << c.rows[0] << " x" << c.multiplier;
        EXPECT_EQ(presentation.shell.options.iScore, c.sniper ? -1 : c.expected);
    }
}

// The same field gives 17 while a shot is resolved. In STATE_ADD_LINES the three bursts still give
// their 4, and the four falling bubbles give nothing.
TEST_F(GGameTest, DropsScoreOnlyWhileTheShotIsResolved)
{
    Start("@color_list=[0 1]\n");
    std::vector<std::string> rows = {"000.....", "1111...."};
    rows.resize(10, "........");
    FillGrid(*game.GetGrid(), &game, rows, &game.color_list);
    game.GetScoreCounter()->SetValue(0);
    game.GameState = GGame::STATE_ADD_LINES;
    game.GetGrid()->BurstCluster(0);
    for (int frame = 0; frame < 100 && game.GetGrid()->GetState() != GRID_IDLE; ++frame) {
        game.GetGrid()->Update(16);
    }
    EXPECT_EQ(game.GetScore(), 4);
}

TEST_F(GGameTest, AColourThatVanishesDuringABurstLeavesTheLauncher)
{
    Start("@color_list=[0 1]\n");
    std::vector<std::string> rows = {"0001....", "1111...."};
    rows.resize(10, "........");
    FillGrid(*game.GetGrid(), &game, rows, &game.color_list);
    game.GetGun()->SetCurrent(0, 0);
    game.GetGun()->SetNext(0, 0);
    game.GetGrid()->BurstCluster(0);
    // Two pairs, one for each bubble in the launcher: 1000 rules out a special colour and 0 takes
    // the first colour left, which is 1.
    Draws draws({1000, 0, 1000, 0});
    game.GetGrid()->Update(16);
    EXPECT_TRUE(game.is_color_removed);
    EXPECT_EQ(game.GetGun()->GetNextColour(), 1);
    EXPECT_EQ(game.GetGun()->GetCurrentColour(), 1);
}

TEST_F(GGameTest, GameSideBonuses)
{
    Start("@color_list=[0 1]\n@try_left=[5 5]\n");
    game.SetMultiplyScore(2, 1);
    EXPECT_EQ(game.multiply_score_coeff, 2);
    EXPECT_EQ(game.multiply_score_turns, 1);
    game.SetShowPath(5);
    EXPECT_EQ(game.show_path_bonus_turns, 5);
    game.ActivateFinishLevel();
    EXPECT_TRUE(game.finish_level_bonus_activated);
    // Two used tries leave 3 of 5, so the turtle visibly refills them to the maximum.
    game.GetTryLeft()->UseTry();
    game.GetTryLeft()->UseTry();
    game.ActivateTurtle(0);
    EXPECT_EQ(game.GetTryLeft()->GetTryLeft(), 5);
    EXPECT_DOUBLE_EQ(game.turtle_time, 1.0);
}

} // namespace

// Level values far outside what a level needs are taken as they stand and still
// play: rows clamp to the field, weight sums are taken wide (clean under UBSan).
TEST(GGameExtremeLevelValues, PlayWithoutOverflow)
{
    // The two ends of the int range, each with a fresh presentation, configuration and game, since
    // this test has no fixture.
    for (const char* value : {"2147483647", "-2147483648"}) {
        SCOPED_TRACE(value);
        const std::string v = value;
        std::string keys;
        for (const char* key : {"lines_to_appear", "double_score_bonus_coeff", "show_path_bonus_coeff",
                                "timer_bomb_coeff", "destroy_color_bonus_coeff", "explode_bombs_bonus_coeff",
                                "turtle_coeff", "repaint_coeff", "superman_coeff", "num_quick_add"}) {
            keys += std::string("@") + key + "=" + v + "\n";
        }
        for (const char* key : {"black_coeffs", "white_coeffs", "remove_lines_bonus_coeffs",
                                "finish_level_bonus_coeffs", "try_left", "num_add_lines"}) {
            keys += std::string("@") + key + "=[" + v + "]\n";
        }
        // The chances are set high so that the huge weights really are added up and drawn from.
        keys += "@color_list=[0 1 2]\n@bonus_coeff=1001\n@black_white_coeff=1001\n";
        HeadlessPresentation presentation;
        GLevelConfig config;
        ASSERT_TRUE(config.LoadFromText(GameConfig(keys)));
        GGame game;
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
        bool built = false;
        for (int frame = 0; frame < 3000; ++frame) {
            presentation.scene.Update(16);
            game.Update(16, 16);
            // Answers whenever the game waits for input, so play gets past the intro without help.
            if (game.input_ack == 0) {
                game.OnMouseUp(0, 0);
            }
            // Checked once, at the first idle aiming frame and before the shot below can change
            // the count. The largest value fills the 10 rows, 80 bubbles; the negative one gives
            // an empty field.
            if (!built && game.GameState == GGame::STATE_AIMING && game.GetGrid()->GetState() == GRID_IDLE) {
                built = true;
                const int rows = v[0] == '-' ? 0 : game.GetGrid()->GetHeight();
                EXPECT_EQ(game.GetGrid()->CountBubbles(), rows * game.GetGrid()->GetWidth());
            }
            if (game.CanShoot(true)) {
                const GVector2 aim = game.ComputeAim();
                game.Shoot(aim.x, aim.y, true);
            }
        }
        EXPECT_TRUE(built);
        // No TearDown runs here, so the pitch is put back by hand for the tests that follow.
        g_GridDistance = GRID_DISTANCE_AT_START;
    }
}
