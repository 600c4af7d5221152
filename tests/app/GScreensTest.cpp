/*
 * Runs the intro, menu, confirmation, closing, game choice, help and bonus info screens on
 * simulated frames, keys and clicks. A screen goes from made through opening, shown and closing to
 * finished; a 10 ms update leaves it opening, and Show brings it to shown. An answer is read as a
 * pair of keep and command from GetResult, while the recording owner notes finished screens and
 * directly dispatched commands, and the sink counts sounds. Several screens read and change
 * g_Options, so values are set before the screen opens or acts, and the fixtures that change them
 * reset them in TearDown.
 */
#include "app/GOptions.h"
#include "app/GTop10Table.h"
#include "app/screens/GAreYouSureWnd.h"
#include "app/screens/GBonusInfoWnd.h"
#include "app/screens/GClosingWnd.h"
#include "app/screens/GCommand.h"
#include "app/screens/GHelpWnd.h"
#include "app/screens/GIntroWnd.h"
#include "app/screens/GMenuWnd.h"
#include "app/screens/GPickGameWnd.h"
#include "app/screens/GQuitTheGameWnd.h"

#include "ModelKit.h"
#include "core/OLog.h"
#include "ScreenOwner.h"
#include "render/OMaterial.h"
#include "support/TempFolder.h"
#include "ui/O3DCheckbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {
using Intro = ScreenRun;

// The fade is visible as the fourth diffuse component of the first child's first material. The
// intro scene must have that child and material, as nothing is checked here.
float TitleAlpha(GIntroWnd& intro)
{
    return intro.GetScreenModel().GetChild(0)->GetMaterial(0)->GetDiffuse().w;
}

// 300 frames of 10 ms use up the 3000 ms, and frame 301 starts the fade with its first step
// already applied: 1 - 0.055 = 0.945. At 0.055 a frame, 18 steps leave 0.01 and the 19th ends it,
// which is frame 319, 18 after the start.
TEST_F(Intro, FadesInTheFirstFrameAfter3000MillisecondsAndReportsAbout180Later)
{
    GIntroWnd* intro = OpenIntro();
    EXPECT_EQ(intro->GetScreenState(), GInterface::SCREEN_MADE);
    int closingFrame = 0;
    int finishedFrame = 0;
    // The limit of 400 makes a fade that does not end fail the checks below instead of hanging the
    // test.
    for (int frame = 1; frame <= 400 && finishedFrame == 0; ++frame) {
        root.Update(10.0f);
        if (closingFrame == 0 && intro->GetScreenState() == GInterface::SCREEN_CLOSING) {
            closingFrame = frame;
            EXPECT_NEAR(TitleAlpha(*intro), 0.945f, 1e-4f);
        }
        if (!owner.finished.empty()) {
            finishedFrame = frame;
        }
    }
    EXPECT_EQ(closingFrame, 301);
    EXPECT_EQ(finishedFrame - closingFrame, 18);
    EXPECT_EQ(intro->GetScreenState(), GInterface::SCREEN_FINISHED);
    // The last step would reach about -0.045, so an exact 0 shows that the alpha is clamped.
    EXPECT_EQ(TitleAlpha(*intro), 0.0f);
    EXPECT_EQ(intro->GetResult().keep, 0);
    EXPECT_EQ(intro->GetResult().command, CMD_INTRO_DONE);
    // Handed over again every later frame.
    const size_t handed = owner.finished.size();
    root.Update(10.0f);
    EXPECT_EQ(owner.finished.size(), handed + 1);
}

// The 5000 ms cover the countdown and the whole fade, so a single update must pass through closing
// to finished without waiting for another frame, and must not leave the alpha below 0.
TEST_F(Intro, OneLongFrameStartsAndEndsTheFade)
{
    GIntroWnd* intro = OpenIntro();
    root.Update(5000.0f);
    EXPECT_EQ(intro->GetScreenState(), GInterface::SCREEN_FINISHED);
    EXPECT_EQ(intro->GetAlpha(), 0.0f);
    EXPECT_FALSE(owner.finished.empty());
}

