/*
 * Drives the high score entry screen and the top ten list with key, character and click events,
 * then compares what the fields show, what g_Options and the in-memory tables hold, and what a
 * fresh read of top.dat returns. A test opens a screen through OpenAt, which passes a row to Init,
 * lets Show or root.Update carry it past its opening, and reads GetResult once an answer has been
 * given. With row -1 the screens work from top.dat, while a given row makes them use the table
 * already in memory. Both screens share g_Options and g_Top10Tables, so the fixture resets these
 * around each test.
 */
#include "app/GOptions.h"
#include "app/GTop10Table.h"
#include "app/screens/GAreYouSureWnd.h"
#include "app/screens/GCommand.h"
#include "app/screens/GHiScoreWnd.h"
#include "app/screens/GTop10Wnd.h"

#include "../render/LogCapture.h"
#include "ModelKit.h"
#include "ScreenOwner.h"
#include "scene/OText.h"
#include "support/FakeTextInput.h"
#include "ui/O3DEdit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

// The two screens in a folder of their own (the log's), which sees the
// generated data through links, so "top.dat" starts missing.
class ScoreScreens : public ScreenRun {
protected:
    ScoreScreens()
    {
        // Links are enough because the tests write top.dat beside these folders, not inside them.
        // A test that needs other data can drop its link and leave the generated files alone.
        for (const char* folder : {"data", "sounds"}) {
            fs::create_symlink(fs::path(GLIMMER_RUN_DIR) / folder, fs::path(log.Folder().Path()) / folder);
        }
        // Options and tables are global: a score left by another test would shift the row at which
        // a new entry lands.
        g_Options = GOptions();
        g_Top10Tables[0] = GTop10Table();
        g_Top10Tables[1] = GTop10Table();
    }
    ~ScoreScreens() override
    {
        g_Options = GOptions();
        g_Top10Tables[0] = GTop10Table();
        g_Top10Tables[1] = GTop10Table();
    }

    // Closes the previous screen, then makes the new one the target of the Key, Click and Show
    // helpers by storing it in screen. The row goes to Init as its last argument. A failed Init is
    // reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
    template <class Screen>
    Screen* OpenAt(int row)
    {
        Close();
        auto* opened = new Screen();
        screen = opened;
        root.AddChild(opened);
        EXPECT_TRUE(opened->Init(&owner, 1, CMD_NONE, row));
        return opened;
    }
    // Leaves the entry screen shown and ready for input. The score has to be in g_Options before
    // Init fills the score field, and the fake input can be attached only afterwards, when the
    // name field has its label.
    GHiScoreWnd* OpenEntry(int score)
    {
        g_Options.iScore = score;
        GHiScoreWnd* entry = OpenAt<GHiScoreWnd>(-1);
        entry->GetNameField()->GetLabel()->input = &input;
        Show();
        return entry;
    }
    // Each byte as its key, then its character, then the key's release.
    void Type(const std::string& text)
    {
        for (char c : text) {
            // isalnum and toupper are undefined for negative values, which a plain char can hold
            // for bytes above 127.
            const auto byte = static_cast<unsigned char>(c);
            // Letters, digits and the space use their upper-case code as the key, so 'n' and 'N'
            // both send 78. Other characters, such as '%', send 0xBF as the key, and their real
            // value arrives through OnChar.
            const int key = std::isalnum(byte) || c == ' ' ? std::toupper(byte) : 0xBF;
            // Handlers get a pointer to the flag and may clear it, so it is set again before each
            // call to keep one handler's answer from reaching the next.
            bool allow = true;
            screen->OnKeyDown(key, &allow);
            allow = true;
            root.OnKeyDown(key, &allow);
            allow = true;
            root.OnChar(byte, &allow);
            allow = true;
            screen->OnKeyUp(key, &allow);
            allow = true;
            root.OnKeyUp(key, &allow);
        }
    }
    // Sends Ctrl+V with the text on the fake clipboard. The modifier is cleared afterwards, or
    // later typing would count as control combinations.
    void Paste(const std::string& text)
    {
        input.clipboard = text;
        input.modifiers = PTextInput::CONTROL;
        Key('V');
        input.modifiers = 0;
    }
    static std::string Text(O3DButton* field) { return field->GetLabel()->GetText(); }
    // Reads into a new table instead of looking at g_Top10Tables, so a match proves that the entry
    // reached the disk.
    static GTop10Table Saved(int kind)
    {
        GTop10Table saved;
        EXPECT_TRUE(saved.Load(kind));
        return saved;
    }

