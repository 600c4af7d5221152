/*
 * Drives the application window class with recording doubles for the platform window, scene, game
 * and screens, and checks which calls reach them and in what order. The doubles append short
 * strings to one shared event list, which the tests clear and compare. A typical run creates the
 * window, passes one idle frame to load, marks the open screen as finished, then passes another
 * frame in which that screen goes and its command runs. Options, the current screen and the
 * loading flag are globals, so the fixture resets them before each test. The closing tests leave
 * the fixture aside to check the fatal exit and the real screens.
 */
#include "FakeSurface.h"
#include "LogCapture.h"
#include "ScreenOwner.h"

#include "app/GOptions.h"
#include "app/OMainWindow.h"
#include "app/screens/GAreYouSureWnd.h"
#include "app/screens/GBonusInfoWnd.h"
#include "app/screens/GClosingWnd.h"
#include "app/screens/GCommand.h"
#include "app/screens/GHelpWnd.h"
#include "app/screens/GHiScoreWnd.h"
#include "app/screens/GIntroWnd.h"
#include "app/screens/GMenuWnd.h"
#include "app/screens/GOptionsWnd.h"
#include "app/screens/GPickGameWnd.h"
#include "app/screens/GQuitTheGameWnd.h"
#include "app/screens/GTop10Wnd.h"
#include "app/screens/GInterface.h"
#include "core/OWindowInput.h"
#include "game/GGame.h"
#include "game/GGridConstants.h"
#include "game/GLevelConfig.h"
#include "game/headless/GHeadlessVisualSpace.h"
#include "platform/PFile.h"
#include "ui/O3DInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Two modes with three levels each, which covers the levels 0 and 2 that the tests start. The text
// is fed to g_LevelConfig by the loadFirstFrame hook, so no configuration file is needed on disk.
std::string Config()
{
    return "GridDistance=2.0\nmode0.num_levels=3\nmode0.FieldW=8\nmode0.FieldH=10\n"
           "mode1.num_levels=3\nmode1.FieldW=8\nmode1.FieldH=10\n"
           "mode0.level0.color_list=[0 1 2]\nmode0.level0.try_left=[3 4 5]\nmode0.level0.num_add_lines=[1 1 1]\n"
           "mode0.level0.lines_to_appear=4\n"
           "mode1.level0.color_list=[0 1 2]\nmode1.level0.try_left=[3 4 5]\nmode1.level0.num_add_lines=[1 1 1]\n"
           "mode1.level0.lines_to_appear=4\n";
}

// The program's 1024 x 768 window, with a focus the test can take away.
class FakeWindow : public FakeSurface {
public:
    // The size stays fixed even after a recorded display switch, so the test for 800x600 still
    // expects a scene resize to 1024x768.
    void GetClientSize(int& width, int& height) const override
    {
        width = 1024;
        height = 768;
    }
    bool HasInputFocus() const override { return focus; }

    // Starts true so that ordinary frames do not pause the game; a test clears it through the
    // fixture's fake pointer.
    bool focus = true;
};

// Keeps no state besides the event list. A deletion is recorded too, which lets tests check that
// the game goes before the scene.
class RecordingScene : public GIShellScene {
public:
    explicit RecordingScene(Events& e) : events(e) {}
    ~RecordingScene() override { events.push_back("scene deleted"); }
    // The step is cut to a whole number to keep the strings comparable: 100.0 becomes "scene
    // update 100".
    void Update(double dt) override { events.push_back("scene update " + std::to_string(int(dt))); }
    void Draw() override { events.push_back("scene draw"); }
    void OnMouseMove(int, int) override { events.push_back("scene move"); }
    void OnLMouseDown(int, int) override { events.push_back("scene ldown"); }
    void OnRMouseDown(int, int) override { events.push_back("scene rdown"); }
    void OnResize(int w, int h) override { events.push_back("scene resize " + std::to_string(w) + "x" + std::to_string(h)); }
    void ClearPause() override { events.push_back("scene unpause"); }
    void ShrinkBanners() override { events.push_back("scene shrink"); }
    void SetGrid(GGrid*) override { events.push_back("scene grid"); }
    // Only records the request, so running the tests leaves the real display mode alone.
    void SetDisplayMode(int w, int h) override
    {
        events.push_back("display " + std::to_string(w) + "x" + std::to_string(h));
    }

    // A reference, and the destructor still writes through it, so the list must outlive the scene.
    Events& events;
};

// The real rules for set-up and saving; the run-mode changes and the input
// are only recorded.
class RecordingGame : public GGame {
public:
    // The number becomes the event prefix, so the second game made writes "game2 init" and can be
    // told apart from the one it replaces.
    RecordingGame(Events& e, int n) : events(e), number(n) {}
    ~RecordingGame() override { Log("deleted"); }
    // Logged before the real set-up runs, so the event marks the start of Init and appears even if
    // Init then fails.
    bool Init(GLevelConfig* config) override
    {
        Log("init");
        return GGame::Init(config);
    }
    // Records the level alone; the sniper flag is passed on but leaves no trace in the events.
    void NewGame(int level, bool sniper) override
    {
        Log("new " + std::to_string(level));
        GGame::NewGame(level, sniper);
    }
    void AttachToScene() override { Log("attach"); }
    // The base update is not called, so i_state and GameState keep the values a test gave them
    // however many frames pass. Both steps are logged, the limited one first.
    bool Update(double dt, double realDt) override
    {
        Log("update " + std::to_string(int(dt)) + " " + std::to_string(int(realDt)));
        return false;
    }
    // The run-mode overrides set i_state as well as logging, because later calls on the window
    // depend on it: a second CMD_CONTINUE finds RUN_PLAYING after StopDemo and does nothing.
    void StartDemo() override
    {
        Log("start demo");
        i_state = RUN_DEMO;
    }
    void StopDemo() override
    {
        Log("stop demo");
        i_state = RUN_PLAYING;
    }
    void Pause() override
    {
        Log("pause");
        i_state = RUN_PAUSED;
    }
    void Resume() override
    {
        Log("resume");
        i_state = RUN_PLAYING;
    }
    void OnKeyDown(int key, int) override { Log("key " + std::to_string(key)); }
    void OnKeyUp(int key, int) override { Log("key up " + std::to_string(key)); }
    void OnMouseDown(int, int) override { Log("ldown"); }
    void OnMouseUp(int, int) override { Log("lup"); }

private:
    void Log(const std::string& what) { events.push_back("game" + std::to_string(number) + " " + what); }