// The point 900, 700 is outside the sounding area and 200, 150 inside it. Even the click that
// sounds neither shortens the countdown nor reports anything; the command is already set long
// before the intro finishes.
TEST_F(Intro, KeysDoNothingAndAClickInTheLowerLeftQuarterOnlySounds)
{
    GIntroWnd* intro = OpenIntro();
    root.Update(10.0f);
    for (int key : {27, 13, 32, 65}) {
        Key(key);
    }
    EXPECT_EQ(Sounds(), 0u);
    ClickAt(900.0f, 700.0f);
    EXPECT_EQ(Sounds(), 0u);
    ClickAt(200.0f, 150.0f);
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(intro->GetScreenState(), GInterface::SCREEN_MADE);
    EXPECT_TRUE(owner.finished.empty());
    EXPECT_TRUE(owner.dispatched.empty());
    EXPECT_EQ(intro->GetResult().command, CMD_INTRO_DONE);
}

TEST(IntroBeforeInit, HasItsCountdownAndFullAlphaFromTheStart)
{
    // Update may run before Init has read the file (or when it could not).
    GIntroWnd intro;
    EXPECT_EQ(intro.GetRemaining(), 3000.0f);
    EXPECT_EQ(intro.GetAlpha(), 1.0f);
    intro.Update(10.0f);
    EXPECT_EQ(intro.GetScreenState(), GInterface::SCREEN_MADE);
}

using Menu = ScreenRun;

TEST_F(Menu, EachButtonClickedAtItsCentreReportsItsCommandAfterTheClickSound)
{
    // In the order the buttons are added.
    const std::pair<const char*, int> table[] = {{"new game", 22}, {"continue", 34}, {"options", 19}, {"help", 24},
        {"demo", 2}, {"top ten", 20}, {"exit", 10}};
    // A click closes the menu, so each button gets a new menu and a fresh owner.
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(table[i].first);
        Close();
        owner = RecordingOwner();
        GMenuWnd* menu = Open<GMenuWnd>();
        Show();
        O3DButton* button = menu->GetButton(i);
        ASSERT_NE(button, nullptr);
        // An empty area has no centre to hit, so a button without a size is caught here and not as
        // a missing command later.
        ASSERT_LT(button->x0, button->x1);
        // -1 is neither of the values expected below, so the checks also fail if no sound is
        // played.
        int stateAtSound = -1;
        int commandAtSound = -1;
        // Runs in the middle of the click and records what the menu holds when the sound starts.
        // It must still be shown and without a command, which fixes the order: sound first, then
        // the result and the closing.
        sink.onPlay = [&] {
            stateAtSound = menu->GetScreenState();
            commandAtSound = menu->GetResult().command;
        };
        const size_t before = Sounds();
        Click(button);
        // The callback refers to variables of this round, which are gone in the next one, so it
        // must be removed before another sound can play.
        sink.onPlay = nullptr;
        EXPECT_EQ(Sounds(), before + 1);
        EXPECT_EQ(stateAtSound, GInterface::SCREEN_SHOWN);
        EXPECT_EQ(commandAtSound, CMD_NONE);
        EXPECT_EQ(menu->GetResult().keep, 0);
        EXPECT_EQ(menu->GetResult().command, table[i].second);
        EXPECT_EQ(menu->GetScreenState(), GInterface::SCREEN_CLOSING);
    }
}

// Escape reports keep 1 without a command, while the buttons report keep 0 with one. Input counts
// in the shown state alone: it is ignored both during the opening and after the closing has begun.
TEST_F(Menu, EscapeClosesWithKeepOneAndInputWhileOpeningChangesNothing)
{
    GMenuWnd* menu = Open<GMenuWnd>();
    root.Update(10.0f);
    ASSERT_EQ(menu->GetScreenState(), GInterface::SCREEN_OPENING);
    Key(27);
    Click(menu->GetButton(0));
    EXPECT_EQ(menu->GetScreenState(), GInterface::SCREEN_OPENING);
    EXPECT_EQ(menu->GetResult().command, CMD_NONE);
    EXPECT_EQ(Sounds(), 0u);
    Show();
    Key(27);
    EXPECT_EQ(menu->GetScreenState(), GInterface::SCREEN_CLOSING);
    EXPECT_EQ(menu->GetResult().keep, 1);
    EXPECT_EQ(menu->GetResult().command, CMD_NONE);
    // Closing: a click no longer acts.
    Click(menu->GetButton(6));
    EXPECT_EQ(menu->GetResult().command, CMD_NONE);
}

