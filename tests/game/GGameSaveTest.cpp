/*
 * Checks that a saved game comes back whole, and that a save which cannot be used leads to a new
 * game at level 0. Good saves are tested by saving again and comparing the text, and by playing
 * the restored and the unsaved game on with equal input. For bad saves the tests take a good text,
 * spoil one key, write it back through the same encrypted form and load it. Every load goes into a
 * game that was set up beforehand, for loading needs its config.
 */
#include "GridFixture.h"

#include "core/OEncryptedFile.h"
#include "core/OKeyValueStore.h"
#include "game/GBubble.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "game/GPBubble.h"
#include "game/GPhysicalSpace.h"
#include "game/GRandomInt.h"
#include "game/GScoreCounter.h"
#include "game/GTryLeft.h"
#include "core/OLog.h"
#include "platform/PFile.h"
#include "platform/PRandom.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 30 strategy levels and one arcade level, both on an 8 x 10 field at the pitch 2.0;
// level 0 builds 4 rows unless level0 says otherwise.
std::string SaveConfig(const std::string& level0 = "")
{
    // The default for lines_to_appear is added only when level0 does not name the key, so that it
    // never stands in the text twice. Level 27 alone has four colours, by which a test knows it
    // again.
    return std::string("GridDistance=2.0\n")
           + "mode0.num_levels=30\nmode0.FieldW=8\nmode0.FieldH=10\n"
           "mode1.num_levels=1\nmode1.FieldW=8\nmode1.FieldH=10\n"
           "mode0.level0.color_list=[0 1 2]\nmode0.level0.try_left=[3 4 5]\n"
           "mode0.level0.num_add_lines=[1 1 1]\n"
           "mode0.level27.color_list=[0 1 2 3]\nmode0.level27.try_left=[3 4 5]\n" +
           (level0.find("lines_to_appear") == std::string::npos ? "mode0.level0.lines_to_appear=4\n" : "") + level0;
}

// A failed read marks the test as failed but still returns, with whatever text was read.
std::string ReadSave(const char* name)
{
    std::string text;
    EXPECT_TRUE(ReadDataFile(name, text));
    return text;
}

// The saved text with one key replaced (or removed when value is null), as flat lines.
std::string Edited(const std::string& text, const std::string& key, const char* value)
{
    // Reading the text into a store and writing it out flat means one key can be changed by its
    // full name, wherever it stood in the save.
    OKeyValueStore store;
    store.LoadFromText(text.c_str());
    std::map<std::string, std::string> entries;
    for (const auto& [k, e] : store.GetEntries()) {
        entries[k] = e.value;
    }
    if (value) {
        // Also adds the key when the text did not have it.
        entries[key] = value;
    } else {
        entries.erase(key);
    }
    std::string out;
    for (const auto& [k, v] : entries) {
        out += k + "=" + v + "\n";
    }
    return out;
}

class GGameSaveTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpWith(""); }
    // Kept apart from SetUp so that a test can set the same game up again with other level values.
    void SetUpWith(const std::string& level0)
    {
        PSeedRandom(7);
        ASSERT_TRUE(config.LoadFromText(SaveConfig(level0)));
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
    }
    // The global grid distance would otherwise carry over into the next test.
    void TearDown() override { g_GridDistance = GRID_DISTANCE_AT_START; }

    // A game in play: a field, a score, a bonus running and a shot in flight.
    void PlayALittle(GGame& g)
    {
        FillGrid(*g.GetGrid(), &g,
                 {"0011.22.", ".1W2K0..", "..M.R...", ".....0..", "........", "........", "........", "........",
                  "........", "........"}, &g.color_list);
        g.GetScoreCounter()->SetValue(321);
        g.SetMultiplyScore(2, 3);
        g.is_color_removed = true;
        g.turtle_time = 0.5;
        g.new_color_list = {0, 2};
        std::unique_ptr<GBubble> shot = g.GetGun()->CreateShotBubble();
        ASSERT_TRUE(shot);
        // The game takes ownership first; the physics is then lent a plain pointer to the same
        // bubble, as in a real shot.
        g.FlyBubble = std::move(shot);
        g.GetPhysicalSpace()->SetMovingBubble(g.FlyBubble.get());
        // Traces the way towards (4, -20) and keeps the landing cell, which is saved with the
        // flight and must not be negative.
        g.FlyBubblePos = g.GetPhysicalSpace()->TraceShot(4.0, -20.0, 1.0);
        ASSERT_GE(g.FlyBubblePos, 0);
        // Two updates carry the shot away from the launcher, so a load that merely put it back at
        // the start would be noticed.
        g.GetPhysicalSpace()->Update(16);
        g.GetPhysicalSpace()->Update(16);
        // Set last and by hand, to agree with the shot that is now under way.
        g.GameState = GGame::STATE_FLYING;
    }

    HeadlessPresentation presentation;
    TempFolder folder;
    GLevelConfig config;
    GGame game;
};