    Events& events;
    int number;
};

// A screen that reports what the test sets and records the keys it is given.
class StubScreen : public GInterface {
public:
    // The command that opened the screen serves as its name in the events, so the menu writes
    // "screen 18 deleted" and the intro "screen 16 draw".
    StubScreen(Events& e, int c) : events(e), command(c) {}
    ~StubScreen() override { events.push_back("screen " + std::to_string(command) + " deleted"); }
    // Returns report and never given, so a test can make the two differ and see which pair the
    // window acts on.
    GScreenResult GetResult() const override { return report; }
    void Draw() override { events.push_back("screen " + std::to_string(command) + " draw"); }
    void OnKeyDown(int key, bool*) override { events.push_back("screen key " + std::to_string(key)); }
    void OnKeyUp(int key, bool*) override { events.push_back("screen key up " + std::to_string(key)); }

    Events& events;
    int command;
    // The pair the window handed over at initialisation, stored by the initScreen hook.
    GScreenResult given;
    // The pair the screen claims as its own result. Finish fills it before marking the screen as
    // finished.
    GScreenResult report;
};

// Owns the window under test and the lists its doubles write to. The hooks capture this fixture,
// so they may run only while it lives. Renew can be called again within one test to get a second
// window, while events, games and screens carry on from before.
class Shell : public ::testing::Test {
protected:
    Shell() { Renew(); }
    // A fresh application object, as at process start.
    void Renew()
    {
        // The old window is closed before the globals below are reset, so its closing works on its
        // own options. On the first call there is no window yet, and after Close it must not be
        // closed twice.
        if (window && !closed) {
            window->OnClose();
        }
        closed = false;
        // The new object is constructed before the assignment destroys the old one, so both exist
        // for a moment.
        window = std::make_unique<OMainWindow>();
        // These globals outlive a window, so without the resets a test would start with the
        // options, loading state or level choice left by the previous one.
        g_Options.Reset();
        g_Options.iFirstStart = true;
        g_LoadingPending = true;
        g_GameChosen = false;
        GShellHooks hooks;
        // Makes a game for kinds 0 and 1 and gives null for others, which lets a test try an
        // unknown kind such as 5. The counter rises only when a game is made, so numbers have no
        // gaps.
        hooks.makeGame = [this](int kind) -> std::unique_ptr<GGame> {
            if (kind != 0 && kind != 1) {
                return nullptr;
            }
            return std::make_unique<RecordingGame>(events, ++games);
        };
        hooks.makeScene = [this](OMainWindow&) { return std::make_unique<RecordingScene>(events); };
        // A command missing from opens gets null and leaves no event. Otherwise the window takes
        // over the raw pointer, and the fixture never deletes it.
        hooks.makeScreen = [this](int command) -> GInterface* {
            if (!opens.count(command)) {
                return nullptr;
            }
            events.push_back("open " + std::to_string(command));
            auto* screen = new StubScreen(events, command);
            screens.push_back(screen);
            return screen;
        };
        // Checks that the screen is already the current one when its initialisation starts. The
        // cast holds because makeScreen creates nothing but StubScreen. Returning false for a
        // command in failing imitates a screen that cannot load.
        hooks.initScreen = [this](GInterface* screen, int command, GIScreenOwner*, int keep, int result) {
            EXPECT_EQ(g_CurrentScreen, screen);
            static_cast<StubScreen*>(screen)->given = GScreenResult{keep, result};
            return !failing.count(command);
        };
        // The "load" event comes first, so the order against the intro's drawing can be checked.
        // ASSERT_TRUE returns from this lambda only and does not stop the calling test.
        hooks.loadFirstFrame = [this] {
            events.push_back("load");
            ASSERT_TRUE(g_LevelConfig->LoadFromText(Config()));
        };
        window->SetHooks(std::move(hooks));
        // Ownership goes to the window; fake is a borrowed pointer, to be used only while that
        // window keeps its surface.
        window->SetWindowFactory([this](const PWindowRequest&) {
            auto made = std::make_unique<FakeWindow>();
            fake = made.get();
            return made;
        });
    }
    ~Shell() override
    {
        if (window && !closed) {
            window->OnClose();
        }
        // Put back because the distance is a global and the configuration text carries its own
        // GridDistance, which must not leak into other tests.
        g_GridDistance = GRID_DISTANCE_AT_START;
    }

