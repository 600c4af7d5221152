/*
 * Runs the program from window creation to shutdown: each frame advances the game and draws either
 * the scene or the intro, and numbered commands start games and open or follow up screens.
 * Dispatch is the centre; screens, input handlers and the scene reach it to change what is shown.
 * A screen never goes away at once: it is marked as finished, and a later OnIdle takes it down and
 * runs the command it leaves behind. The intro must be open for the first-frame loading to run,
 * and the first game is made after that. While a screen is open, the game is not updated and gets
 * no input.
 */
#include "app/OMainWindow.h"

#include "app/GOptions.h"
#include "app/GTop10Table.h"
#include "app/scene/GResources.h"
#include "app/scene/GVisualSpace.h"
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
#include "core/OLog.h"
#include "core/OMusic.h"
#include "core/OSound.h"
#include "game/GGame.h"
#include "game/GGameArcade.h"
#include "game/GGun.h"
#include "game/GLevelConfig.h"
#include "platform/PClock.h"
#include "platform/PRandom.h"
#include "render/OGLRenderer.h"
#include "render/ORenderer.h"
#include "ui/O3DInterface.h"

#include <cstdio>
#include <cstdlib>

GLevelConfig* g_LevelConfig = nullptr;
O3DInterface* g_RootInterface = nullptr;
// Not an owner: the root interface owns the screen, and DeleteRoot clears this pointer along with
// it.
GInterface* g_CurrentScreen = nullptr;
// Stays true until LoadFirstFrame is through; until then OnIdle removes no finished screen.
bool g_LoadingPending = true;
// Set when the game-picking screen opens and used up by the next NewGame, which then keeps iLevel
// instead of starting at level 0.
bool g_GameChosen = false;

namespace {
constexpr int EXIT_START_FAILED = 255;
constexpr int DISPLAY_BITS = 32;
constexpr double PLAY_FRAME_MS = 1.0;
const char* const RESOURCES_FAILED_TEXT = "Error: some files cannot be loaded! Please reinstall.";

// Both the adapter and the fatal path end the scene: either may find it gone.
void DeleteScene()
{
    // g_VisualSpace is a second pointer to the same scene, so it is cleared before the delete and
    // cannot be left dangling.
    if (g_VisualSpace == g_Scene) {
        g_VisualSpace = nullptr;
    }
    delete g_Scene;
    g_Scene = nullptr;
}

// The scene as the program has it: g_Scene, made here and deleted with this.
class SceneAdapter : public GIShellScene {
public:
    SceneAdapter(OMainWindow& window, std::function<std::unique_ptr<OGLRenderer>()> makeRenderer)
    {
        // The hook keeps a reference to the window, so the window must outlive the scene. It does,
        // because it owns this adapter and resets it in OnClose.
        GSceneHooks sceneHooks;
        sceneHooks.menuFromScene = [&window] { window.MenuFromScene(); };
        sceneHooks.makeRenderer = std::move(makeRenderer);
        g_Scene = new GVisualSpace(&window, std::move(sceneHooks));
        g_VisualSpace = g_Scene;
    }
    ~SceneAdapter() override { DeleteScene(); }
    SceneAdapter(const SceneAdapter&) = delete;
    SceneAdapter& operator=(const SceneAdapter&) = delete;