TEST_F(Menu, TabMovesTheFocusInInsertionOrderAndEnterClicksTheFocusedButton)
{
    // The first Tab goes from no focus to button 0, the seventh reaches button 6 and the eighth
    // wraps to 0. The ninth moves to button 1, so Enter must report CMD_CONTINUE.
    GMenuWnd* menu = Open<GMenuWnd>();
    Show();
    for (int i = 0; i < 7; ++i) {
        Key(OInterface::KEY_TAB);
        EXPECT_EQ(root.GetFocusedControl(), menu->GetButton(i)) << i;
    }
    Key(OInterface::KEY_TAB);
    EXPECT_EQ(root.GetFocusedControl(), menu->GetButton(0));
    Key(OInterface::KEY_TAB);
    Key(OInterface::KEY_ENTER);
    EXPECT_EQ(menu->GetResult().command, CMD_CONTINUE);
    EXPECT_EQ(Sounds(), 1u);
}

TEST_F(Menu, AMissingFileMakesNoButtonsAndNeverOpens)
{
    InRunFolder elsewhere;
    TempFolder empty;
    // Built by hand because Init is meant to fail here. Afterwards neither a full second of
    // updates nor Escape may move the menu out of its first state.
    auto* menu = new GMenuWnd();
    screen = menu;
    root.AddChild(menu);
    EXPECT_FALSE(menu->Init(&owner, 1, 0));
    EXPECT_TRUE(menu->GetChildren().empty());
    root.Update(1000.0f);
    Key(27);
    EXPECT_EQ(menu->GetScreenState(), GInterface::SCREEN_MADE);
}

// The two confirmations: each answer by key and by click, with and without a
// highlighted top-ten row.
class YesNo : public ScreenRun {
protected:
    // The answers change the row, the score and the tables, which are global and would otherwise
    // carry over into later tests.
    void TearDown() override
    {
        g_Options = GOptions();
        g_Top10Tables[0] = GTop10Table();
        g_Top10Tables[1] = GTop10Table();
    }
};

TEST_F(YesNo, AnswersByKeyAndClickReportTheirCommands)
{
    enum Input { ENTER, ESCAPE, CLICK_YES, CLICK_NO };
    struct Case {
        bool clear;
        Input input;
        int row;
        GScreenResult expected;
    };
    // Quitting ignores the row. When clearing, Yes leads to the plain list; No returns to the list
    // with the new entry if a row is highlighted, and to the plain list for row -1.
    const Case cases[] = {
        {false, ENTER, -1, {0, CMD_MORE}},
        {false, ESCAPE, -1, {1, CMD_NONE}},
        {false, CLICK_YES, 3, {0, CMD_MORE}},
        {false, CLICK_NO, 3, {1, CMD_NONE}},
        {true, ENTER, 0, {0, CMD_TOP10}},
        {true, ENTER, -1, {0, CMD_TOP10}},
        {true, CLICK_YES, 4, {0, CMD_TOP10}},
        {true, ESCAPE, 0, {0, CMD_TOP10_NEW_ENTRY}},
        {true, CLICK_NO, 5, {0, CMD_TOP10_NEW_ENTRY}},
        {true, ESCAPE, -1, {0, CMD_TOP10}},
        {true, CLICK_NO, -1, {0, CMD_TOP10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.clear ? "clear" : "quit") << " input " << c.input << " row " << c.row);
        Close();
        GYesNoWnd* yesNo = nullptr;
        // The screen is opened before the temporary folder below takes over, because its scene is
        // read from the data in the run folder.
        if (c.clear) {
            yesNo = Open<GAreYouSureWnd>();
        } else {
            yesNo = Open<GQuitTheGameWnd>();
        }
        // top.dat goes to a folder of the test's own.
        TempFolder folder;
        g_Options.GameKind = 0;
        g_Options.HighScoreRow = c.row;
        // An arbitrary score that is not 0, so that a reset can be told from a score left alone.
        g_Options.iScore = 1234;
        Show();
        const size_t before = Sounds();
        switch (c.input) {
        case ENTER: Key(13); break;
        case ESCAPE: Key(27); break;
        case CLICK_YES: Click(yesNo->GetYes()); break;
        case CLICK_NO: Click(yesNo->GetNo()); break;
        }
        EXPECT_EQ(Sounds(), before + 1);
        EXPECT_EQ(yesNo->GetScreenState(), GInterface::SCREEN_CLOSING);
        EXPECT_EQ(yesNo->GetResult().keep, c.expected.keep);
        EXPECT_EQ(yesNo->GetResult().command, c.expected.command);
        // Clearing with Yes always ends with row -1, but the score is reset just when a row was
        // highlighted: row 4 gives 0, while row -1 keeps 1234. The other answers leave both values
        // alone.
        const bool clearedYes = c.clear && (c.input == ENTER || c.input == CLICK_YES);
        EXPECT_EQ(g_Options.HighScoreRow, clearedYes ? -1 : c.row);
        EXPECT_EQ(g_Options.iScore, clearedYes && c.row >= 0 ? 0 : 1234);
    }
}