    LogCapture log;
    FakeTextInput input;
};

using HiScore = ScoreScreens;

TEST_F(HiScore, FieldsStartWithTheScoreAndTheLastNameAndTheNameHasTheFocus)
{
    g_Options.iPlayerName = "Nemo";
    GHiScoreWnd* entry = OpenEntry(12345);
    EXPECT_EQ(Text(entry->GetScoreField()), "12345");
    EXPECT_EQ(entry->GetScoreField()->GetLabel()->alignment, 1);
    EXPECT_EQ(entry->GetScoreField()->GetState() & (EDIT_EDITABLE | CTRL_HITTABLE), 0u);
    // The focus bit is locked as well as the field being neither editable nor hittable, which is
    // why Tab passes it by below.
    EXPECT_NE(entry->GetScoreField()->GetLockedState() & CTRL_FOCUS, 0u);
    EXPECT_EQ(Text(entry->GetNameField()), "Nemo");
    EXPECT_EQ(root.GetFocusedControl(), entry->GetNameField());
    EXPECT_TRUE(entry->GetNameField()->GetLabel()->IsEditing());
    // The score field never takes the focus.
    Key(OInterface::KEY_TAB);
    EXPECT_NE(root.GetFocusedControl(), entry->GetScoreField());
}

// The three entries build on one another through top.dat, which stays in place between the
// openings.
TEST_F(HiScore, EnterAtOnceKeepsTheShownNameAndTypingReplacesIt)
{
    OpenEntry(500);
    Key(13);
    EXPECT_EQ(g_Options.HighScoreRow, 0);
    EXPECT_EQ(g_Options.iPlayerName, "Ohne Namen");
    EXPECT_EQ(screen->GetResult().keep, 0);
    EXPECT_EQ(screen->GetResult().command, CMD_TOP10_NEW_ENTRY);
    EXPECT_EQ(screen->GetScreenState(), GInterface::SCREEN_CLOSING);
    EXPECT_EQ(Saved(1).Name(0), "Ohne Namen");

    OpenEntry(300);
    Type("Nemo");
    Key(13);
    EXPECT_EQ(g_Options.HighScoreRow, 1);
    EXPECT_EQ(g_Options.iPlayerName, "Nemo");

    // Later in the run the previous entry's name is shown and kept.
    OpenEntry(700);
    EXPECT_EQ(Text(static_cast<GHiScoreWnd*>(screen)->GetNameField()), "Nemo");
    Key(13);
    // 700 goes in above the earlier 500 and 300, so the rows are now 700 "Nemo", 500 "Ohne Namen"
    // and 300 "Nemo".
    const GTop10Table saved = Saved(1);
    EXPECT_EQ(saved.Name(0), "Nemo");
    EXPECT_EQ(saved.Score(0), 700);
    EXPECT_EQ(saved.Name(1), "Ohne Namen");
    EXPECT_EQ(saved.Name(2), "Nemo");
    EXPECT_EQ(saved.Score(2), 300);
}

