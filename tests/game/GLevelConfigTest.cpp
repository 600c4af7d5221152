/*
 * Checks how GLevelConfig reads, refuses and answers for level settings, from small texts up to
 * the generated level set. Most tests feed plain text to LoadFromText, pick a kind and level with
 * SetLevel, then ask the getters, which answer for that selection. Load is tested apart, on files
 * in a temporary folder. Refusals are checked one broken rule at a time against a text that
 * otherwise loads, and the last test builds each generated level in a real grid to see that it
 * settles.
 */
#include "GridFixture.h"

#include "core/OLog.h"
#include "game/GColourCode.h"
#include "game/GLevelConfig.h"
#include "game/GRandomInt.h"
#include "game/GRock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A usable file: both kinds, one level each, on a 6 x 5 field.
std::string UsableText(const std::string& extra = "")
{
    // The pitch has to stay on the first line, since other tests replace it by cutting the text at
    // the first newline. Extra lines go last, so each of them needs its full key.
    return "GridDistance=2.1\n"
           "mode0.num_levels=1\nmode0.FieldW=6\nmode0.FieldH=5\n"
           "mode1.num_levels=1\nmode1.FieldW=6\nmode1.FieldH=5\n"
           "mode0.level0.color_list=[0 1 2]\n" +
           extra;
}

// Joins the entries with single spaces and none at the ends, so 3 gives "1 1 1", ready for the
// brackets of a list. It serves for colour lists too, as 1 is a valid colour.
std::string MaskOf(int entries)
{
    std::string mask;
    for (int i = 0; i < entries; ++i) {
        mask += i ? " 1" : "1";
    }
    return mask;
}

class GLevelConfigTest : public ::testing::Test {
protected:
    HeadlessPresentation presentation;
    GLevelConfig config;
};

TEST_F(GLevelConfigTest, LevelsPastTheLastWrapIntoTheSecondHalf)
{
    struct Case {
        int requested, n, played;
    };
    // Requests past the end fit h + requested % h with h = n / 2 - 1. For 30 levels h is 14: 30
    // gives 14 + 2 = 16, 41 gives 14 + 13 = 27 and 42 starts over at 14, so levels 28 and 29 do
    // not come round again. With one or two levels h is not positive and level 0 is played; with
    // none the answer is -1. A negative request plays level 0.
    const Case cases[] = {
        {0, 30, 0},  {29, 30, 29}, {30, 30, 16}, {31, 30, 17}, {41, 30, 27}, {42, 30, 14}, {-3, 30, 0},
        {2, 2, 0},   {7, 2, 0},    {1, 1, 0},    {5, 1, 0},    {0, 0, -1},   {3, 0, -1},   {20, 20, 11},
        {25, 20, 16}, {26, 20, 17}, {27, 20, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GLevelConfig::PlayedLevel(c.requested, c.n), c.played) << c.requested << " of " << c.n;
    }
}

TEST_F(GLevelConfigTest, PerColourListsReadSafely)
{
    // The second argument counts from one: 2 picks the second entry, 5. A count past the end takes
    // the last entry, 0 takes the first, and an empty list gives 0.
    EXPECT_EQ(GLevelConfig::PerColour(std::vector<int>{}, 3), 0);
    EXPECT_EQ(GLevelConfig::PerColour(std::vector<int>{4, 5, 6}, 2), 5);
    EXPECT_EQ(GLevelConfig::PerColour(std::vector<int>{4, 5, 6}, 9), 6);
    EXPECT_EQ(GLevelConfig::PerColour(std::vector<int>{4, 5, 6}, 0), 4);
    EXPECT_DOUBLE_EQ(GLevelConfig::PerColour(std::vector<double>{0.5}, 4), 0.5);
}