    void Update(double dt) override { g_Scene->Update(dt); }
    void Draw() override { g_Scene->Draw(false); }
    void OnMouseMove(int x, int y) override { g_Scene->OnMouseMove(x, y); }
    void OnLMouseDown(int x, int y) override { g_Scene->OnLMouseDown(x, y); }
    void OnRMouseDown(int x, int y) override { g_Scene->OnRMouseDown(x, y); }
    void OnResize(int width, int height) override { g_Scene->OnResize(width, height); }
    void ClearPause() override
    {
        if (g_Scene != nullptr) {
            g_Scene->paused = false;
        }
    }
    void ShrinkBanners() override
    {
        if (g_Scene != nullptr) {
            g_Scene->ShrinkMessage();
            g_Scene->ShrinkLevelBanner();
        }
    }
    void SetGrid(GGrid* grid) override
    {
        if (g_Scene != nullptr) {
            g_Scene->SetGrid(grid);
        }
    }
    void SetDisplayMode(int width, int height) override { ::SetDisplayMode(DISPLAY_BITS, width, height, 0, true); }
};

GInterface* MakeScreen(int command)
{
    switch (command) {
    case CMD_INTRO:
        return new GIntroWnd();
    case CMD_MENU:
        return new GMenuWnd();
    case CMD_CONFIRM_CLEAR:
        return new GAreYouSureWnd();
    case CMD_CONFIRM_QUIT:
        return new GQuitTheGameWnd();
    case CMD_MORE:
        return new GClosingWnd();
    case CMD_OPTIONS:
        return new GOptionsWnd();
    case CMD_HELP:
        return new GHelpWnd();
    case CMD_PICK_GAME:
        return new GPickGameWnd();
    case CMD_TOP10:
    case CMD_TOP10_NEW_ENTRY:
        return new GTop10Wnd();
    case CMD_GAME_OVER:
        return new GHiScoreWnd();
    case CMD_BONUS_INFO:
        return new GBonusInfoWnd();
    default:
        return nullptr;
    }
}

// The casts are unchecked, so each command must name the same class here as in MakeScreen. A
// makeScreen hook used without an initScreen hook has to return these classes too.
bool InitScreen(GInterface* screen, int command, GIScreenOwner* owner, int keep, int result)
{
    switch (command) {
    case CMD_INTRO:
        return static_cast<GIntroWnd*>(screen)->Init(owner, keep, result);
    case CMD_MENU:
        return static_cast<GMenuWnd*>(screen)->Init(owner, keep, result);
    case CMD_CONFIRM_CLEAR:
        return static_cast<GAreYouSureWnd*>(screen)->Init(owner, keep, result);
    case CMD_CONFIRM_QUIT:
        return static_cast<GQuitTheGameWnd*>(screen)->Init(owner, keep, result);
    case CMD_MORE:
        return static_cast<GClosingWnd*>(screen)->Init(owner, keep, result);
    case CMD_OPTIONS:
        return static_cast<GOptionsWnd*>(screen)->Init(owner, keep, result);
    case CMD_HELP:
        return static_cast<GHelpWnd*>(screen)->Init(owner, keep, result);
    case CMD_PICK_GAME:
        return static_cast<GPickGameWnd*>(screen)->Init(owner, keep, result);
    case CMD_TOP10:
        return static_cast<GTop10Wnd*>(screen)->Init(owner, keep, result, -1);
    case CMD_TOP10_NEW_ENTRY:
        return static_cast<GTop10Wnd*>(screen)->Init(owner, keep, result, g_Options.HighScoreRow);
    case CMD_GAME_OVER:
        return static_cast<GHiScoreWnd*>(screen)->Init(owner, keep, result, -1);
    case CMD_BONUS_INFO:
        return static_cast<GBonusInfoWnd*>(screen)->Init(owner, keep, result, g_Options.BonusInfoName);
    default:
        return false;
    }
}

// Any other kind gives null, on which NewGame puts the former game back.
std::unique_ptr<GGame> MakeGame(int kind)
{
    if (kind == 0) {
        return std::make_unique<GGame>();
    }
    if (kind == 1) {
        return std::make_unique<GGameArcade>();
    }
    return nullptr;
}

void LoadAudio()
{
    g_Sound = new OSound();
    (void)g_Sound->SetDirectSound(g_MainWindow, true);
    g_Sound->SetEnabled(g_Options.iSound);
    g_Sound->SetVolume(g_Options.iSoundVolume);
    GLoadSoundList();

    // The music object is made even when music is switched off; the option only decides whether a
    // track starts now.
    g_Music = new OMusic();
    GLoadMusicList();
    g_Music->SetVolume(g_Options.iMusicVolume);
    if (g_Options.iMusic) {
        g_Music->Play(OMusic::RANDOM_TRACK);
    }
}

// What removing a screen whose initialiser failed runs: the pair it was
// given, except where that would leave the program stuck. After a lost game
// only a new game moves on (else the lost game asks again every frame), and
// the player who chose to quit still quits.
GScreenResult FailedScreenResult(int command, GScreenResult pair)
{
    switch (command) {
    case CMD_GAME_OVER:
    case CMD_TOP10_NEW_ENTRY:
        return {0, CMD_NEW_GAME};
    case CMD_MORE:
        return {0, CMD_CLOSE};
    default:
        // A failed intro, for example, keeps {0, CMD_INTRO_DONE}, so the program still goes on to
        // its first game.
        return pair;
    }
}

void RemoveSaveFile(const char* name)
{
    // A missing file is no error.
    (void)std::remove(name);
}
} // namespace

