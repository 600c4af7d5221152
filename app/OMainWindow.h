#pragma once

#include "app/screens/GIScreenOwner.h"
#include "app/screens/GScreenResult.h"
#include "core/OWindow.h"
#include "game/GIShell.h"

#include <functional>
#include <memory>

class GGame;
class GGrid;
class GInterface;
class GLevelConfig;
class O3DInterface;
class OGLRenderer;
class OMainWindow;

// What the application object asks of the scene. The real one forwards to
// g_Scene; tests record the calls.
class GIShellScene {
public:
    virtual ~GIShellScene() = default;

    virtual void Update(double dt) = 0;
    // Draws the camera view, the open screen and the cursor, and presents.
    virtual void Draw() = 0;
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnLMouseDown(int x, int y) = 0;
    virtual void OnRMouseDown(int x, int y) = 0;
    virtual void OnResize(int width, int height) = 0;
    // The flag the pause banner sets, under which the scene ignores the mouse.
    virtual void ClearPause() = 0;
    virtual void ShrinkBanners() = 0;
    virtual void SetGrid(GGrid* grid) = 0;
    // Full screen, 32 bits, any refresh rate.
    virtual void SetDisplayMode(int width, int height) = 0;
};

// What tests replace: the game, the scene, the screens and the first-frame
// loading. Empty members take the real ones.
struct GShellHooks {
    // 0 strategy, 1 arcade.
    std::function<std::unique_ptr<GGame>(int kind)> makeGame;
    std::function<std::unique_ptr<GIShellScene>(OMainWindow& window)> makeScene;
    // The screen a command opens, constructed only; null when it has none yet.
    std::function<GInterface*(int command)> makeScreen;
    // The screen's initialiser with the pair the dispatcher chose.
    std::function<bool(GInterface* screen, int command, GIScreenOwner* owner, int keep, int result)> initScreen;
    // Level configuration, shared resources, sound and music.
    std::function<void()> loadFirstFrame;
    // The real scene's renderer, for tools that read the frames back; empty
    // makes the engine's own.
    std::function<std::unique_ptr<OGLRenderer>()> makeRenderer;
};

// The application object: the one top-level window. It holds the current
// game and the open screen, routes input between them and the scene, and
// runs every command of the program.
class OMainWindow : public OWindow, public GIShell {
public:
    static constexpr const char* TITLE = "Glimmerdeep";
    static constexpr const char* VERSION = "1.3";
    static constexpr const char* BUILD = "C404.D352.L161";
    static constexpr double MAX_FRAME_MS = 100.0;
    static constexpr int KEY_F1 = 112;
    static constexpr int KEY_ESCAPE = 27;

    OMainWindow();
    ~OMainWindow() override;

    void SetHooks(GShellHooks newHooks) { hooks = std::move(newHooks); }

    bool OnCreate() override;
    void OnClose() override;
    void OnIdle(double dt) override;
    void OnMouseMove(int x, int y) override;
    void OnLMouseDown(int x, int y) override;
    void OnRMouseDown(int x, int y) override;
    void OnLMouseUp(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnKeyUp(int key, int modifiers) override;
    void OnResize() override;

    void SetFinishedScreen(GInterface* screen) { finishedScreen = screen; }
    void MenuFromScene();
    void ApplyResolution();
    // Puts the screen on a fresh root interface; the root owns it from now on.
    void ShowScreen(GInterface* screen);

    // GIShell
    bool Dispatch(int command) override;
    GGameOptions& Options() override;
    void PlaySound(int id, bool interrupt) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void SetFrameRate(double intervalMs, bool idleSleep) override { OWindow::SetFrameRate(intervalMs, idleSleep); }
    bool IsScreenOpen() const override { return GetInterface() != nullptr; }

    GIScreenOwner* GetScreenOwner() { return &screenOwner; }
    GGame* GetGame() const { return game.get(); }
    GIShellScene* GetScene() const { return scene.get(); }
    GInterface* GetFinishedScreen() const { return finishedScreen; }
    GInterface* GetIntroScreen() const { return introScreen; }
    int GetShownResolution() const { return shownResolution; }

private:
    // The screens reach the window through this: its Dispatch has no result.
    class ScreenOwner : public GIScreenOwner {
    public:
        explicit ScreenOwner(OMainWindow& w) : window(w) {}
        void SetFinishedScreen(GInterface* screen) override { window.SetFinishedScreen(screen); }
        void Dispatch(int command) override { (void)window.Dispatch(command); }
        void ApplyResolution() override { window.ApplyResolution(); }
        int GetClientWidth() const override { return window.GetClientWidth(); }
        int GetClientHeight() const override { return window.GetClientHeight(); }

    private:
        OMainWindow& window;
    };

    // False when the command has no screen yet.
    bool OpenScreen(int command, GScreenResult pair);
    void NewGame();
    void GameOver();
    void RemoveFinishedScreen();
    void SwitchResolution(int resolution);
    void LoadFirstFrame();
    void DeleteRoot();
    bool HasFocus() const;

    int shownResolution = 0;
    std::unique_ptr<GGame> game;
    std::unique_ptr<GGame> previousGame;
    GInterface* finishedScreen = nullptr;
    // Only drawn, so the screen base is enough.
    GInterface* introScreen = nullptr;
    std::unique_ptr<GIShellScene> scene;
    GShellHooks hooks;
    ScreenOwner screenOwner{*this};
    // The screen whose initialiser failed and what removing it runs: it is
    // finished at once.
    GInterface* failedScreen = nullptr;
    GScreenResult failedResult;
};

// Every fatal start-up failure ends here: the message box with its log line
// (none when message is null: the caller has shown it), the scene and its
// renderer deleted so the desktop gets its mode and cursor back, exit 255.
// No close hook runs and nothing is saved.
[[noreturn]] void ExitStartFailed(const char* message);

extern GLevelConfig* g_LevelConfig;
extern O3DInterface* g_RootInterface;
extern GInterface* g_CurrentScreen;
extern bool g_LoadingPending;
extern bool g_GameChosen;
extern OMainWindow g_MainWindow;