TEST_F(HiScore, TheStoredNameByWhatIsTypedOrPasted)
{
    const std::string long35(35, 'q');
    const std::string paste(100000, 'x');
    struct Case {
        const char* what;
        std::string typed;
        std::string pasted;
        std::string stored;
    };
    // Blanks and the prompt text count as no name. Longer input is cut to 29 characters whether
    // typed or pasted, and a paste after typing is added to the typed text instead of replacing
    // it.
    const Case cases[] = {
        {"blanks", "     ", "", "Ohne Namen"},
        {"the prompt", "Enter your name here", "", "Ohne Namen"},
        {"a space inside", "Kapitan Nemo", "", "Kapitan Nemo"},
        {"35 characters", long35, "", std::string(29, 'q')},
        {"a paste of 100000 bytes", "", paste, std::string(29, 'x')},
        {"a paste after typing", "ab", "cd", "abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A name that differs from the fallback shows that "Ohne Namen" really comes from the
        // input and is not just the previous name left standing.
        g_Options.iPlayerName = "Vorher";
        // Opening with row -1 takes the table from disk, so without the file 900 meets an empty
        // table and lands on row 0 in each round.
        fs::remove(fs::path(log.Folder().Path()) / "top.dat");
        OpenEntry(900);
        Type(c.typed);
        if (!c.pasted.empty()) {
            Paste(c.pasted);
        }
        Key(13);
        EXPECT_EQ(g_Options.HighScoreRow, 0);
        EXPECT_EQ(g_Options.iPlayerName, c.stored);
        EXPECT_EQ(Saved(1).Name(0), c.stored);
    }
}

// Used as a printf format, this name would read arguments that are not there, and %n would even
// write through one. It has to pass through the field and the file as plain text.
TEST_F(HiScore, APercentInTheNameIsStoredLiterally)
{
    g_Options.iPlayerName = "50%d%s%n";
    GHiScoreWnd* entry = OpenEntry(40);
    EXPECT_EQ(Text(entry->GetNameField()), "50%d%s%n");
    Click(entry->GetOk());
    EXPECT_EQ(Saved(1).Name(0), "50%d%s%n");
}

// Three presses or clicks arrive 10 ms apart, while the screen is still closing. One sound and a
// score of 0 in row 1 show that the first alone was acted on; a second insert would put another
// 800 there.
TEST_F(HiScore, AHeldEnterOrADoubleClickEntersOnce)
{
    for (bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "double click" : "held Enter");
        g_Top10Tables[1] = GTop10Table();
        fs::remove(fs::path(log.Folder().Path()) / "top.dat");
        GHiScoreWnd* entry = OpenEntry(800);
        const size_t before = Sounds();
        for (int i = 0; i < 3; ++i) {
            if (byClick) {
                Click(entry->GetOk());
            } else {
                // The key goes down repeatedly with no release in between, as the keyboard's
                // auto-repeat does.
                bool allow = true;
                screen->OnKeyDown(13, &allow);
                allow = true;
                root.OnKeyDown(13, &allow);
            }
            root.Update(10.0f);
        }
        EXPECT_EQ(Sounds(), before + 1);
        const GTop10Table saved = Saved(1);
        EXPECT_EQ(saved.Score(0), 800);
        EXPECT_EQ(saved.Score(1), 0);
    }
}

TEST_F(HiScore, CancelAndEscapeLeaveTopDatByteForByteAndStartANewGame)
{
    std::string name = "Alt";
    // The 6000 offered below would beat this 5000, so an entry kept by mistake would push "Alt" to
    // row 1 and change both checks at the end.
    ASSERT_EQ(Top10TableOfKind(1).Insert(name, 5000), 0);
    ASSERT_TRUE(Top10TableOfKind(1).Save(1));
    const std::string before = log.Folder().Read("top.dat");
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "Cancel");
        // A row other than -1 is set first, so that the -1 expected later must come from the
        // screen's cancel path.
        g_Options.HighScoreRow = 3;
        GHiScoreWnd* entry = OpenEntry(6000);
        Type("Neu");
        if (byKey) {
            Key(27);
        } else {
            Click(entry->GetCancel());
        }
        EXPECT_EQ(screen->GetResult().keep, 0);
        EXPECT_EQ(screen->GetResult().command, CMD_NEW_GAME);
        EXPECT_EQ(g_Options.HighScoreRow, -1);
        EXPECT_EQ(log.Folder().Read("top.dat"), before);
        EXPECT_EQ(Top10TableOfKind(1).Name(0), "Alt");
        EXPECT_EQ(Top10TableOfKind(1).Score(1), 0);
    }
}

// After 10 ms the screen is still opening, and neither Enter nor Escape may close it or create
// top.dat. Once shown, the first click clears the suggested name, while a click after typing keeps
// "Bo".
TEST_F(HiScore, InputWhileOpeningDoesNothingButTheFirstClickOnTheNameEmptiesIt)
{
    g_Options.iPlayerName = "Nemo";
    g_Options.iScore = 100;
    GHiScoreWnd* entry = OpenAt<GHiScoreWnd>(-1);
    root.Update(10.0f);
    Key(13);
    Key(27);
    EXPECT_EQ(entry->GetScreenState(), GInterface::SCREEN_OPENING);
    EXPECT_FALSE(fs::exists(fs::path(log.Folder().Path()) / "top.dat"));
    Show();
    Click(entry->GetNameField());
    EXPECT_EQ(Text(entry->GetNameField()), "");
    Type("Bo");
    Click(entry->GetNameField());
    EXPECT_EQ(Text(entry->GetNameField()), "Bo");
}

TEST_F(HiScore, TheTableOfTheGameKindIsUsedAndAGivenRowKeepsTheTableInMemory)
{
    g_Options.GameKind = 0;
    std::string name = "Im Speicher";
    // This entry is inserted but not saved. If opening with row 0 reloaded the table from disk, it
    // would be lost and 1000 would take row 0 instead of row 1.
    ASSERT_EQ(Top10TableOfKind(0).Insert(name, 2000), 0);
    g_Options.iScore = 1000;
    OpenAt<GHiScoreWnd>(0);
    Show();
    Key(13);
    EXPECT_EQ(g_Options.HighScoreRow, 1);
    const GTop10Table strategy = Saved(0);
    EXPECT_EQ(strategy.Name(0), "Im Speicher");
    EXPECT_EQ(strategy.Score(1), 1000);
    // The same top.dat also loads for kind 1, and that table is still empty although kind 0 has
    // just been saved.
    EXPECT_EQ(Saved(1).Score(0), 0);
}