void ExitStartFailed(const char* message)
{
    if (message != nullptr) {
        ErrorBox("%s", message);
    }
    // Leaves g_Scene null. std::exit then destroys the static window and its adapter, whose own
    // DeleteScene finds nothing left to delete.
    DeleteScene();
    // A renderer the scene's construction left behind.
    delete g_SceneRenderer;
    g_SceneRenderer = nullptr;
    std::exit(EXIT_START_FAILED);
}

OMainWindow::OMainWindow()
    : OWindow(nullptr, 0, 0, -1, -1)
{
}

OMainWindow::~OMainWindow()
{
    // Only the window that is registered takes itself out, so destroying another instance leaves
    // the active shell in place.
    if (g_Shell == this) {
        g_Shell = nullptr;
    }
}

bool OMainWindow::OnCreate()
{
    g_Shell = this;
    // The millisecond clock is all the seed there is; the wall time keeps
    // two runs started in the same millisecond of uptime apart.
    PSeedRandom(static_cast<unsigned>(PClockNanoseconds() / 1000000) ^ static_cast<unsigned>(PWallSeconds()));
    finishedScreen = nullptr;
    // Without readable options the program starts from nothing, so saved games left on the disk
    // are deleted as well.
    if (!g_Options.Load()) {
        RemoveSaveFile(GGame::SAVE_FILE);
        RemoveSaveFile(GGame::DEMO_SAVE_FILE);
    }
    // Has to come before SwitchResolution and OnResize, which do nothing without a scene.
    scene = hooks.makeScene ? hooks.makeScene(*this) : std::make_unique<SceneAdapter>(*this, hooks.makeRenderer);
    shownResolution = g_Options.iResolution;
    SwitchResolution(g_Options.iResolution);
    OnResize();
    game.reset();
    introScreen = nullptr;
    g_Log.Print("%s %s.%s", TITLE, VERSION, BUILD);
    Show();
    g_LevelConfig = new GLevelConfig();
    SetFrameRate(PLAY_FRAME_MS, false);
    (void)Dispatch(CMD_INTRO);
    return true;
}

void OMainWindow::OnClose()
{
    if (GetInterface() != nullptr) {
        // The window lets go of the root before it is deleted, so that it never holds a dead
        // interface.
        SetInterface(nullptr);
        DeleteRoot();
        finishedScreen = nullptr;
        introScreen = nullptr;
        failedScreen = nullptr;
    }
    g_Options.iFirstStart = false;
    (void)g_Options.Save();
    if (game) {
        // The demo is stopped before the state is tested again, so the save below depends on the
        // state StopDemo leaves. A finished game is not saved.
        if (game->i_state == GGame::RUN_DEMO) {
            game->StopDemo();
        }
        if (game->i_state != GGame::RUN_FINISHED) {
            (void)game->SaveGame();
        }
    }
    // The game is destroyed first, while the sound, the level configuration and the scene still
    // exist.
    game.reset();
    delete g_Sound;
    g_Sound = nullptr;
    if (g_Music != nullptr) {
        g_Music->Stop();
        delete g_Music;
        g_Music = nullptr;
    }
    delete g_LevelConfig;
    g_LevelConfig = nullptr;
    scene.reset();
    RemoveSaveFile(GGame::DEMO_SAVE_FILE);
}

void OMainWindow::DeleteRoot()
{
    delete g_RootInterface;
    g_RootInterface = nullptr;
    g_CurrentScreen = nullptr;
}

// A window without a handle counts as focused, so OnIdle does not pause the game for it.
bool OMainWindow::HasFocus() const
{
    return GetHandle() == nullptr || GetHandle()->HasInputFocus();
}