// Both kinds are saved first, with 500 for kind 0 and 501 for kind 1. After Yes with kind 1
// selected, the file must hold ten empty rows for kind 1 and still the 500 for kind 0.
TEST_F(YesNo, ClearYesEmptiesAndSavesTheTableOfTheGameKind)
{
    GAreYouSureWnd* sure = Open<GAreYouSureWnd>();
    TempFolder folder;
    for (int kind : {0, 1}) {
        std::string name = "Nemo";
        ASSERT_EQ(Top10TableOfKind(kind).Insert(name, 500 + kind), 0);
        ASSERT_TRUE(Top10TableOfKind(kind).Save(kind));
    }
    g_Options.GameKind = 1;
    g_Options.HighScoreRow = 0;
    Show();
    Key(13);
    // New tables are loaded from disk, so the check covers the saving and not just the emptying in
    // memory.
    GTop10Table arcade;
    GTop10Table strategy;
    ASSERT_TRUE(arcade.Load(1));
    ASSERT_TRUE(strategy.Load(0));
    for (int row = 0; row < GTop10Table::ROWS; ++row) {
        EXPECT_EQ(arcade.Name(row), "Leer") << row;
        EXPECT_EQ(arcade.Score(row), 0) << row;
    }
    EXPECT_EQ(strategy.Score(0), 500);
    EXPECT_EQ(sure->GetResult().command, CMD_TOP10);
}

// Even the first answer must wait until the screen is fully open; input during the opening is
// dropped, not kept for later.
TEST_F(YesNo, KeysWhileOpeningDoNothing)
{
    GQuitTheGameWnd* quit = Open<GQuitTheGameWnd>();
    root.Update(10.0f);
    Key(13);
    Key(27);
    Click(quit->GetYes());
    EXPECT_EQ(quit->GetScreenState(), GInterface::SCREEN_OPENING);
    EXPECT_EQ(quit->GetResult().command, CMD_NONE);
    EXPECT_EQ(Sounds(), 0u);
}

using Closing = ScreenRun;

// This screen sends CMD_CLOSE straight to the owner and stays shown instead of shrinking. A second
// key therefore sends the command again, and the owner has to cope with repeats.
TEST_F(Closing, KeysWhileGrowingDoNothingAndEachKeyOnceShownDispatchesCloseOnce)
{
    GClosingWnd* closing = Open<GClosingWnd>();
    root.Update(10.0f);
    Key(65);
    EXPECT_TRUE(owner.dispatched.empty());
    Show();
    Key(65);
    EXPECT_EQ(owner.dispatched, (std::vector<int>{CMD_CLOSE}));
    Key(27);
    EXPECT_EQ(owner.dispatched, (std::vector<int>{CMD_CLOSE, CMD_CLOSE}));
    EXPECT_EQ(closing->GetResult().keep, 0);
    EXPECT_EQ(closing->GetResult().command, CMD_CLOSE);
    EXPECT_EQ(closing->GetScreenState(), GInterface::SCREEN_SHOWN);
    EXPECT_EQ(Sounds(), 0u);
}