TEST_F(GGameSaveTest, RestoredGameSavesTheSameText)
{
    PlayALittle(game);
    ASSERT_TRUE(game.SaveToFile("game.sav"));
    const std::string saved = ReadSave("game.sav");

    // A second game, so that nothing left in the first one can hide a value that was not restored.
    GGame other;
    ASSERT_TRUE(other.Init(&config));
    other.NewGame(0, false);
    ASSERT_TRUE(other.LoadFromFile("game.sav"));
    EXPECT_EQ(GridText(*other.GetGrid()), GridText(*game.GetGrid()));
    EXPECT_EQ(other.GetScore(), 321);
    EXPECT_EQ(other.GameState, GGame::STATE_FLYING);
    EXPECT_EQ(other.input_ack, 1);
    EXPECT_EQ(other.new_color_list, (std::vector<int>{0, 2}));
    // The flight goes on from the saved place in the saved direction.
    ASSERT_TRUE(other.FlyBubble);
    EXPECT_EQ(other.GetPhysicalSpace()->GetMovingBubble(), other.FlyBubble.get());
    // The save keeps the place as a float, so the original is narrowed before the two are
    // compared.
    EXPECT_EQ(other.FlyBubble->GetPosition().x, float(game.FlyBubble->GetPosition().x));
    const OVector3 v0 = game.FlyBubble->Model()->velocity, v1 = other.FlyBubble->Model()->velocity;
    // The velocity is built again from the saved direction, so it may differ by rounding and gets
    // a tolerance.
    EXPECT_NEAR(v1.x, v0.x, 1e-6);
    EXPECT_NEAR(v1.y, v0.y, 1e-6);
    EXPECT_EQ(other.GetPhysicalSpace()->GetLandingCell(), game.GetPhysicalSpace()->GetLandingCell());

    ASSERT_TRUE(other.SaveToFile("tmp.sav"));
    // The widest check: a saved value that the load dropped or changed would show up as a
    // difference in the text.
    EXPECT_EQ(ReadSave("tmp.sav"), saved);
}

// One frame of a scripted player: clicks answered, a shot every fifth frame it can aim.
std::string PlayFrame(HeadlessPresentation& p, GGame& g, int frame)
{
    p.scene.Update(16);
    g.Update(16, 16);
    // With input_ack at 0 the game waits for a click; unanswered, it would stand still and the
    // comparison would prove little.
    if (g.input_ack == 0) {
        g.OnMouseUp(0, 0);
    }
    if (g.GameState == GGame::STATE_AIMING && g.GetGun()->IsReady() && frame % 5 == 0) {
        // The aim follows from the frame number alone, from -5 to 5: frame 15 gives 15 % 11 - 5 =
        // -1. Two games compared with each other must thus be given the same numbers.
        g.Shoot(double(frame % 11) - 5.0, -20.0, true);
    }
    // Puts state, score, level, landing cell and the whole field on one line, so one comparison
    // finds the first frame that differs.
    std::string line = std::to_string(g.GameState) + " " + std::to_string(g.GetScore()) + " " +
                       std::to_string(g.LevelNumber) + " " + std::to_string(g.FlyBubblePos);
    for (const std::string& row : GridText(*g.GetGrid())) {
        line += " " + row;
    }
    return line;
}