    void Create() { ASSERT_TRUE(window->Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1)); }
    // Created, the intro finished and removed: the first game plays, no screen open.
    void StartPlaying()
    {
        // The order matters: the first frame does the loading, and a finished screen is not
        // removed before that. Only the second frame ends the intro and makes game 1.
        Create();
        window->OnIdle(16.0);
        Finish(0, CMD_INTRO_DONE);
        window->OnIdle(16.0);
        ASSERT_NE(window->GetGame(), nullptr);
        ASSERT_FALSE(window->IsScreenOpen());
        // Start-up events are dropped, so tests compare only what follows from their own calls.
        events.clear();
    }
    // The open screen finishes reporting {keep, command}.
    void Finish(int keep, int command)
    {
        // Only marks the screen. The removal, and with keep 0 the command, happen in a later
        // OnIdle, so callers pass a frame before checking. The report is set first so that it is
        // ready when that frame reads it.
        auto* screen = static_cast<StubScreen*>(g_CurrentScreen);
        ASSERT_NE(screen, nullptr);
        screen->report = GScreenResult{keep, command};
        window->GetScreenOwner()->SetFinishedScreen(screen);
    }
    // Null when no screen is open. The cast is valid only with this fixture's makeScreen hook.
    StubScreen* Open() const { return static_cast<StubScreen*>(g_CurrentScreen); }
    size_t Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
    // Index of the first event, or the size when missing.
    size_t At(const std::string& event) const
    {
        // A missing event ranks behind each recorded one, so EXPECT_LT(At(a), At(b)) fails when a
        // never happened.
        return std::find(events.begin(), events.end(), event) - events.begin();
    }
    void Close()
    {
        window->OnClose();
        // Tells Renew and the destructor that this window has had its OnClose, so they skip
        // theirs.
        closed = true;
    }

    LogCapture log;
    // The rules' own visual space, for the games' set-up.
    GHeadlessVisualSpace visuals;
    // Declared before window and so destroyed after it: the scene, game and screens owned by the
    // window can still record their deletion.
    Events events;
    // Commands for which makeScreen supplies a screen. Tests insert more when they need them;
    // leaving one out makes its command open nothing.
    std::set<int> opens{CMD_INTRO, CMD_MENU, CMD_CONFIRM_QUIT, CMD_MORE, CMD_CONFIRM_CLEAR};
    // Commands whose screen is made but fails to initialise, unlike those absent from opens, which
    // get no screen.
    std::set<int> failing;
    // Screens in the order they were made, including deleted ones. Use it for its size, since
    // older pointers may dangle.
    std::vector<StubScreen*> screens;
    // Not reset by Renew, so it is also the number of the newest game in the event strings.
    int games = 0;
    bool closed = false;
    FakeWindow* fake = nullptr;
    std::unique_ptr<OMainWindow> window;
};

// With no options file the start counts as the first one, so saves left in the folder must go. The
// intro gets the pair {0, CMD_INTRO_DONE}, and there is no game until that command runs.
TEST_F(Shell, CreateWithoutOptionsDeletesBothSavesAndOpensTheIntro)
{
    log.Folder().Write(GGame::SAVE_FILE, "x");
    log.Folder().Write(GGame::DEMO_SAVE_FILE, "x");
    Create();
    EXPECT_FALSE(PFileExists(GGame::SAVE_FILE));
    EXPECT_FALSE(PFileExists(GGame::DEMO_SAVE_FILE));
    EXPECT_TRUE(g_Options.iFirstStart);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->command, CMD_INTRO);
    EXPECT_EQ(Open()->given.keep, 0);
    EXPECT_EQ(Open()->given.command, CMD_INTRO_DONE);
    EXPECT_EQ(window->GetIntroScreen(), Open());
    EXPECT_EQ(window->GetFrameInterval(), 1.0);
    EXPECT_FALSE(window->GetIdleSleep());
    EXPECT_EQ(g_Shell, window.get());
    EXPECT_NE(g_LevelConfig, nullptr);
    EXPECT_EQ(window->GetGame(), nullptr);
    EXPECT_TRUE(log.Contains("Glimmerdeep 1.3.C404.D352.L161"));
}