TEST_F(Closing, AClickOnThePictureClosesAndOneBesideItDoesNothing)
{
    GClosingWnd* closing = Open<GClosingWnd>();
    Show();
    const OControl* picture = closing->GetPicture();
    ASSERT_LT(picture->x0, picture->x1);
    // 20 units left of the picture at half its height, so that just the horizontal position is
    // outside.
    ClickAt(picture->x0 - 20.0f, (picture->y0 + picture->y1) * 0.5f);
    EXPECT_TRUE(owner.dispatched.empty());
    Click(picture);
    EXPECT_EQ(owner.dispatched, (std::vector<int>{CMD_CLOSE}));
    EXPECT_EQ(Sounds(), 0u);
}
} // namespace

namespace {
// The game choice on options as a test sets them; the record is reset after.
class PickGame : public ScreenRun {
protected:
    void TearDown() override { g_Options = GOptions(); }

    // Options are set before Open, since the screen takes its limits and the first start flag from
    // them while it is being set up. The level starts at 0, which is shown as "1".
    GPickGameWnd* OpenWith(bool firstStart, int maxStrategy, int maxArcade)
    {
        Close();
        g_Options.iFirstStart = firstStart;
        g_Options.iMaxLevelStrategy = maxStrategy;
        g_Options.iMaxLevelArcade = maxArcade;
        g_Options.iLevel = 0;
        GPickGameWnd* pick = Open<GPickGameWnd>();
        Show();
        return pick;
    }
    std::string Level(GPickGameWnd* pick) { return pick->GetLevelText().GetText(); }
};

// The limit is the higher of the two maxima. With 0 and 0 the text stays at "1". With 7 and 3,
// nine clicks up stop at level 7, shown as "8", and Arcade accepts that level although its own
// maximum is 3.
TEST_F(PickGame, TheLevelStaysBetweenTheFirstAndTheHighestOfEitherKind)
{
    GPickGameWnd* pick = OpenWith(false, 0, 0);
    EXPECT_EQ(pick->GetName(), "wndPickGame");
    EXPECT_EQ(Level(pick), "1");
    Click(pick->GetLevelUp());
    EXPECT_EQ(Level(pick), "1");
    Click(pick->GetLevelDown());
    EXPECT_EQ(Level(pick), "1");
    EXPECT_EQ(pick->GetScreenState(), GInterface::SCREEN_SHOWN);

    pick = OpenWith(false, 7, 3);
    for (int i = 0; i < 9; ++i) {
        Click(pick->GetLevelUp());
    }
    EXPECT_EQ(Level(pick), "8");
    // One step down and one up must end at the limit again, which shows that the surplus clicks
    // were dropped and not counted.
    Click(pick->GetLevelDown());
    Click(pick->GetLevelUp());
    // Set to the other kind first, so that the 1 below must come from the Arcade button.
    g_Options.GameKind = 0;
    Click(pick->GetArcade());
    EXPECT_EQ(g_Options.GameKind, 1);
    EXPECT_EQ(g_Options.iLevel, 7);
    EXPECT_EQ(pick->GetResult().keep, 0);
    EXPECT_EQ(pick->GetResult().command, CMD_NEW_GAME);
    EXPECT_EQ(pick->GetScreenState(), GInterface::SCREEN_CLOSING);
}

TEST_F(PickGame, StrategyStoresItsKindAndTheChosenLevel)
{
    // OpenWith leaves the kind alone, so this 1 is still there when Strategy has to replace it
    // with 0.
    g_Options.GameKind = 1;
    GPickGameWnd* pick = OpenWith(false, 2, 0);
    Click(pick->GetLevelUp());
    const size_t before = Sounds();
    Click(pick->GetStrategy());
    EXPECT_EQ(Sounds(), before + 1);
    EXPECT_EQ(g_Options.GameKind, 0);
    EXPECT_EQ(g_Options.iLevel, 1);
    EXPECT_EQ(pick->GetResult().command, CMD_NEW_GAME);
}

// The first opening uses up the flag: it omits the back button, hides the two groups that belong
// to it and clears iFirstStart. The second opening in the same run therefore has a way back.
TEST_F(PickGame, AFirstStartHasNoBackAndTheNextOpeningHasOne)
{
    GPickGameWnd* pick = OpenWith(true, 0, 0);
    EXPECT_EQ(pick->GetBack(), nullptr);
    EXPECT_EQ(pick->GetChildren().size(), 4u);
    EXPECT_FALSE(g_Options.iFirstStart);
    EXPECT_EQ(pick->GetScreenModel().FindModel("btn_cancel")->active, 0);
    EXPECT_EQ(pick->GetScreenModel().FindModel("top_label")->active, 0);
    // Escape stands for the back button, so without one it must neither close the screen nor
    // sound.
    Key(27);
    EXPECT_EQ(pick->GetScreenState(), GInterface::SCREEN_SHOWN);
    EXPECT_EQ(Sounds(), 0u);

    // Opened again in the same run, with the flag as the first opening left it.
    Close();
    pick = Open<GPickGameWnd>();
    Show();
    ASSERT_NE(pick->GetBack(), nullptr);
    EXPECT_EQ(pick->GetBack()->GetName(), "btBack");
    EXPECT_NE(pick->GetScreenModel().FindModel("btn_cancel")->active, 0);
    Key(27);
    EXPECT_EQ(pick->GetScreenState(), GInterface::SCREEN_CLOSING);
    EXPECT_EQ(pick->GetResult().keep, 1);
    EXPECT_EQ(pick->GetResult().command, CMD_NONE);
}

// Draw decides whether the text is active from the state at that moment, so it has to be called
// after each change of state before the flag is read.
TEST_F(PickGame, TheLevelTextShowsOnlyWhileTheScreenIsShown)
{
    g_Options.iFirstStart = false;
    GPickGameWnd* pick = Open<GPickGameWnd>();
    root.Update(10.0f);
    pick->Draw();
    EXPECT_EQ(pick->GetLevelText().active, 0);
    Show();
    pick->Draw();
    EXPECT_EQ(pick->GetLevelText().active, 1);
    Click(pick->GetBack());
    pick->Draw();
    EXPECT_EQ(pick->GetLevelText().active, 0);
}

TEST_F(PickGame, MissingBackNodesAreLoggedAndSkipped)
{
    // A scene without the groups a first start hides.
    InRunFolder elsewhere;
    TempFolder folder;
    // Writing a file creates the data folder, which must exist before the scene can be saved into
    // it.
    folder.Write("data/.keep", "");
    OPtr<OModel> scene = MkGroup("pick", {});
    ASSERT_TRUE(MkSaveModels(std::string(folder.Path()) + "/data/pick_game.yrn", {scene}));
    // Takes the path that hides the back groups, which this scene does not have. Init must still
    // succeed.
    g_Options.iFirstStart = true;
    auto* pick = new GPickGameWnd();
    screen = pick;
    root.AddChild(pick);
    EXPECT_TRUE(pick->Init(&owner, 1, 0));
    EXPECT_EQ(pick->GetBack(), nullptr);
}
} // namespace