TEST_F(GGameSaveTest, RestoredGamePlaysOnAsTheUnsavedOne)
{
    struct Case {
        int wanted;
        int firstFrame;
        const char* level0; // level values the file may hold, beyond what the game itself sets
    };
    // Two cases save in the midst of play, at rest and with a shot in flight. The third saves at
    // the first chance, with 12 lines asked of a field of 10 rows. The last two start from
    // negative bonus values.
    const Case cases[] = {
        {GGame::STATE_AIMING, 400, ""},
        {GGame::STATE_FLYING, 400, ""},
        {GGame::STATE_AIMING, 0, "mode0.level0.lines_to_appear=12\n"},
        {GGame::STATE_AIMING, 400, "mode0.level0.show_path_bonus_coeff=-3\n"},
        {GGame::STATE_AIMING, 400, "mode0.level0.double_score_bonus_coeff=-2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level0);
        SetUpWith(c.level0);
        const int wanted = c.wanted;
        int frame = 0;
        // The launcher's reload is not saved: a restored launcher is ready.
        while (frame < c.firstFrame || game.GameState != wanted || !game.GetGun()->IsReady()) {
            PlayFrame(presentation, game, frame++);
            // Ends the wait if the wanted state never comes.
            ASSERT_LT(frame, 5000);
        }
        ASSERT_TRUE(game.SaveToFile("game.sav"));
        // Seeded after saving, so that both runs begin with the same draws.
        PSeedRandom(99);
        std::vector<std::string> unsaved;
        for (int i = 0; i < 600; ++i) {
            unsaved.push_back(PlayFrame(presentation, game, frame + i));
        }
        // Guards against a game that stands still, for which 600 equal frames would mean nothing.
        ASSERT_NE(unsaved.front(), unsaved.back()) << "the game went on";

        GGame restored;
        ASSERT_TRUE(restored.Init(&config));
        restored.NewGame(0, false);
        ASSERT_TRUE(restored.LoadFromFile("game.sav"));
        // Must come after the load: setting up the second game may draw numbers too, and the two
        // runs would then drift apart.
        PSeedRandom(99);
        for (int i = 0; i < 600; ++i) {
            ASSERT_EQ(PlayFrame(presentation, restored, frame + i), unsaved[size_t(i)]) << wanted << " frame " << i;
        }
    }
}

TEST_F(GGameSaveTest, RequestedLevelIsRestoredAsThePlayedOne)
{
    // 41 is past the 30 levels of the config, yet the game keeps the number it was asked for. The
    // save names the level really played, here 27, so that is what comes back, along with its four
    // colours.
    game.StartLevel(41);
    ASSERT_EQ(game.LevelNumber, 41);
    game.is_sniper_mode = true;
    game.DoubleScoreBonusCoeff = -1;
    ASSERT_TRUE(game.SaveToFile("game.sav"));
    game.StartLevel(3);
    // Turned over before loading, so that true can only come from the file.
    game.is_sniper_mode = false;
    ASSERT_TRUE(game.LoadFromFile("game.sav"));
    EXPECT_EQ(game.LevelNumber, 27);
    EXPECT_EQ(game.color_list, (std::vector<int>{0, 1, 2, 3})) << "the level's colours";
    EXPECT_TRUE(game.is_sniper_mode);
    EXPECT_EQ(game.DoubleScoreBonusCoeff, -1);
}

TEST_F(GGameSaveTest, MissingFileStartsANewGameAtLevelZero)
{
    game.StartLevel(5);
    game.GetScoreCounter()->SetValue(50);
    // The options hold values of an earlier game; the new game must clear the score, while the
    // game mode decides the variant.
    presentation.shell.options.iLevel = 5;
    presentation.shell.options.iGameMode = 1;
    presentation.shell.options.iScore = 50;
    game.LoadGame();
    EXPECT_EQ(game.LevelNumber, 0);
    EXPECT_EQ(game.GetScore(), 0);
    EXPECT_EQ(presentation.shell.options.iScore, 0);
    EXPECT_TRUE(game.is_sniper_mode) << "the option's variant";
}

// A save that is there but cannot be read back gives a new game and one plain
// line naming it and saying why; a missing save gives no line.
TEST_F(GGameSaveTest, AnUnreadableSaveIsLoggedOnceAsAPlainLine)
{
    // A good save is needed only for the case that cuts it in half.
    ASSERT_TRUE(game.SaveToFile("game.sav"));
    const std::string good = folder.Read("game.sav");
    std::string random;
    for (int i = 0; i < 64; ++i) {
        // A fixed pattern in place of real chance, so each run sees the same bytes: 13, 110, 207,
        // then 304, which wraps to 48.
        random += static_cast<char>(i * 97 + 13);
    }
    struct Case {
        const char* name;
        std::string bytes;
        bool isFolder;
        const char* why; // null: no line
    };
    // Empty, undecryptable and unreadable each have a message of their own; a file that is simply
    // not there is the normal first start and stays silent.
    const Case cases[] = {
        {"empty", "", false, "game.sav is empty; a new game starts"},
        {"random", random, false, "game.sav does not decrypt"},
        {"cut", good.substr(0, good.size() / 2), false, "game.sav does not decrypt"},
        {"a folder", "", true, "game.sav can't be read"},
        {"missing", "", false, nullptr},
    };
    for (const Case& c : cases) {
        std::remove("game.sav");
        if (c.isFolder) {
            ASSERT_EQ(mkdir("game.sav", 0755), 0);
        } else if (c.why != nullptr) {
            folder.Write("game.sav", c.bytes);
        }
        // The log is closed before its file is removed, so the next line starts a fresh report
        // that belongs to this case alone.
        g_Log.Close();
        std::remove("Report.html");
        // Taken before the load: the message is a plain line and must not raise the count of
        // errors.
        const int errors = g_Log.GetErrorCount();
        // Moves off level 0, otherwise the new game could not be told from the old.
        game.StartLevel(3);
        EXPECT_FALSE(game.LoadFromFile("game.sav")) << c.name;
        EXPECT_EQ(game.LevelNumber, 0) << c.name;
        // Closed again so that everything written has reached the file before it is read.
        g_Log.Close();
        const std::string log = PFileExists("Report.html") ? folder.Read("Report.html") : "";
        int lines = 0;
        // Counts each place the name occurs, going on one character after the last find; more than
        // one means the load reported twice.
        for (size_t at = log.find("GGame::LoadFromFile"); at != std::string::npos;
             at = log.find("GGame::LoadFromFile", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, c.why != nullptr ? 1 : 0) << c.name << "\n" << log;
        if (c.why != nullptr) {
            EXPECT_NE(log.find(std::string("GGame::LoadFromFile: ") + c.why), std::string::npos) << c.name << log;
        }
        EXPECT_EQ(g_Log.GetErrorCount(), errors) << c.name;
        if (c.isFolder) {
            rmdir("game.sav");
        }
    }
}

TEST_F(GGameSaveTest, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(game.SaveToFile("game.sav"));
    const std::string before = folder.Read("game.sav");
    // The folder does not exist, so the write has to fail and say so through its result.
    EXPECT_FALSE(game.SaveToFile("missing/game.sav"));
    EXPECT_FALSE(game.SaveToFile("options.txt")) << "no file kind, no key";
    EXPECT_EQ(folder.Read("game.sav"), before);
}

TEST_F(GGameSaveTest, DamagedSavesStartANewGame)
{
    // Puts a shot in flight, without which the save would have no flying bubble to spoil.
    PlayALittle(game);
    ASSERT_TRUE(game.SaveToFile("game.sav"));
    const std::string good = ReadSave("game.sav");
    struct Case {
        const char* key;
        const char* value; // null: the key is removed
    };
    // Each entry spoils a single key, by a value out of range, a number that is not finite, a
    // mismatch with the config, or its absence. The field has 8 x 10 = 80 cells, numbered 0 to 79,
    // so 80 is the first landing cell too many; a Field_W of 9 contradicts the 8 of the level.
    const Case cases[] = {
        {"Game.i_state", "4"},
        {"Game.i_state", "-1"},
        {"Game.GameState", "13"},
        {"Game.GameState", "8"},
        {"Game.FlyBubblePos", "80"},
        {"Game.FlyBubblePos", "-2"},
        {"Game.multiply_score_coeff", "2000000000"},
        {"Game.Score", "-5"},
        {"Game.turtle_time", "inf"},
        {"Game.turtle_time", "nan"},
        {"Game.color_list", "[0 9]"},
        {"Game.new_color_list", "[-1]"},
        {"Game.Score", nullptr},
        {"Game.LevelNumber", nullptr},
        {"Game.color_list", nullptr},
        {"Game.Grid.Field_W", "9"},
        {"Game.Grid.GridState", "10"},
        {"Game.Grid.bubbles.Bubble0.Color", "7"},
        {"Game.Grid.bubbles.Bubble0.BonusID", "12"},
        {"Game.Gun.current_bonus", "11"},
        {"Game.Gun.next_color", "99"},
        {"Game.Gun.recharge_color", nullptr},
        {"Game.TryLeft.TryLeft", nullptr},
        {"Game.FlyBubble.Bubble0.BonusID", "11"},
        {"Game.FlyBubble.Bubble0.BonusID", "-1"},
        {"Game.FlyBubble.Bubble0.Color", "6"},
        {"Game.FlyBubble.Bubble0.state", "4"},
        {"Game.FlyBubble.Bubble0.x", "1e9"},
        {"Game.FlyBubble.Bubble0.y", "-11"},
        {"Game.FlyBubble.Bubble0.y", nullptr},
        {"Game.FlyBubble.dx", "nan"},
        {"Game.FlyBubble.dy", nullptr},
        // A strategy save read by an arcade game and the other way round.
        {"Game.Grid.is_arcade_mode", "1"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteDataFile("game.sav", Edited(good, c.key, c.value)));
        // Level 4 and a score of 9 make the zeros below proof of a new game and not of leftovers.
        game.StartLevel(4);
        game.GetScoreCounter()->SetValue(9);
        EXPECT_FALSE(game.LoadFromFile("game.sav")) << c.key << " = " << (c.value ? c.value : "(none)");
        EXPECT_EQ(game.LevelNumber, 0) << c.key;
        EXPECT_EQ(game.GetScore(), 0) << c.key;
        // A load that fails partway must not leave a half-restored shot behind.
        EXPECT_EQ(game.FlyBubble, nullptr) << c.key;
        EXPECT_EQ(game.i_state, GGame::RUN_PLAYING) << c.key;
    }
    // The same text still restores: the edits, not the rewriting, were refused.
    ASSERT_TRUE(WriteDataFile("game.sav", Edited(good, "Game.Score", "322")));
    EXPECT_TRUE(game.LoadFromFile("game.sav"));
    EXPECT_EQ(game.GetScore(), 322);

    // Bytes that are no saved game at all, and a save under another key.
    folder.Write("game.sav", "not a save");
    EXPECT_FALSE(game.LoadFromFile("game.sav"));
    // The text is good, but it is encrypted with another key, so it must not open.
    ASSERT_TRUE(WriteEncryptedFile("game.sav", good, "PLUVIRAX"));
    EXPECT_FALSE(game.LoadFromFile("game.sav"));
    // One broken line after a complete save is enough: the whole text is refused, not read up to
    // the damage.
    ASSERT_TRUE(WriteDataFile("game.sav", good + "Game.Score=[\n"));
    EXPECT_FALSE(game.LoadFromFile("game.sav"));
}

TEST_F(GGameSaveTest, StrategySaveDoesNotFitAnArcadeGame)
{
    ASSERT_TRUE(game.SaveToFile("game.sav"));
    // An arcade game has no tries counter; a save without one does not fit a strategy game.
    const std::string good = ReadSave("game.sav");
    std::string noTries = good;
    // Edited changes one key at a time, so each pass works on the result of the one before until
    // all three are gone.
    for (const char* key : {"Game.TryLeft.TryLeft", "Game.TryLeft.MaxTryLeft", "Game.TryLeft.OriginalMaxTryLeft"}) {
        noTries = Edited(noTries, key, nullptr);
    }
    ASSERT_TRUE(WriteDataFile("game.sav", noTries));
    EXPECT_FALSE(game.LoadFromFile("game.sav"));
}

} // namespace