TEST_F(GLevelConfigTest, GettersAnswerForTheSelectedLevelWithDefaults)
{
    ASSERT_TRUE(config.LoadFromText(UsableText("mode1.level0.bonus_info=\"info.yrn\"\n"
                                               "mode1.level0.speed_add_lines=[0.5 0.25]\n"
                                               "mode1.level0.bonus_coeff=17\n")));
    config.SetLevel(1, 0);
    EXPECT_EQ(config.GetPrefix(), "mode1.level0");
    EXPECT_EQ(config.GetNumLevels(), 1);
    EXPECT_EQ(config.GetFieldW(), 6);
    EXPECT_FLOAT_EQ(config.GetGridDistance(), 2.1f);
    EXPECT_EQ(config.GetBonusCoeff(), 17);
    EXPECT_EQ(config.GetBonusInfo(), "info.yrn");
    std::vector<double> speeds;
    config.GetSpeedAddLines(speeds);
    EXPECT_EQ(speeds, (std::vector<double>{0.5, 0.25}));
    std::vector<int> list{9, 9};
    config.GetColorList(list); // missing in this kind: emptied
    EXPECT_TRUE(list.empty());
    // None of these keys is in the text. Defaults are not always zero: the fish count falls back
    // to 3 and the scene parameter to 1000.
    EXPECT_EQ(config.GetTurtleCoeff(), 0);
    EXPECT_FLOAT_EQ(config.GetMaxAddSpeed(), 0.0f);
    EXPECT_EQ(config.GetNumFish(), 3);
    EXPECT_EQ(config.GetSceneParam(), 1000);
    config.SetLevel(0, 5); // no such level: every key takes its default
    EXPECT_EQ(config.GetLinesToAppear(), 0);
    EXPECT_EQ(config.GetBonusInfo(), "");
}

TEST_F(GLevelConfigTest, RocksAtTheirPositionsOrAtRandom)
{
    // Rock 1 has no y, which then counts as 0. Written positions are used as they stand, not
    // multiplied by the pitch.
    ASSERT_TRUE(config.LoadFromText(UsableText("mode0.level0.n_rocks=2\n"
                                               "mode0.level0.rock0.x=3\nmode0.level0.rock0.y=-4\n"
                                               "mode0.level0.rock1.x=-1\n"
                                               "mode1.level0.n_rocks=3\nmode1.level0.random_rocks=1\n")));
    std::vector<std::unique_ptr<GRock>> rocks;
    config.SetLevel(0, 0);
    config.CreateRocks(rocks);
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_EQ(rocks[0]->GetPosition(), GVector2(3, -4));
    EXPECT_EQ(rocks[1]->GetPosition(), GVector2(-1, 0));
    EXPECT_EQ(rocks[1]->GetColor(), COLOUR_BLACK);
    config.SetLevel(1, 0);
    // CreateRocks appends to the list: the two rocks of the first level stay in front, and the
    // three new ones make five. A caller who wants one level's rocks has to start with an empty
    // list.
    config.CreateRocks(rocks);
    ASSERT_EQ(rocks.size(), 5u);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_EQ(rocks[i]->GetPosition().x, 0.0); // a field 6 wide: hx = 0
        // The pitch is held as a float, so the division uses the float's value. Dividing by the
        // double 2.1 would be off by about 4.5e-8 per pitch, more than the tolerance allows.
        const double y = rocks[i]->GetPosition().y / double(2.1f);
        EXPECT_NEAR(y, std::round(y), 1e-9);
    }
}