TEST_F(Shell, CreateSwitchesTheDisplayByTheSavedResolution)
{
    // Resolution 2 expects no display event, yet GetShownResolution must still report 2, so the
    // value is recorded even when nothing is switched.
    const struct {
        int resolution;
        const char* display; // null: no switch
    } cases[] = {{0, "display 800x600"}, {1, "display 1024x768"}, {2, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        g_Options.Reset();
        g_Options.iResolution = c.resolution;
        // An existing options file is what separates this start from a first one, and the saved
        // game written next must therefore survive Create.
        ASSERT_TRUE(g_Options.Save());
        log.Folder().Write(GGame::SAVE_FILE, "kept");
        // A separate window for each case, with its own hooks, so the start-up events are not
        // mixed with those of the fixture's window.
        OMainWindow other;
        GShellHooks hooks;
        hooks.makeScene = [this](OMainWindow&) { return std::make_unique<RecordingScene>(events); };
        // No intro is made, which keeps screen events out of the exact comparison below.
        hooks.makeScreen = [](int) -> GInterface* { return nullptr; };
        other.SetHooks(hooks);
        other.SetWindowFactory([](const PWindowRequest&) { return std::make_unique<FakeWindow>(); });
        events.clear();
        ASSERT_TRUE(other.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
        EXPECT_TRUE(PFileExists(GGame::SAVE_FILE));
        EXPECT_EQ(other.GetShownResolution(), c.resolution);
        Events expected;
        if (c.display != nullptr) {
            expected.push_back(c.display);
        }
        // Expected in each case and after any display switch: resolution 0 gives "display
        // 800x600", then "scene resize 1024x768".
        expected.push_back("scene resize 1024x768");
        EXPECT_EQ(events, expected);
        other.OnClose();
    }
}

TEST_F(Shell, CloseSavesThePlayersGameAndDiscardsTheScreen)
{
    const struct {
        int runMode;
        bool screen;
        bool saved;
    } cases[] = {
        {GGame::RUN_PLAYING, false, true}, {GGame::RUN_DEMO, false, true},   {GGame::RUN_PAUSED, false, true},
        {GGame::RUN_FINISHED, false, false}, {GGame::RUN_PLAYING, true, true}, {GGame::RUN_DEMO, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.runMode << " screen " << c.screen);
        // Each case starts without a player save and with a demo save, so a player save found
        // afterwards was written in this round, and a missing demo save was deleted in it.
        std::remove(GGame::SAVE_FILE);
        log.Folder().Write(GGame::DEMO_SAVE_FILE, "x");
        Renew();
        StartPlaying();
        // Set directly rather than through StartDemo or Pause, so no run-mode event is logged by
        // the preparation.
        window->GetGame()->i_state = c.runMode;
        if (c.screen) {
            ASSERT_TRUE(window->Dispatch(CMD_MENU));
            // The screen has a command ready but is not marked as finished. Closing must drop it;
            // had the command run, "start demo" would be in the list.
            Open()->report = GScreenResult{0, CMD_DEMO};
        }
        events.clear();
        Close();
        EXPECT_EQ(PFileExists(GGame::SAVE_FILE), c.saved);
        EXPECT_FALSE(PFileExists(GGame::DEMO_SAVE_FILE));
        EXPECT_TRUE(PFileExists(GOptions::FILE_NAME));
        EXPECT_FALSE(g_Options.iFirstStart);
        // Game numbers go on across Renew, so the third case looks for "game3".
        const std::string game = "game" + std::to_string(games);
        EXPECT_EQ(Count(game + " stop demo"), c.runMode == GGame::RUN_DEMO ? 1u : 0u);
        EXPECT_EQ(Count(game + " start demo"), 0u); // the screen's command did not run
        EXPECT_EQ(Count("screen 18 deleted"), c.screen ? 1u : 0u);
        EXPECT_LT(At(game + " deleted"), At("scene deleted"));
        EXPECT_EQ(window->GetGame(), nullptr);
        EXPECT_EQ(g_RootInterface, nullptr);
        EXPECT_FALSE(window->IsScreenOpen());
        EXPECT_EQ(g_LevelConfig, nullptr);
    }
}

// The new game is initialised while the intro still exists. The frame that makes this change draws
// the scene once but does not update it.
TEST_F(Shell, IntroDoneCreatesTheFirstGameBeforeTheIntroGoes)
{
    Create();
    events.clear();
    // The first frame draws the intro, then loads; nothing else moves.
    window->OnIdle(16.0);
    EXPECT_EQ(events, (Events{"screen 16 draw", "load"}));
    EXPECT_FALSE(g_LoadingPending);
    events.clear();
    Finish(0, CMD_INTRO_DONE);
    window->OnIdle(16.0);
    EXPECT_LT(At("game1 init"), At("screen 16 deleted"));
    EXPECT_LT(At("game1 new 0"), At("game1 attach"));
    EXPECT_EQ(Count("scene draw"), 1u);
    EXPECT_EQ(Count("scene update 16"), 0u);
    EXPECT_EQ(window->GetIntroScreen(), nullptr);
    EXPECT_FALSE(window->IsScreenOpen());
    EXPECT_EQ(g_CurrentScreen, nullptr);
}

// Here the intro is finished before any frame has run, the reverse of the order in StartPlaying.
TEST_F(Shell, AFinishedScreenWaitsForTheLoading)
{
    Create();
    Finish(0, CMD_INTRO_DONE);
    window->OnIdle(16.0);
    // Removed only in the next frame, once the first frame has loaded.
    EXPECT_EQ(Count("screen 16 deleted"), 0u);
    window->OnIdle(16.0);
    EXPECT_EQ(Count("screen 16 deleted"), 1u);
}

TEST_F(Shell, FramesLimitTheStepAndSkipTheGameWhileAScreenIsOpen)
{
    StartPlaying();
    window->OnIdle(250.0);
    // A step of 250 is limited to 100. The game receives both values, the scene just the limited
    // one.
    EXPECT_EQ(events, (Events{"game1 update 100 250", "scene update 100", "scene draw"}));
    events.clear();
    ASSERT_TRUE(window->Dispatch(CMD_MENU));
    // Drops the events of opening the menu, so the frame alone is compared. The scene still moves
    // behind the menu, but the game gets no update.
    events.clear();
    window->OnIdle(250.0);
    EXPECT_EQ(events, (Events{"scene update 100", "scene draw"}));
}

TEST_F(Shell, LosingTheFocusPausesOnlyWithNoScreenOpen)
{
    StartPlaying();
    ASSERT_TRUE(window->Dispatch(CMD_MENU));
    fake->focus = false;
    window->OnIdle(16.0);
    EXPECT_EQ(Count("game1 pause"), 0u);
    Finish(1, CMD_NONE);
    // The first of these frames removes the menu and the second runs with no screen open. The
    // focus stays lost throughout, yet exactly one pause is expected.
    window->OnIdle(16.0);
    window->OnIdle(16.0);
    EXPECT_EQ(Count("game1 pause"), 1u);
}

TEST_F(Shell, FinishedScreensRunTheirCommandOnlyWithKeepZero)
{
    StartPlaying();
    // Keep 1: removed and deleted, nothing runs.
    ASSERT_TRUE(window->Dispatch(CMD_MENU));
    Finish(1, CMD_CONFIRM_QUIT);
    events.clear();
    window->OnIdle(16.0);
    // The frame that removes a screen still draws the scene but updates neither the game nor the
    // scene.
    EXPECT_EQ(events, (Events{"screen 18 deleted", "scene draw"}));
    EXPECT_FALSE(window->IsScreenOpen());
    // Keep 0 opening the next screen: it is open when the old one goes.
    ASSERT_TRUE(window->Dispatch(CMD_MENU));
    Finish(0, CMD_CONFIRM_QUIT);
    events.clear();
    window->OnIdle(16.0);
    // The order shows that the command runs before the old screen is deleted. The window must
    // therefore keep the new screen as current while it removes the old one.
    EXPECT_EQ(events, (Events{"open 10", "scene shrink", "screen 18 deleted", "scene draw"}));
    ASSERT_TRUE(window->IsScreenOpen());
    EXPECT_EQ(Open()->command, CMD_CONFIRM_QUIT);
    EXPECT_EQ(window->GetInterface(), g_RootInterface);
}

// Three rules are covered. With a screen open, mouse events are dropped and keys go to the screen.
// During the demonstration, left clicks and keys open the menu instead of reaching the game. Right
// clicks and moves go to the scene in either mode while no screen is open.
TEST_F(Shell, InputRouting)
{
    enum Event { L_DOWN, L_UP, R_DOWN, MOVE, KEY };
    const struct {
        bool screen;
        bool demo;
        Event event;
        Events expected;
    } cases[] = {
        {false, false, L_DOWN, {"game1 ldown", "scene unpause", "scene ldown"}},
        {false, false, L_UP, {"game1 lup"}},
        {false, false, R_DOWN, {"scene rdown"}},
        {false, false, MOVE, {"scene move"}},
        {false, false, KEY, {"game1 key 32"}},
        {false, true, L_DOWN, {"open 18", "scene shrink"}},
        {false, true, L_UP, {"open 18", "scene shrink"}},
        {false, true, R_DOWN, {"scene rdown"}},
        {false, true, MOVE, {"scene move"}},
        {false, true, KEY, {"open 18", "scene shrink"}},
        {true, false, L_DOWN, {}},
        {true, false, L_UP, {}},
        {true, false, R_DOWN, {}},
        {true, false, MOVE, {}},
        {true, false, KEY, {"screen key 32"}},
        {true, true, L_DOWN, {}},
    };
    StartPlaying();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << " demo " << c.demo << " event " << c.event);
        // One game serves the whole table, so its mode is set anew for each row; otherwise a demo
        // row would affect the next one.
        window->GetGame()->i_state = c.demo ? GGame::RUN_DEMO : GGame::RUN_PLAYING;
        if (c.screen) {
            ASSERT_TRUE(window->Dispatch(CMD_MENU));
        }
        events.clear();
        switch (c.event) {
        case L_DOWN: window->OnLMouseDown(5, 6); break;
        case L_UP: window->OnLMouseUp(5, 6); break;
        case R_DOWN: window->OnRMouseDown(5, 6); break;
        case MOVE: window->OnMouseMove(5, 6); break;
        case KEY: window->OnKeyDown(32, 0); break;
        }
        EXPECT_EQ(events, c.expected);
        // The menu may have been opened by the row or by its input. Keep 1 closes it without
        // running a command, so the next row starts with no screen.
        if (window->IsScreenOpen()) {
            Finish(1, CMD_NONE);
            window->OnIdle(1.0);
        }
    }
}