namespace {
using Help = ScreenRun;

// Which page nodes and arrow groups are shown, as a string of 0 and 1.
std::string Shown(GHelpWnd& help)
{
    // Five digits for the pages, a space, then the up and the down arrow: "10000 01" is the first
    // page with just the down arrow. The nodes are used without a check, so this helper needs a
    // complete help scene.
    std::string shown;
    for (const char* name : GHelpWnd::PAGE_NODES) {
        shown += help.GetScreenModel().FindModel(name)->active != 0 ? '1' : '0';
    }
    shown += ' ';
    for (const char* name : {"arrow_up", "arrow_down"}) {
        shown += help.GetScreenModel().FindModel(name)->active != 0 ? '1' : '0';
    }
    return shown;
}

bool Enabled(const O3DButton* button)
{
    return (button->GetState() & CTRL_ENABLED) != 0;
}

// Page 0 has no way up and page 4 no way down; the arrow is then both hidden in the scene and
// disabled as a control.
TEST_F(Help, ArrowsAndTabsPageWithinTheFivePages)
{
    GHelpWnd* help = Open<GHelpWnd>();
    EXPECT_EQ(help->GetPage(), 0);
    EXPECT_EQ(Shown(*help), "10000 01");
    EXPECT_FALSE(Enabled(help->GetUp()));
    EXPECT_TRUE(Enabled(help->GetDown()));
    // Enter while opening does nothing.
    root.Update(10.0f);
    Key(13);
    EXPECT_EQ(help->GetScreenState(), GInterface::SCREEN_OPENING);
    Show();
    // The disabled up arrow takes no click.
    Click(help->GetUp());
    EXPECT_EQ(help->GetPage(), 0);
    EXPECT_EQ(Sounds(), 0u);
    const O3DButton* down = help->GetDown();
    // The point is kept because the fifth click has to land where the arrow is, although it is
    // disabled by then. The page stays at 4.
    const float x = (down->x0 + down->x1) * 0.5f;
    const float y = (down->y0 + down->y1) * 0.5f;
    for (int i = 1; i <= 5; ++i) {
        ClickAt(x, y);
        EXPECT_EQ(help->GetPage(), std::min(i, 4));
    }
    EXPECT_EQ(Shown(*help), "00001 10");
    EXPECT_FALSE(Enabled(help->GetDown()));
    EXPECT_TRUE(Enabled(help->GetUp()));

    struct Case {
        O3DButton* tab;
        O3DButton* arrow;
        int tabPage;
        int endPage;
        const char* shown;
    };
    // Each tab jumps straight to its page and the arrow goes on from there. Bonuses opens page 3,
    // for example, and Down then reaches page 4, where the down arrow goes out.
    const Case cases[] = {
        {help->GetLegendTab(), help->GetUp(), 1, 0, "10000 01"},
        {help->GetModesTab(), help->GetDown(), 2, 3, "00010 11"},
        {help->GetBonusesTab(), help->GetDown(), 3, 4, "00001 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabPage);
        Click(c.tab);
        EXPECT_EQ(help->GetPage(), c.tabPage);
        Click(c.arrow);
        EXPECT_EQ(help->GetPage(), c.endPage);
        EXPECT_EQ(Shown(*help), c.shown);
    }
    EXPECT_EQ(help->GetScreenState(), GInterface::SCREEN_SHOWN);
    Click(help->GetOk());
    EXPECT_EQ(help->GetScreenState(), GInterface::SCREEN_CLOSING);
    EXPECT_EQ(help->GetResult().keep, 1);
    EXPECT_EQ(help->GetResult().command, CMD_NONE);
}

// Closing by key is silent and reports the same keep 1 as the Ok button. Key 65 shows that other
// keys do not close this screen.
TEST_F(Help, SpaceEnterAndEscapeCloseWithoutASoundAndOtherKeysDoNothing)
{
    for (int key : {32, 13, 27}) {
        SCOPED_TRACE(key);
        Close();
        GHelpWnd* help = Open<GHelpWnd>();
        Show();
        Key(65);
        EXPECT_EQ(help->GetScreenState(), GInterface::SCREEN_SHOWN);
        const size_t before = Sounds();
        Key(key);
        EXPECT_EQ(Sounds(), before);
        EXPECT_EQ(help->GetScreenState(), GInterface::SCREEN_CLOSING);
        EXPECT_EQ(help->GetResult().keep, 1);
        EXPECT_EQ(help->GetResult().command, CMD_NONE);
    }
}

// The log must gain at least one error, but the page number has to go on working without the nodes
// it would show.
TEST_F(Help, MissingPageAndArrowNodesAreLoggedAndSkipped)
{
    InRunFolder elsewhere;
    TempFolder folder;
    folder.Write("data/.keep", "");
    ASSERT_TRUE(MkSaveModels(folder.Path() + "/data/help.yrn", {MkGroup("help", {})}));
    const int errors = g_Log.GetErrorCount();
    auto* help = new GHelpWnd();
    screen = help;
    root.AddChild(help);
    ASSERT_TRUE(help->Init(&owner, 1, 0));
    EXPECT_GT(g_Log.GetErrorCount(), errors);
    Show();
    // The handler is called directly, so the controls need no area to be hit. The tab sets page 1
    // and the arrow moves on to page 2.
    help->OnChildClick(help->GetLegendTab(), 1, nullptr);
    help->OnChildClick(help->GetDown(), 1, nullptr);
    EXPECT_EQ(help->GetPage(), 2);
}
} // namespace

namespace {
class BonusInfo : public ScreenRun {
protected:
    void TearDown() override { g_Options = GOptions(); }