TEST_F(GLevelConfigTest, UnusableFilesAreRefused)
{
    // Each text breaks one rule. The first six spoil the pitch, the second kind, the level count
    // or a field size; the next ones go past a limit by one or below zero. The mask has 31 entries
    // where the 6 x 5 field has 30 cells. The pitch cases keep everything after the first line of
    // the usable text, so the pitch alone can be the cause.
    const std::string cases[] = {
        "GridDistance=0\nmode0.num_levels=1\nmode0.FieldW=6\nmode0.FieldH=5\n"
        "mode1.num_levels=1\nmode1.FieldW=6\nmode1.FieldH=5\n",
        "GridDistance=2.1\nmode0.num_levels=1\nmode0.FieldW=6\nmode0.FieldH=5\n",
        "GridDistance=2.1\nmode0.num_levels=0\nmode0.FieldW=6\nmode0.FieldH=5\n"
        "mode1.num_levels=1\nmode1.FieldW=6\nmode1.FieldH=5\n",
        "GridDistance=2.1\nmode0.num_levels=1\nmode0.FieldW=0\nmode0.FieldH=5\n"
        "mode1.num_levels=1\nmode1.FieldW=6\nmode1.FieldH=5\n",
        "GridDistance=2.1\nmode0.num_levels=1\nmode0.FieldW=6\nmode0.FieldH=1\n"
        "mode1.num_levels=1\nmode1.FieldW=6\nmode1.FieldH=5\n",
        "GridDistance=2.1\nmode0.num_levels=1\nmode0.FieldW=6\nmode0.FieldH=5\n"
        "mode1.num_levels=1\nmode1.FieldW=65\nmode1.FieldH=5\n",
        UsableText("mode1.level0.n_rocks=31\n"),
        UsableText("mode0.level0.n_rocks=-1\n"),
        UsableText("mode1.level0.color_list=[0 6]\n"),
        UsableText("mode1.level0.color_list=[-1]\n"),
        UsableText("mode0.level0.level_mask=[" + MaskOf(31) + "]\n"),
        // More colours than a saved game carries: its save would restore another game.
        UsableText("mode1.level0.color_list=[" + MaskOf(GLevelConfig::MAX_COLOUR_LIST + 1) + "]\n"),
        "GridDistance=2.1\nmode0 = {\n",
        // A pitch the walls cannot hold: the shot would never arrive.
        "GridDistance=1e30\n" + UsableText().substr(UsableText().find('\n') + 1),
        "GridDistance=1000.5\n" + UsableText().substr(UsableText().find('\n') + 1),
        "GridDistance=inf\n" + UsableText().substr(UsableText().find('\n') + 1),
        // So small that every aim is too short to have a direction: no shot ever leaves.
        "GridDistance=1e-30\n" + UsableText().substr(UsableText().find('\n') + 1),
        "GridDistance=0.0009\n" + UsableText().substr(UsableText().find('\n') + 1),
    };
    for (const std::string& text : cases) {
        // A new config for each text, so no earlier load can influence the answer. A refusal must
        // also raise the log's error count, not just return false.
        GLevelConfig fresh;
        const int errors = g_Log.GetErrorCount();
        EXPECT_FALSE(fresh.LoadFromText(text)) << text;
        EXPECT_GT(g_Log.GetErrorCount(), errors);
    }
    // The values right at the limits must still load: 30 rocks, 30 mask entries, the longest
    // colour list, and pitches of 1000 and 0.001.
    EXPECT_TRUE(config.LoadFromText(UsableText("mode0.level0.n_rocks=30\nmode0.level0.level_mask=[" + MaskOf(30) + "]\n")));
    EXPECT_TRUE(config.LoadFromText(UsableText("mode1.level0.color_list=[" + MaskOf(GLevelConfig::MAX_COLOUR_LIST) + "]\n")));
    EXPECT_TRUE(config.LoadFromText("GridDistance=1000\n" + UsableText().substr(UsableText().find('\n') + 1)));
    EXPECT_TRUE(config.LoadFromText("GridDistance=0.001\n" + UsableText().substr(UsableText().find('\n') + 1)));
}

// Only the levels the file holds are checked, so a huge count loads at once; the
// count stays as written, since the wrap past the last level uses it.
TEST_F(GLevelConfigTest, HugeLevelCountsCheckOnlyTheLevelsTheFileHolds)
{
    const std::string huge = "GridDistance=2.1\n"
                             "mode0.num_levels=2147483647\nmode0.FieldW=6\nmode0.FieldH=5\n"
                             "mode1.num_levels=2000000000\nmode1.FieldW=6\nmode1.FieldH=5\n"
                             "mode0.level7.color_list=[4]\n";
    ASSERT_TRUE(config.LoadFromText(huge));
    config.SetLevel(0, 7);
    EXPECT_EQ(config.GetNumLevels(), 2147483647);
    std::vector<int> colours;
    config.GetColorList(colours);
    EXPECT_EQ(colours, std::vector<int>{4});
    // Level numbers start at 0, so this is the last level of the two thousand million.
    config.SetLevel(1, 1999999999);
    EXPECT_EQ(config.GetNumLevels(), 2000000000);
    config.GetColorList(colours);
    EXPECT_TRUE(colours.empty()) << "a level the file lacks plays with defaults";

    struct Case {
        const char* extra;
        bool loads;
    };
    // Level 2000000000 equals the count and so lies just past the end. The 14-digit number does
    // not fit a 32-bit int and must not be cut down to a level that is checked.
    const Case cases[] = {
        {"mode1.level1999999999.color_list=[9]\n", false}, // the last level is still checked
        {"mode0.level0.n_rocks=-1\n", false},
        {"mode1.level2000000000.color_list=[9]\n", true}, // never played
        {"mode1.level99999999999999.color_list=[9]\n", true},
        {"mode1.level07.color_list=[9]\n", true}, // no prefix SetLevel spells
        {"mode1.level-1.color_list=[9]\n", true},
        {"mode1.levelx.n_rocks=-1\n", true},
    };
    for (const Case& c : cases) {
        GLevelConfig fresh;
        EXPECT_EQ(fresh.LoadFromText(huge + c.extra), c.loads) << c.extra;
    }
}