void OMainWindow::OnIdle(double dt)
{
    // The game gets both times: after a 250 ms stall dt is 100 but measured is still 250. The
    // scene sees only the limited one.
    const double measured = dt;
    if (dt > MAX_FRAME_MS) {
        dt = MAX_FRAME_MS;
    }
    if (!HasFocus() && !IsScreenOpen() && game) {
        game->Pause();
    }
    // An intro that finishes early waits here until loading is done, because its command starts a
    // game that needs the level configuration.
    if (finishedScreen != nullptr && !g_LoadingPending) {
        RemoveFinishedScreen();
        return;
    }
    if (!IsScreenOpen() && game) {
        (void)game->Update(dt, measured);
    }
    if (introScreen == nullptr) {
        if (scene) {
            scene->Update(dt);
            scene->Draw();
        }
    } else {
        // The intro is drawn and presented before the loading, which blocks this call, so the
        // player has a picture to look at meanwhile.
        introScreen->Draw();
        if (g_Renderer != nullptr) {
            g_Renderer->Present(false);
        }
        if (g_LoadingPending) {
            LoadFirstFrame();
        }
    }
}

void OMainWindow::RemoveFinishedScreen()
{
    GInterface* screen = finishedScreen;
    // Cleared before the command runs: the screen it opens may finish at once.
    finishedScreen = nullptr;
    if (g_RootInterface != nullptr) {
        // Taken off the root first, since DeleteRoot would otherwise delete the screen whose
        // result is read below.
        g_RootInterface->RemoveChild(screen);
    }
    SetInterface(nullptr);
    DeleteRoot();
    // A screen that failed to initialise is not asked for its result; the one chosen in OpenScreen
    // is used. A keep other than 0 closes the screen without running a command.
    const GScreenResult result = screen == failedScreen ? failedResult : screen->GetResult();
    if (screen == failedScreen) {
        failedScreen = nullptr;
    }
    if (result.keep == 0) {
        (void)Dispatch(result.command);
    }
    delete screen;
    // Tested after the command, so it applies to the new game if the command has just made one.
    if (game && game->GameState == GGame::STATE_AIMING && game->GetGun() != nullptr) {
        game->GetGun()->SetVisible(true);
    }
    if (scene) {
        scene->Draw();
    }
    // The pointer must not outlive its screen, or the next OnIdle would draw a deleted object.
    introScreen = nullptr;
}

void OMainWindow::LoadFirstFrame()
{
    if (hooks.loadFirstFrame) {
        hooks.loadFirstFrame();
    } else {
        // Levels and shared resources are required, and a failure of either ends the program. The
        // audio comes last and has no such check.
        if (!g_LevelConfig->Load()) {
            GLevelConfig::ReportLoadFailure([](int) { ExitStartFailed(nullptr); });
        }
        if (!g_Resources.Load()) {
            ExitStartFailed(RESOURCES_FAILED_TEXT);
        }
        LoadAudio();
    }
    g_LoadingPending = false;
}

// During a demo a click is not a move in the game: it opens the menu. The release of that click is
// then dropped by OnLMouseUp, because a screen is open.
void OMainWindow::OnLMouseDown(int x, int y)
{
    if (IsScreenOpen() || !game) {
        return;
    }
    if (game->i_state == GGame::RUN_DEMO) {
        (void)Dispatch(CMD_MENU);
        return;
    }
    game->OnMouseDown(x, y);
    if (scene) {
        // The flag is cleared before the click is passed on, since the scene would ignore the
        // mouse while it is set.
        scene->ClearPause();
        scene->OnLMouseDown(x, y);
    }
}

void OMainWindow::OnLMouseUp(int x, int y)
{
    if (IsScreenOpen() || !game) {
        return;
    }
    if (game->i_state == GGame::RUN_DEMO) {
        (void)Dispatch(CMD_MENU);
        return;
    }
    game->OnMouseUp(x, y);
}

void OMainWindow::OnRMouseDown(int x, int y)
{
    if (!IsScreenOpen() && scene) {
        scene->OnRMouseDown(x, y);
    }
}

void OMainWindow::OnMouseMove(int x, int y)
{
    if (!IsScreenOpen() && scene) {
        scene->OnMouseMove(x, y);
    }
}