// Key codes appear as numbers in the events: 27 is Escape. CMD_HELP is not in opens here, so the
// F1 release finds no screen to open.
TEST_F(Shell, KeyReleasesOpenTheMenuAndNeverReachTheGame)
{
    StartPlaying();
    window->OnKeyDown(OMainWindow::KEY_ESCAPE, 0);
    window->OnKeyUp(OMainWindow::KEY_ESCAPE, 0);
    // The press reaches the game, the release opens the menu.
    EXPECT_EQ(events, (Events{"game1 key 27", "open 18", "scene shrink"}));
    events.clear();
    // With the menu open Escape goes to the screen only.
    window->OnKeyDown(OMainWindow::KEY_ESCAPE, 0);
    window->OnKeyUp(OMainWindow::KEY_ESCAPE, 0);
    EXPECT_EQ(events, (Events{"screen key 27", "screen key up 27"}));
    Finish(1, CMD_NONE);
    window->OnIdle(1.0);
    events.clear();
    // F1 opens no help screen yet, and the release never reaches the game.
    window->OnKeyUp(OMainWindow::KEY_F1, 0);
    window->OnKeyUp(GGame::PAUSE_KEY, 0);
    EXPECT_EQ(events, Events{});
}

TEST_F(Shell, MenuFromSceneOnlyWhileTheGameGoesOn)
{
    StartPlaying();
    // Both values have to allow it: the run mode must be playing or paused, and the state must not
    // be lost, level end or game end. The last row has a fitting state but a finished run mode.
    const struct {
        int runMode;
        int state;
        bool opens;
    } cases[] = {
        {GGame::RUN_PLAYING, GGame::STATE_AIMING, true},    {GGame::RUN_PAUSED, GGame::STATE_FLYING, true},
        {GGame::RUN_PLAYING, GGame::STATE_LOST, false},     {GGame::RUN_PLAYING, GGame::STATE_LEVEL_END, false},
        {GGame::RUN_PLAYING, GGame::STATE_GAME_END, false}, {GGame::RUN_FINISHED, GGame::STATE_AIMING, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runMode << " " << c.state);
        window->GetGame()->i_state = c.runMode;
        window->GetGame()->GameState = c.state;
        window->MenuFromScene();
        EXPECT_EQ(window->IsScreenOpen(), c.opens);
        if (window->IsScreenOpen()) {
            // A second call with the menu open opens nothing more.
            const size_t before = screens.size();
            window->MenuFromScene();
            EXPECT_EQ(screens.size(), before);
            Finish(1, CMD_NONE);
            window->OnIdle(1.0);
        }
    }
}