// The random rocks draw through the rules' source, so a scripted one places them.
TEST_F(GLevelConfigTest, RandomRocksFollowTheScriptedSource)
{
    const std::string text = "GridDistance=2\n"
                             "mode0.num_levels=1\nmode0.FieldW=10\nmode0.FieldH=12\n"
                             "mode1.num_levels=1\nmode1.FieldW=6\nmode1.FieldH=5\n"
                             "mode0.level0.n_rocks=2\nmode0.level0.random_rocks=1\n";
    ASSERT_TRUE(config.LoadFromText(text));
    // hx = 2, hy = 3: draws 32767 and 0 give the corners (2, -4) and (-2, 2), in pitches.
    const int draws[] = {32767, 0, 0, 32767};
    size_t next = 0;
    // The remainder keeps surplus draws inside the array, so they show up as a wrong count below
    // rather than as a read past its end.
    GSetRandomSource([&] { return draws[next++ % 4]; });
    std::vector<std::unique_ptr<GRock>> rocks;
    config.SetLevel(0, 0);
    config.CreateRocks(rocks);
    // The source refers to local variables, so it is removed before they go out of scope. It also
    // has to happen before the ASSERT, which leaves the test at once when it fails.
    GSetRandomSource(nullptr);
    EXPECT_EQ(next, 4u);
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_EQ(rocks[0]->GetPosition(), GVector2(4, -8));
    EXPECT_EQ(rocks[1]->GetPosition(), GVector2(-4, 4));
}

TEST_F(GLevelConfigTest, TheFatalPathLogsShowsItsBoxAndAsksForTheExit)
{
    TempFolder folder;
    g_Log.Close(); // the log reopens in the test's folder
    // The last argument 0 keeps a value of CI that is already set.
    setenv("CI", "1", 0); // the box goes to the log and stderr, never on screen
    std::vector<int> exits;
    const int errors = g_Log.GetErrorCount();
    // The exit goes through a callback, so the test can record the code and carry on. The list
    // also shows that it is asked for exactly once.
    GLevelConfig::ReportLoadFailure([&](int code) { exits.push_back(code); });
    EXPECT_EQ(exits, std::vector<int>{255});
    EXPECT_EQ(g_Log.GetErrorCount(), errors + 2);
    // Closing the log completes the file before it is read back.
    g_Log.Close();
    const std::string log = folder.Read("Report.html");
    EXPECT_NE(log.find("Can not read data/bubbles.cfg"), std::string::npos) << log;
    EXPECT_NE(log.find("Can not open file bubbles.cfg!"), std::string::npos) << log;
    EXPECT_LT(log.find("Can not read data/bubbles.cfg"), log.find("Can not open file bubbles.cfg!"));
}

TEST_F(GLevelConfigTest, AMissingOrDamagedFileIsRefused)
{
    // Covers two different refusals: first there is no file at all, then there is one whose
    // content cannot be deciphered. Unlike LoadFromText, Load does not take plain text.
    TempFolder folder;
    EXPECT_FALSE(config.Load());
    folder.Write("DATA/bubbles.cfg", "not a cipher text");
    EXPECT_FALSE(config.Load());
}