using TopTen = ScoreScreens;

TEST_F(TopTen, AFreshTableShowsTenEmptyRowsNoClearAndRowZeroViolet)
{
    GTop10Wnd* top = OpenAt<GTop10Wnd>(-1);
    // The default colour is read from a new OText, so the check follows that default if it
    // changes.
    const OVector4 white = OText().textMaterial.ambient;
    for (int row = 0; row < GTop10Table::ROWS; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Text(top->GetNameField(row)), "Leer");
        EXPECT_EQ(Text(top->GetScoreField(row)), "0 ");
        EXPECT_EQ(top->GetScoreField(row)->GetLabel()->alignment, 2);
        EXPECT_EQ(top->GetNameField(row)->GetLabel()->alignment, 0);
        EXPECT_EQ(top->GetNameField(row)->GetState() & (EDIT_EDITABLE | CTRL_HITTABLE), 0u);
        const OVector4 expected = row == 0 ? OVector4(0.9f, 0.4f, 1.0f, 1.0f) : white;
        for (O3DEdit* field : {top->GetNameField(row), top->GetScoreField(row)}) {
            const OVector4& colour = field->GetLabel()->textMaterial.ambient;
            EXPECT_EQ(colour.x, expected.x);
            EXPECT_EQ(colour.y, expected.y);
            EXPECT_EQ(colour.z, expected.z);
        }
    }
    // With an empty table the button is not created, and its group in the scene is hidden too, so
    // no dead picture remains.
    EXPECT_EQ(top->GetClear(), nullptr);
    EXPECT_EQ(top->GetScreenModel().FindModel("btn_clear")->active, 0);
    Show();
    Click(top->GetOk());
    EXPECT_EQ(top->GetResult().keep, 0);
    EXPECT_EQ(top->GetResult().command, CMD_NONE);
}

TEST_F(TopTen, ANewEntryShowsLightRedAndOkStartsANewGame)
{
    // Scores 1000, 900, 800, 700 and 600 fill rows 0 to 4 in order, and 550 then goes to row 5.
    // Insert returns the row it used.
    for (int i = 0; i < 5; ++i) {
        std::string name = "Spieler " + std::to_string(i);
        ASSERT_EQ(Top10TableOfKind(1).Insert(name, 1000 - 100 * i), i);
    }
    std::string name = "100%d%s";
    ASSERT_EQ(Top10TableOfKind(1).Insert(name, 550), 5);
    g_Options.HighScoreRow = 4;
    GTop10Wnd* top = OpenAt<GTop10Wnd>(4);
    // The table in memory, not "top.dat" (there is none).
    EXPECT_EQ(Text(top->GetNameField(4)), "Spieler 4");
    EXPECT_EQ(Text(top->GetScoreField(0)), "1000 ");
    EXPECT_EQ(Text(top->GetNameField(5)), "100%d%s");
    const OVector4& red = top->GetNameField(4)->GetLabel()->textMaterial.ambient;
    EXPECT_EQ(red.x, 1.0f);
    EXPECT_EQ(red.y, 0.4f);
    EXPECT_EQ(top->GetScoreField(4)->GetLabel()->textMaterial.ambient.z, 0.4f);
    // The violet of row 0 also has 0.4 in y, so this rules out both colours: with row 4
    // highlighted, row 0 is not violet.
    EXPECT_NE(top->GetNameField(0)->GetLabel()->textMaterial.ambient.y, 0.4f);
    ASSERT_NE(top->GetClear(), nullptr);
    EXPECT_NE(top->GetScreenModel().FindModel("btn_clear")->active, 0);
    Show();
    Click(top->GetOk());
    EXPECT_EQ(top->GetResult().keep, 0);
    EXPECT_EQ(top->GetResult().command, CMD_NEW_GAME);
    EXPECT_EQ(g_Options.HighScoreRow, -1);
}