// Opening the menu stores the current resolution, here 0, as the shown one. Later calls of
// ApplyResolution compare against it.
TEST_F(Shell, OpeningAScreenResumesAPausedGameAndRecordsTheResolution)
{
    StartPlaying();
    window->GetGame()->i_state = GGame::RUN_PAUSED;
    g_Options.iResolution = 0;
    ASSERT_TRUE(window->Dispatch(CMD_MENU));
    EXPECT_EQ(Count("game1 resume"), 1u);
    EXPECT_EQ(window->GetShownResolution(), 0);
    events.clear();
    // Nothing changed since the screen opened: nothing is switched.
    window->ApplyResolution();
    // An unknown value is recorded as shown but switches nothing. The following change from 7 to 1
    // gives the single display event.
    g_Options.iResolution = 7;
    window->ApplyResolution();
    EXPECT_EQ(window->GetShownResolution(), 7);
    g_Options.iResolution = 1;
    window->ApplyResolution();
    EXPECT_EQ(events, Events{"display 1024x768"});
}

TEST_F(Shell, NewGameDeletesTheOldGameAfterTheNewInit)
{
    StartPlaying();
    // The chosen flag makes the level count: with it set, level 2 starts as "game2 new 2". The
    // command then clears it, so the same level 2 below leads to "game3 new 0".
    g_Options.iLevel = 2;
    g_GameChosen = true;
    ASSERT_TRUE(window->Dispatch(CMD_NEW_GAME));
    EXPECT_LT(At("game2 init"), At("game1 deleted"));
    EXPECT_LT(At("game1 deleted"), At("scene grid"));
    EXPECT_LT(At("scene grid"), At("game2 new 2"));
    EXPECT_FALSE(g_GameChosen);
    EXPECT_EQ(g_Options.HighScoreRow, -1);
    // Without the choice screen the next game starts at level 0.
    g_Options.iLevel = 2;
    ASSERT_TRUE(window->Dispatch(CMD_NEW_GAME));
    EXPECT_EQ(Count("game3 new 0"), 1u);
    // An unknown game kind keeps the current game.
    g_Options.GameKind = 5;
    events.clear();
    ASSERT_TRUE(window->Dispatch(CMD_NEW_GAME));
    EXPECT_EQ(events, Events{});
    EXPECT_NE(window->GetGame(), nullptr);
}

TEST_F(Shell, GameOverWithoutAQualifyingScoreStartsANewGameAtLevelZero)
{
    StartPlaying();
    // A chosen level 2 would start a plain new game at level 2. Setting it here shows that game
    // over ignores the choice and goes back to level 0.
    g_GameChosen = true;
    g_Options.iLevel = 2;
    g_Options.iScore = 0;
    EXPECT_TRUE(window->Dispatch(GIShell::CMD_GAME_OVER));
    EXPECT_EQ(Count("game2 new 0"), 1u);
    EXPECT_EQ(g_Options.iLevel, 0);
    EXPECT_FALSE(window->IsScreenOpen());
}

TEST_F(Shell, DemoMenuAndContinue)
{
    StartPlaying();
    // Without a game neither does anything: checked on a fresh window below.
    ASSERT_TRUE(window->Dispatch(CMD_DEMO));
    // Opening the menu leaves the demonstration's run mode in place, but the game is not updated
    // while the menu is open.
    ASSERT_TRUE(window->Dispatch(CMD_MENU));
    EXPECT_EQ(window->GetGame()->i_state, GGame::RUN_DEMO);
    window->OnIdle(16.0);
    EXPECT_EQ(Count("game1 update 16 16"), 0u);
    Finish(0, CMD_CONTINUE);
    window->OnIdle(16.0);
    EXPECT_EQ(Count("game1 stop demo"), 1u);
    // Continue outside the demonstration does nothing.
    ASSERT_TRUE(window->Dispatch(CMD_CONTINUE));
    EXPECT_EQ(Count("game1 stop demo"), 1u);
}

TEST_F(Shell, CommandsWithoutAGameOrARowDoNothing)
{
    Create();
    // The intro is open from Create and its events are dropped; the window has no game yet because
    // no frame has finished the intro.
    events.clear();
    // The screen commands in this list are absent from opens, so they get null from makeScreen. 77
    // is not a known command.
    const int commands[] = {CMD_DEMO, CMD_CONTINUE, CMD_NONE, CMD_ACCEPT, CMD_OPTIONS_DONE, CMD_OPTIONS, CMD_TOP10,
        CMD_PICK_GAME, CMD_HELP, CMD_BONUS_INFO, CMD_TOP10_NEW_ENTRY, 77};
    for (int command : commands) {
        SCOPED_TRACE(command);
        (void)window->Dispatch(command);
    }
    EXPECT_EQ(events, Events{});
    // CMD_PICK_GAME sets the flag only when its screen really opens, and here none was made.
    EXPECT_FALSE(g_GameChosen);
}