// The generated level set: every level of both kinds loads and can be played.
TEST_F(GLevelConfigTest, TheGeneratedLevelSetIsPlayable)
{
    std::ifstream in(std::string(GLIMMER_RUN_DIR) + "/data/bubbles.cfg", std::ios::binary);
    ASSERT_TRUE(in) << "mkdata has not written the level set";
    std::stringstream bytes;
    bytes << in.rdbuf();
    TempFolder folder;
    // The bytes are copied unchanged, still enciphered, to the path Load reads, so this test
    // covers deciphering as well as parsing.
    folder.Write("DATA/bubbles.cfg", bytes.str());
    ASSERT_TRUE(config.Load());

    for (int mode = 0; mode < GLevelConfig::GAME_KIND_COUNT; ++mode) {
        config.SetLevel(mode, 0);
        const int n = config.GetNumLevels();
        EXPECT_GE(n, 15);
        const int w = config.GetFieldW(), h = config.GetFieldH();
        EXPECT_GE(w, 6);
        EXPECT_GE(h, 9);
        // Starts again for each kind, as the colour count has to rise within a kind, not across
        // both.
        int previousColours = 0;
        for (int level = 0; level < n; ++level) {
            config.SetLevel(mode, level);
            SCOPED_TRACE(config.GetPrefix());
            std::vector<int> colours, mask, list;
            config.GetColorList(colours);
            ASSERT_GE(colours.size(), 3u);
            ASSERT_LE(colours.size(), 6u);
            EXPECT_GE(int(colours.size()), previousColours) << "colours rise through the levels";
            previousColours = int(colours.size());
            config.GetLevelMask(mask);
            const int rows = config.GetLinesToAppear();
            // A level needs either a mask or starting rows. With a field 9 high, rows may be 1 to
            // 6, which leaves space under the bubbles.
            EXPECT_TRUE(!mask.empty() || (rows >= 1 && rows < h - 2)) << "something to shoot at, room below";
            // The first kind is limited by tries and added lines, the other by the speed at which
            // lines come. The lists hold six entries, enough for PerColour to find one for each
            // count up to the six colours allowed above.
            if (mode == 0) {
                config.GetTryLeft(list);
                ASSERT_EQ(list.size(), 6u);
                for (int tries : list) {
                    EXPECT_GE(tries, 1);
                    EXPECT_LE(tries, 9);
                }
                config.GetNumAddLines(list);
                ASSERT_EQ(list.size(), 6u);
                for (int add : list) {
                    EXPECT_GE(add, 1);
                    EXPECT_LT(add, h / 2);
                }
            } else {
                std::vector<double> speeds;
                config.GetSpeedAddLines(speeds);
                EXPECT_EQ(speeds.size(), 6u);
                EXPECT_GT(config.GetMinAddSpeed(), 0.0f);
                EXPECT_GT(config.GetMaxAddSpeed(), config.GetMinAddSpeed());
            }
            // These getters share one signature, so a loop over member pointers can check them
            // all. They reuse one list, which works because a getter replaces the old content.
            for (auto getter : {&GLevelConfig::GetBlackCoeffs, &GLevelConfig::GetWhiteCoeffs,
                                &GLevelConfig::GetRemoveLinesBonusCoeffs, &GLevelConfig::GetFinishLevelBonusCoeffs}) {
                (config.*getter)(list);
                EXPECT_EQ(list.size(), 6u);
            }
            // The field the level builds holds bubbles of its colours in the first rows.
            GGrid grid;
            RecordingGame game;
            game.SetLevelConfig(&config);
            grid.Create(&game, &colours, w, h, 9);
            grid.BuildLevel(rows);
            // The cap of 2000 steps is 32 seconds of game time; a field that never settles then
            // fails the state check instead of hanging the test.
            for (int step = 0; step < 2000 && grid.GetState() != GRID_IDLE; ++step) {
                grid.Update(16);
            }
            EXPECT_EQ(grid.GetState(), GRID_IDLE);
            // More bubbles than one row can hold, so at least two rows are occupied, while the
            // lowest one stays clear of the bottom two rows.
            EXPECT_GT(grid.CountBubbles(), w);
            EXPECT_LT(grid.LowestRow(), h - 2);
        }
    }
}

} // namespace