    // Opens the screen by hand because Init takes the name of the info file as an extra argument.
    // The option is set first, since the checkbox gets its starting state from it.
    GBonusInfoWnd* OpenInfo(bool showBonusInfo)
    {
        Close();
        g_Options.iShowBonusInfo = showBonusInfo;
        auto* info = new GBonusInfoWnd();
        screen = info;
        root.AddChild(info);
        EXPECT_TRUE(info->Init(&owner, 1, 0, "info_remove_line.yrn"));
        Show();
        return info;
    }
};

// The box means "do not show again", so its index is the reverse of the option. With the option on
// it starts at 0; a tick makes it 1 and Ok stores false. A key closes with keep 1 and leaves the
// option as it was, whatever the box says.
TEST_F(BonusInfo, OkStoresTheBoxAndAKeyClosesWithoutStoringIt)
{
    // This local enum hides the fixture's Close method inside the test, so closing the previous
    // screen is left to OpenInfo.
    enum Close { OK, KEY };
    struct Case {
        bool showBefore;
        bool tick;
        Close close;
        bool showAfter;
        GScreenResult result;
    };
    const Case cases[] = {
        {true, true, OK, false, {0, CMD_NONE}},
        {true, false, OK, true, {0, CMD_NONE}},
        {false, true, OK, true, {0, CMD_NONE}},
        {true, true, KEY, true, {1, CMD_NONE}},
        {false, true, KEY, false, {1, CMD_NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showBefore << c.tick << c.close);
        GBonusInfoWnd* info = OpenInfo(c.showBefore);
        EXPECT_EQ(info->GetCheckbox()->GetIndex(), c.showBefore ? 0 : 1);
        const size_t before = Sounds();
        if (c.tick) {
            Click(info->GetCheckbox());
            EXPECT_EQ(info->GetCheckbox()->GetIndex(), c.showBefore ? 1 : 0);
            EXPECT_EQ(Sounds(), before + 1);
            EXPECT_EQ(info->GetScreenState(), GInterface::SCREEN_SHOWN);
        }
        if (c.close == OK) {
            Click(info->GetOk());
        } else {
            Key(65);
        }
        EXPECT_EQ(g_Options.iShowBonusInfo, c.showAfter);
        EXPECT_EQ(info->GetScreenState(), GInterface::SCREEN_CLOSING);
        EXPECT_EQ(info->GetResult().keep, c.result.keep);
        EXPECT_EQ(info->GetResult().command, c.result.command);
    }
}

// The box is ticked first, so an Enter treated as a click on Ok would store false. The screen
// reacts to the key going down before the button can click, hence keep 1 and an unchanged option.
TEST_F(BonusInfo, EnterOnTheFocusedOkClosesOnKeyDownAndStoresNothing)
{
    GBonusInfoWnd* info = OpenInfo(true);
    Click(info->GetCheckbox());
    // Tab goes to root alone, because the screen itself would take a key as a wish to close. The
    // loop ends when the focus arrives at Ok.
    while (root.GetFocusedControl() != info->GetOk()) {
        bool allow = true;
        root.OnKeyDown(OInterface::KEY_TAB, &allow);
        allow = true;
        root.OnKeyUp(OInterface::KEY_TAB, &allow);
    }
    Key(OInterface::KEY_ENTER);
    EXPECT_EQ(info->GetScreenState(), GInterface::SCREEN_CLOSING);
    EXPECT_EQ(info->GetResult().keep, 1);
    EXPECT_TRUE(g_Options.iShowBonusInfo);
}

TEST_F(BonusInfo, KeysWhileOpeningDoNothingAndBadNamesFailLikeMissingFiles)
{
    auto* info = new GBonusInfoWnd();
    screen = info;
    root.AddChild(info);
    ASSERT_TRUE(info->Init(&owner, 1, 0, "info_turtle.yrn"));
    root.Update(10.0f);
    Key(65);
    EXPECT_EQ(info->GetScreenState(), GInterface::SCREEN_OPENING);
    // The second name leads back to a file that has just been opened under its plain name, so it
    // must be refused for its path and not for being missing.
    for (const char* name : {"info_none.yrn", "../data/info_turtle.yrn", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        GBonusInfoWnd bad;
        EXPECT_FALSE(bad.Init(&owner, 1, 0, name));
        // A failed Init leaves no half-built controls behind, and the screen stays in its first
        // state.
        EXPECT_TRUE(bad.GetChildren().empty());
        EXPECT_EQ(bad.GetScreenState(), GInterface::SCREEN_MADE);
    }
}
} // namespace