void OMainWindow::OnKeyDown(int key, int modifiers)
{
    // An open screen takes the key alone; its answer in allow is not used.
    if (IsScreenOpen()) {
        if (g_CurrentScreen != nullptr) {
            bool allow = true;
            g_CurrentScreen->OnKeyDown(key, &allow);
        }
        return;
    }
    if (!game) {
        return;
    }
    if (game->i_state == GGame::RUN_DEMO) {
        (void)Dispatch(CMD_MENU);
        return;
    }
    game->OnKeyDown(key, modifiers);
}

void OMainWindow::OnKeyUp(int key, int)
{
    // The screen test is repeated below, so the help screen opened here also receives this same
    // release of F1.
    if (key == KEY_F1 && !IsScreenOpen()) {
        (void)Dispatch(CMD_HELP);
    }
    if (IsScreenOpen() && g_CurrentScreen != nullptr) {
        bool allow = true;
        g_CurrentScreen->OnKeyUp(key, &allow);
    }
    // Comes last so that the release which opens the menu is not also handed to it. A screen that
    // marks itself finished on Escape is still open at this point, so the menu does not follow it
    // at once.
    if (key == KEY_ESCAPE && !IsScreenOpen()) {
        (void)Dispatch(CMD_MENU);
    }
}

void OMainWindow::OnResize()
{
    if (scene) {
        scene->OnResize(GetClientWidth(), GetClientHeight());
    }
}

// Called by the scene through its hook. At the end of a level or game, or after a loss, the
// request is ignored.
void OMainWindow::MenuFromScene()
{
    if (IsScreenOpen() || !game || game->i_state == GGame::RUN_FINISHED) {
        return;
    }
    const int state = game->GameState;
    if (state == GGame::STATE_LEVEL_END || state == GGame::STATE_GAME_END || state == GGame::STATE_LOST) {
        return;
    }
    (void)Dispatch(CMD_MENU);
}

void OMainWindow::SwitchResolution(int resolution)
{
    if (!scene) {
        return;
    }
    // Any other value leaves the display mode as it is.
    if (resolution == 0) {
        scene->SetDisplayMode(800, 600);
    } else if (resolution == 1) {
        scene->SetDisplayMode(1024, 768);
    }
}

void OMainWindow::ApplyResolution()
{
    // ShowScreen records the resolution when a screen opens, so a mode switch happens only after a
    // change. Opened at 1 and changed to 0, this switches to 800 x 600 and records 0; a second
    // call does nothing.
    if (g_Options.iResolution == shownResolution) {
        return;
    }
    SwitchResolution(g_Options.iResolution);
    shownResolution = g_Options.iResolution;
}

// Call it only with no screen open: g_RootInterface is overwritten, not deleted.
void OMainWindow::ShowScreen(GInterface* screen)
{
    g_RootInterface = new O3DInterface();
    SetInterface(g_RootInterface);
    g_RootInterface->AddChild(screen);
    g_CurrentScreen = screen;
    // Resuming does not let the game run on behind the screen, because OnIdle skips its update
    // until the screen is gone.
    if (game && game->i_state == GGame::RUN_PAUSED) {
        game->Resume();
    }
    if (scene) {
        scene->ShrinkBanners();
    }
    shownResolution = g_Options.iResolution;
}

// False means only that no screen was made. A failed initialiser still gives true, since the
// screen is open by then and its removal runs the follow-up command; callers must not start their
// own.
bool OMainWindow::OpenScreen(int command, GScreenResult pair)
{
    GInterface* screen = hooks.makeScreen ? hooks.makeScreen(command) : MakeScreen(command);
    if (screen == nullptr) {
        return false;
    }
    ShowScreen(screen);
    if (command == CMD_INTRO) {
        // Set before the initialiser runs, so that even a failed intro leads OnIdle into the
        // first-frame loading.
        introScreen = screen;
    }
    const bool ready = hooks.initScreen ? hooks.initScreen(screen, command, &screenOwner, pair.keep, pair.command)
                                        : InitScreen(screen, command, &screenOwner, pair.keep, pair.command);
    if (!ready) {
        // Left alone it would stay open for ever; the next frame removes it.
        g_Log.Error("OMainWindow::OpenScreen: screen for command %d failed to initialise", command);
        failedScreen = screen;
        failedResult = FailedScreenResult(command, pair);
        SetFinishedScreen(screen);
    }
    return true;
}