TEST_F(Shell, CloseTwiceEndsTheLoopOnce)
{
    Create();
    ASSERT_TRUE(window->Dispatch(CMD_CLOSE));
    // The second close must be accepted although the handle is already gone. Run then starts on a
    // closed window and has to return 0 instead of waiting.
    ASSERT_TRUE(window->Dispatch(CMD_CLOSE));
    EXPECT_EQ(window->GetHandle(), nullptr);
    EXPECT_EQ(window->Run(), 0);
}

TEST_F(Shell, AScreenWhoseInitFailsIsFinishedWithThePairItWasGiven)
{
    // A missing intro still starts the game, and so does a missing name entry
    // or table after a lost game; a missing closing picture still ends the program.
    const struct {
        // CMD_MORE stands last because it ends the program, after which the window could not serve
        // another case.
        int command;
        bool newGame;
        bool closes;
    } cases[] = {{CMD_INTRO, true, false}, {CMD_MENU, false, false}, {CMD_TOP10, false, false},
        {CMD_GAME_OVER, true, false}, {CMD_TOP10_NEW_ENTRY, true, false}, {CMD_MORE, false, true}};
    // These commands must produce a screen, since the test is about a failing initialisation and
    // not about a missing screen.
    opens.insert({CMD_TOP10, CMD_GAME_OVER, CMD_TOP10_NEW_ENTRY});
    Create();
    window->OnIdle(16.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // On the first pass this is the intro from Create. Keep 1 removes it without starting a
        // game, which would upset the count taken below.
        if (window->IsScreenOpen()) {
            Finish(1, CMD_NONE);
            window->OnIdle(1.0);
        }
        // Replaces the whole set, so just this case's command fails.
        failing = {c.command};
        // A score an empty table takes; each new game sets it back to 0.
        g_Options.iScore = 500;
        const int before = games;
        ASSERT_TRUE(window->Dispatch(c.command));
        ASSERT_NE(Open(), nullptr);
        // Whatever the screen itself would report.
        Open()->report = GScreenResult{0, CMD_CONFIRM_QUIT};
        EXPECT_EQ(window->GetFinishedScreen(), Open());
        window->OnIdle(1.0);
        EXPECT_FALSE(window->IsScreenOpen());
        EXPECT_EQ(games, before + (c.newGame ? 1 : 0));
        EXPECT_EQ(window->GetHandle() == nullptr, c.closes);
        EXPECT_TRUE(log.Contains("OMainWindow::OpenScreen: screen for command " + std::to_string(c.command)));
    }
}

TEST_F(Shell, AScreenFailingWhileTheLastScreensCommandRunsIsRemovedNextFrame)
{
    StartPlaying();
    ASSERT_TRUE(window->Dispatch(CMD_MENU));
    failing = {CMD_CONFIRM_QUIT};
    Finish(0, CMD_CONFIRM_QUIT);
    // This frame runs the menu's command, which opens the failing screen, and then removes the
    // menu. The removal must not clear the finished mark that the new screen has just received.
    window->OnIdle(1.0);
    ASSERT_TRUE(window->IsScreenOpen());
    EXPECT_EQ(Open()->command, CMD_CONFIRM_QUIT);
    EXPECT_EQ(window->GetFinishedScreen(), Open());
    window->OnIdle(1.0);
    EXPECT_FALSE(window->IsScreenOpen());
    EXPECT_EQ(Count("screen 10 deleted"), 1u);
}

TEST_F(Shell, F1OpensHelpOnItsReleaseAndHandsTheReleaseToIt)
{
    opens.insert(CMD_HELP);
    StartPlaying();
    window->OnKeyDown(OMainWindow::KEY_F1, 0);
    window->OnKeyUp(OMainWindow::KEY_F1, 0);
    // The release arrives after the help has opened, so the new screen gets a key release without
    // having seen the press.
    EXPECT_EQ(events, (Events{"game1 key 112", "open 24", "scene shrink", "screen key up 112"}));
    // With the help open F1 opens nothing more.
    events.clear();
    window->OnKeyUp(OMainWindow::KEY_F1, 0);
    EXPECT_EQ(events, Events{"screen key up 112"});
}

TEST_F(Shell, TheGameChoiceKeepsItsLevelForOneNewGame)
{
    opens.insert(CMD_PICK_GAME);
    StartPlaying();
    ASSERT_TRUE(window->Dispatch(CMD_PICK_GAME));
    EXPECT_TRUE(g_GameChosen);
    // Set after the choice screen opened, in place of a pick by the player. Finishing with
    // CMD_NEW_GAME then starts game 2 at this level.
    g_Options.iLevel = 2;
    Finish(0, CMD_NEW_GAME);
    window->OnIdle(1.0);
    EXPECT_EQ(Count("game2 new 2"), 1u);
    EXPECT_FALSE(g_GameChosen);
    // Even when the kind makes no game, the choice is spent.
    g_GameChosen = true;
    // Kind 5 makes no game, so the counter stays at 2 and the next successful one is game 3. It
    // starts at level 0 although iLevel is 2, because the failed attempt used up the choice.
    g_Options.GameKind = 5;
    ASSERT_TRUE(window->Dispatch(CMD_NEW_GAME));
    EXPECT_FALSE(g_GameChosen);
    g_Options.GameKind = 0;
    g_Options.iLevel = 2;
    ASSERT_TRUE(window->Dispatch(CMD_NEW_GAME));
    EXPECT_EQ(Count("game3 new 0"), 1u);
}