// Row 12 is past the last row, so no field may be indexed with it. Row 0 keeps the default colour
// as well, unlike with row -1.
TEST_F(TopTen, ARowOutsideTheTableHighlightsNothing)
{
    GTop10Wnd* top = OpenAt<GTop10Wnd>(12);
    const OVector4 white = OText().textMaterial.ambient;
    for (int row = 0; row < GTop10Table::ROWS; ++row) {
        EXPECT_EQ(top->GetNameField(row)->GetLabel()->textMaterial.ambient.y, white.y) << row;
    }
}

// Unlike the name entry, this screen accepts input while opening and while closing. Escape starts
// the shrink, 200 ms bring the scale below 1, and Enter and then Clear each set it back to 1. The
// last answer decides the command, and the three inputs give three sounds.
TEST_F(TopTen, KeysAndButtonsActInEveryStateAndRestartTheShrink)
{
    std::string name = "Nemo";
    ASSERT_EQ(Top10TableOfKind(1).Insert(name, 10), 0);
    GTop10Wnd* top = OpenAt<GTop10Wnd>(0);
    root.Update(10.0f);
    ASSERT_EQ(top->GetScreenState(), GInterface::SCREEN_OPENING);
    Key(27);
    EXPECT_EQ(top->GetScreenState(), GInterface::SCREEN_CLOSING);
    EXPECT_EQ(top->GetResult().command, CMD_NEW_GAME);
    root.Update(200.0f);
    EXPECT_LT(top->GetScale(), 1.0);
    Key(13);
    EXPECT_EQ(top->GetScale(), 1.0);
    EXPECT_EQ(top->GetScreenState(), GInterface::SCREEN_CLOSING);
    root.Update(200.0f);
    Click(top->GetClear());
    EXPECT_EQ(top->GetScale(), 1.0);
    EXPECT_EQ(top->GetResult().keep, 0);
    EXPECT_EQ(top->GetResult().command, CMD_CONFIRM_CLEAR);
    EXPECT_EQ(Sounds(), 3u);
}

TEST_F(TopTen, AScreenFileWithoutTheClearGroupIsLoggedOnceAndStillOpens)
{
    // Removing a symbolic link leaves its target untouched, so the generated data survives. A real
    // folder then takes its place, holding the two letter sheets and a scene without "btn_clear".
    fs::remove(fs::path(log.Folder().Path()) / "data");
    fs::create_directory(fs::path(log.Folder().Path()) / "data");
    for (const char* sheet : {"abc.tga", "numbers.tga"}) {
        fs::create_symlink(fs::path(GLIMMER_RUN_DIR) / "data" / sheet, fs::path(log.Folder().Path()) / "data" / sheet);
    }
    ASSERT_TRUE(MkSaveModels(log.Folder().Path() + "/data/top_10.yrn", {MkGroup("top_10", {})}));
    GTop10Wnd* top = OpenAt<GTop10Wnd>(-1);
    EXPECT_EQ(top->GetClear(), nullptr);
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        lines += line.find("btn_clear") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    Key(13);
    EXPECT_EQ(top->GetScreenState(), GInterface::SCREEN_CLOSING);
}

TEST_F(ScoreScreens, AnEntryThenClearYesThenOkReportsNothing)
{
    OpenEntry(250);
    Type("Nemo");
    Key(13);
    ASSERT_EQ(g_Options.HighScoreRow, 0);
    // The row stored by the entry screen is handed on here, as it tells the list what to highlight
    // and to use the table in memory.
    GTop10Wnd* top = OpenAt<GTop10Wnd>(g_Options.HighScoreRow);
    Show();
    EXPECT_EQ(Text(top->GetNameField(0)), "Nemo");
    Click(top->GetClear());
    EXPECT_EQ(top->GetResult().command, CMD_CONFIRM_CLEAR);
    Close();
    GAreYouSureWnd* sure = Open<GAreYouSureWnd>();
    Show();
    Click(sure->GetYes());
    EXPECT_EQ(sure->GetResult().command, CMD_TOP10);
    // Yes also drops the score and the row of the entry just made, otherwise the cleared table
    // would be offered the same 250 again.
    EXPECT_EQ(g_Options.iScore, 0);
    EXPECT_EQ(g_Options.HighScoreRow, -1);
    top = OpenAt<GTop10Wnd>(-1);
    Show();
    EXPECT_EQ(top->GetClear(), nullptr);
    EXPECT_EQ(Text(top->GetNameField(0)), "Leer");
    Key(13);
    EXPECT_EQ(top->GetResult().command, CMD_NONE);
    // A score of 0 no longer enters: the next game over goes straight on.
    EXPECT_FALSE(Top10TableOfKind(g_Options.GameKind).Qualifies(g_Options.iScore));
}
} // namespace