void OMainWindow::NewGame()
{
    g_Options.HighScoreRow = -1;
    // The old game is set aside, not deleted, so that it can come back if no new one is made. It
    // lives until the new game's Init has returned.
    previousGame = std::move(game);
    if (!g_GameChosen) {
        g_Options.iLevel = 0;
    }
    std::unique_ptr<GGame> made = hooks.makeGame ? hooks.makeGame(g_Options.GameKind) : MakeGame(g_Options.GameKind);
    if (!made) {
        game = std::move(previousGame);
        g_GameChosen = false;
        return;
    }
    game = std::move(made);
    (void)game->Init(g_LevelConfig);
    previousGame.reset();
    if (scene) {
        scene->SetGrid(game->GetGrid());
    }
    game->NewGame(g_Options.iLevel, g_Options.iGameMode == 1);
    game->AttachToScene();
    // The choice counts for one game; the next starts at level 0 unless the player picks again.
    g_GameChosen = false;
}

// The table is read afresh so that the score is compared with the saved rows. With 100 in the last
// row, 120 opens the entry screen, while 100 goes straight to a new game. An unreadable file
// clears the table, and any positive score then qualifies.
void OMainWindow::GameOver()
{
    GTop10Table& table = Top10TableOfKind(g_Options.GameKind);
    (void)table.Load(g_Options.GameKind);
    g_Options.iLevel = 0;
    if (table.Qualifies(g_Options.iScore) && OpenScreen(CMD_GAME_OVER, GScreenResult())) {
        return;
    }
    (void)Dispatch(CMD_NEW_GAME);
}

// True says that the command is known, not that it succeeded: a screen that could not be opened
// still gives true.
bool OMainWindow::Dispatch(int command)
{
    switch (command) {
    case CMD_NEW_GAME:
        NewGame();
        return true;
    case CMD_DEMO:
        if (game) {
            game->StartDemo();
        }
        return true;
    case CMD_MORE:
    case CMD_CONFIRM_CLEAR:
    case CMD_CONFIRM_QUIT:
    case CMD_MENU:
    case CMD_OPTIONS:
    case CMD_TOP10:
    case CMD_HELP:
    case CMD_BONUS_INFO:
    case CMD_TOP10_NEW_ENTRY:
        (void)OpenScreen(command, GScreenResult());
        return true;
    case CMD_PICK_GAME:
        if (OpenScreen(command, GScreenResult())) {
            g_GameChosen = true;
        }
        return true;
    case CMD_GAME_OVER:
        GameOver();
        return true;
    case CMD_INTRO:
        (void)OpenScreen(command, GScreenResult{0, CMD_INTRO_DONE});
        return true;
    case CMD_INTRO_DONE:
        // From here OnIdle draws the scene again. The new game is made first because LoadGame
        // works on an existing game object.
        introScreen = nullptr;
        (void)Dispatch(CMD_NEW_GAME);
        if (game) {
            game->LoadGame();
        }
        return true;
    case CMD_CLOSE:
        Close(false);
        return true;
    case CMD_CONTINUE:
        // Outside a demo there is nothing to do: once the screen is gone, OnIdle updates the game
        // again.
        if (game && (game->i_state == GGame::RUN_DEMO)) {
            game->StopDemo();
        }
        return true;
    default:
        return false;
    }
}

GGameOptions& OMainWindow::Options()
{
    return g_Options;
}

void OMainWindow::PlaySound(int id, bool interrupt)
{
    // There is no sound object before the first-frame loading or after OnClose, and requests made
    // then are dropped. The music calls below follow the same rule.
    if (g_Sound != nullptr) {
        g_Sound->Play(id, interrupt);
    }
}

void OMainWindow::PauseMusic()
{
    if (g_Music != nullptr) {
        g_Music->Pause();
    }
}

void OMainWindow::ResumeMusic()
{
    if (g_Music != nullptr) {
        g_Music->Resume();
    }
}