// EXPECT_EXIT runs its statement in a child process, so the test process itself survives. The log
// text is checked afterwards in the parent, which works only while the log goes somewhere both
// processes can reach.
TEST(ShellDeathTest, FatalStartFailureEndsWith255AfterTheMessage)
{
    LogCapture log;
    EXPECT_EXIT(ExitStartFailed("Error: some files cannot be loaded! Please reinstall."), testing::ExitedWithCode(255),
        "");
    EXPECT_TRUE(log.Contains("Error: some files cannot be loaded! Please reinstall."));
    // ExitStartFailed accepts null as its message here. The text checked below must then come from
    // ReportLoadFailure itself.
    EXPECT_EXIT(
        GLevelConfig::ReportLoadFailure([](int) { ExitStartFailed(nullptr); }), testing::ExitedWithCode(255), "");
    EXPECT_TRUE(log.Contains("Can not read data/bubbles.cfg"));
}

} // namespace

namespace {

// The real screens on the generated data: each command opens its own and
// initialises it without a failure line.
TEST(ShellScreens, EachCommandOpensItsScreen)
{
    LogCapture log;
    InRunFolder run;
    ASSERT_TRUE(run.entered);
    GIntroWnd::SetupCamera(1024, 768);
    g_Options.Reset();
    g_LoadingPending = true;
    Events events;
    OMainWindow window;
    GShellHooks hooks;
    // makeScreen and initScreen are left unset, so the window falls back on its own screens.
    // makeGame gives null, which keeps the rules out of this test.
    hooks.makeScene = [&events](OMainWindow&) { return std::make_unique<RecordingScene>(events); };
    hooks.makeGame = [](int) { return nullptr; };
    window.SetHooks(hooks);
    window.SetWindowFactory([](const PWindowRequest&) { return std::make_unique<FakeWindow>(); });
    // The run folder is left as it was found.
    const bool hadOptions = PFileExists(GOptions::FILE_NAME);
    ASSERT_TRUE(window.Create("Glimmerdeep", "Glimmerdeep", 1024, 768, 1));
    EXPECT_NE(dynamic_cast<GIntroWnd*>(g_CurrentScreen), nullptr);
    // Each row has a check of the screen's class and, where needed, a step that sets options
    // before the command. The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        int command;
        bool (*is)(GInterface*);
        void (*prepare)() = nullptr;
    } cases[] = {
        {CMD_MENU, [](GInterface* s) { return dynamic_cast<GMenuWnd*>(s) != nullptr; }, nullptr},
        {CMD_CONFIRM_QUIT, [](GInterface* s) { return dynamic_cast<GQuitTheGameWnd*>(s) != nullptr; }, nullptr},
        {CMD_CONFIRM_CLEAR, [](GInterface* s) { return dynamic_cast<GAreYouSureWnd*>(s) != nullptr; }, nullptr},
        {CMD_MORE, [](GInterface* s) { return dynamic_cast<GClosingWnd*>(s) != nullptr; }, nullptr},
        {CMD_HELP, [](GInterface* s) { return dynamic_cast<GHelpWnd*>(s) != nullptr; }, nullptr},
        {CMD_PICK_GAME, [](GInterface* s) { return dynamic_cast<GPickGameWnd*>(s) != nullptr; }, nullptr},
        {CMD_TOP10,
            [](GInterface* s) {
                auto* top = dynamic_cast<GTop10Wnd*>(s);
                // The same HighScoreRow of 3 is prepared for both table commands. The plain table
                // must ignore it and report -1, while the new-entry form must take it over.
                return top != nullptr && top->GetRow() == -1;
            },
            [] { g_Options.HighScoreRow = 3; }},
        {CMD_TOP10_NEW_ENTRY,
            [](GInterface* s) {
                auto* top = dynamic_cast<GTop10Wnd*>(s);
                return top != nullptr && top->GetRow() == 3;
            },
            [] { g_Options.HighScoreRow = 3; }},
        // A score no table holds qualifies.
        {CMD_GAME_OVER, [](GInterface* s) { return dynamic_cast<GHiScoreWnd*>(s) != nullptr; },
            [] { g_Options.iScore = 2000000000; }},
        {CMD_BONUS_INFO, [](GInterface* s) { return dynamic_cast<GBonusInfoWnd*>(s) != nullptr; },
            [] { g_Options.BonusInfoName = "info_remove_line.yrn"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The previous screen goes as a finished one would.
        window.SetFinishedScreen(g_CurrentScreen);
        // A finished screen stays until loading is over, so the flag is cleared to let the next
        // frame remove it without loading.
        g_LoadingPending = false;
        window.OnIdle(1.0);
        ASSERT_FALSE(window.IsScreenOpen());
        if (c.prepare != nullptr) {
            // Runs after the previous screen has gone and before the command, so the options are
            // in place when the new screen is initialised.
            c.prepare();
        }
        ASSERT_TRUE(window.Dispatch(c.command));
        EXPECT_TRUE(c.is(g_CurrentScreen));
        // A screen that fails to initialise is marked as finished at once, so null here means that
        // the initialisation succeeded.
        EXPECT_EQ(window.GetFinishedScreen(), nullptr);
    }
    window.OnClose();
    // OnClose writes the options file, so it is removed only if it was not there before the test.
    if (!hadOptions) {
        (void)std::remove(GOptions::FILE_NAME);
    }
    // Opening the game choice set this global and no new game has used it up, so it is cleared for
    // the tests that follow.
    g_GameChosen = false;
}

} // namespace
