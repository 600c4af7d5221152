#pragma once

#include "app/scene/GVDragonFly.h"
#include "app/scene/GVFish.h"
#include "app/scene/GVFog.h"
#include "app/scene/GVParticleStreams.h"
#include "app/visuals/GVBonusBar.h"
#include "core/O3D.h"
#include "game/GIVisualSpace.h"
#include "game/GVector2.h"
#include "render/OCamera.h"
#include "render/OLight.h"
#include "render/OVideoBuffer.h"
#include "scene/OGroupModel.h"
#include "scene/OModel.h"
#include "scene/OText.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class GGrid;
class ODepthTest;
class GVBubble;
class GVGun;
class GVPath;
class GVScore;
class GVTryLeft;
class OGLRenderer;
class OWindow;
class PWindow;

// What the scene needs of its owner beyond the window: opening the main menu
// when the menu object is clicked, and the renderer to draw with (the engine's
// OpenGL one unless a test hands in another; null draws nothing).
struct GSceneHooks {
    std::function<void()> menuFromScene;
    std::function<std::unique_ptr<OGLRenderer>()> makeRenderer;
};

// The game's one 3D scene: camera, lights, landscape, flower, menu object,
// cursors and banners. The rules' visuals register in its lists and pointers;
// it never owns them.
class GVisualSpace : public GIVisualSpace {
public:
    static constexpr int WATER_CELLS = 64;
    static constexpr double SHORT_MESSAGE_MS = 1500.0;
    static constexpr double LONG_MESSAGE_MS = 3500.0;

    // The first construction of the process switches to full screen and
    // makes the renderer; without acceleration the process ends with 255.
    GVisualSpace(OWindow* window, GSceneHooks hooks);
    // Deletes the renderer (giving the desktop its mode back) and shows the
    // system cursor again; registered visuals are not deleted.
    ~GVisualSpace() override;
    GVisualSpace(const GVisualSpace&) = delete;
    GVisualSpace& operator=(const GVisualSpace&) = delete;

    // The frame buffer the renderer is opened with; the window must be
    // created with it (OWindow::SetGLRequest), for its format cannot change.
    static OVideoBuffer RendererRequest();

    void SetGrid(GGrid* g) { grid = g; }
    void SetupLevelVisuals(GGame* g, int fieldWidth, int fieldHeight, bool isArcade);
    void LoadArcadeBackground();
    void LoadStrategyBackground();

    // The point of the playing plane z = 0 under the window point (x, y),
    // client pixels with y downward. A ray parallel to the plane or not
    // finite (a zero-size viewport) leaves out as it was.
    GVector2& Pick(GVector2& out, int x, int y) const;

    // The fish drift, flee the pointer, turn away from edges, rocks and
    // each other, and come back from below the field.
    void UpdateFish(float dt);
    // Whether fish i may swim from position towards the look-ahead point q.
    bool IsFishPathClear(int i, const OVector3& position, const OVector3& q, const GGrid* g, float hx, float hy) const;
    // A pointer run clockwise round the window's border stops the fish.
    void BorderGesture(int x, int y, OVector3& drift);

    // One frame of a bubble on the water: it pushes the water along its
    // displacement, settles, rolls while shot and sways with the normal.
    void FloatOnWater(GVBubble& v, double dt, float decay, float wx, float wy);
    // The water cell under a point for a pool wx × wy; none off every int.
    std::optional<std::pair<int, int>> WaterCellOf(double x, double y, double wx, double wy) const;

    // When the dragonfly takes off and where to: up to ten bubbles, then a
    // far corner until the counter has passed 100.
    void DragonFlyTakeOff();
    // One of the grid's Normal non-rock bubbles when there are more than
    // five, otherwise -1.
    int ChooseLandingCell() const;
    // (±m, ±m, 0) with m = max(field width, field height) + 5, never on an axis.
    OVector3 FarCorner() const;

    // One step of a banner's scale animation.
    void AnimateBanner(OText& text, double& scale, double& step, double dt);

    void AddBubbleVisual(GVBubble* visual);
    void RemoveBubbleVisual(GVBubble* visual);
    void AddScoreText(GVScore* text);
    void AttachGun(GVGun* gun);
    void AttachTryLeft(GVTryLeft* display) { tryLeft = display; }
    void DetachTryLeft(GVTryLeft*) { tryLeft = nullptr; }
    void SetPath(GVPath* line) { aimingLine = line; }
    void ShowBonusHint(int kind, int colour);
    void PlaySceneAnimation();

    // One frame of the game screen, presented; with capture the scene goes
    // into the fade cover's snapshot instead and nothing is presented.
    virtual void Draw(bool capture);
    virtual void SetVisible(bool on);
    // dt in milliseconds, at most 100. While the fade cover runs only it moves.
    virtual void Update(double dt);
    // Viewports only: texts and cursors keep their 1024 × 768 space.
    virtual void OnResize(int width, int height);
    // Whether the picked point lies on the menu object's square.
    bool HitSceneButton(int x, int y) const;
    // Fires at the picked point (the aiming line's aim point while the line
    // is on) when it lies more than 3 R above the launcher's bubble, and
    // presses the menu object; nothing while paused.
    virtual void OnLMouseDown(int x, int y);
    // Splashes the water under the point, paused or not.
    virtual void OnRMouseDown(int x, int y);
    // Aims, hovers the menu object, shows the hint of the bubble under the
    // pointer and chases the dragonfly; nothing while paused.
    virtual void OnMouseMove(int x, int y);
    // The menu picture's frame: 0 normal, 1 hover, 2 pressed.
    void ShowMenuFrame(int frame);

    // What the rules call.
    void AttachGame(GGame* g) override { game = g; }
    bool BlocksGameUpdate() const override;
    bool IsBannerShowing() const override { return messageBanner.active != 0; }
    void SetupLevel(GGame* g, int w, int h, bool isArcade) override;
    void ResetScene() override;
    void ShowLevelNumber(int level) override;
    void ShrinkLevelBanner() override;
    void ShowLevelDone(int coloursLeft) override;
    void ShrinkMessage() override;
    void ShowLost() override;
    void ShowPause() override;
    void EndPause() override;
    void StopParticleStreams() override;
    void AddBonusIcon(int kind, int colour) override;
    void RemoveBonusIcon(int kind) override;
    void ClearBonusIcons() override;
    void VanishBonusIcons() override;
    void SplashAt(double x, double y, double amount) override;
    // Adds fish below the field or marks the first ones as leaving.
    void SetFishCount(int n) override;
    void SetSceneParam(int chance) override { dragonfly.burstChance = chance; }

    std::unique_ptr<GIVBubble> CreateBubbleVisual(int kind) override;
    std::unique_ptr<GIVGun> CreateGunVisual() override;
    std::unique_ptr<GIVPath> CreatePathVisual() override;
    std::unique_ptr<GIVTryLeft> CreateTryLeftVisual() override;
    std::unique_ptr<GIVScore> CreateScoreVisual() override;

    OCamera camera;
    GGame* game = nullptr;
    OGroupModel backgroundModel;
    OGroupModel flowerModel;
    OGroupModel menuModel;
    GVDragonFly dragonfly;
    std::vector<OPtr<GVFish>> fish;
    OLight lightA{0};
    OLight lightB{0};
    OModel gameCursor;
    OModel screenCursor;
    GVFog fadeCover;
    bool paused = false;
    int fishCount = 3;
    OWindow* owner = nullptr;
    bool arcade = false;
    GGrid* grid = nullptr;
    int fieldWidth = 0;
    int fieldHeight = 0;
    int waterColumns = 0;
    int waterRows = 0;
    bool visible = true;
    // Built but never enabled: the game only switches them off.
    GVParticleStreams particleStreams;
    OText levelBanner;
    OText messageBanner;
    double messageTime = 0.0;
    double bannerScale = 0.0;
    double bannerStep = 0.0;
    double messageScale = 0.0;
    double messageStep = 0.0;
    std::vector<GVBubble*> bubbleVisuals;
    std::vector<GVScore*> scoreTexts;
    GVGun* launcher = nullptr;
    GVPath* aimingLine = nullptr;
    GVTryLeft* tryLeft = nullptr;
    // How far the pointer has run round the border, 0 to 4.
    signed char borderGesture = 0;
    // Kept for the whole process, not reset by a level set-up.
    bool soundStarted = false;
    int soundCountdown = 0;
    OVector3 flowerSpin;
    OVector3 menuSpin;
    // Dragonfly take-offs since it last came back from a far corner.
    int takeOffCounter = 0;
    bool flownAway = false;
    // After the lists: its icons leave the list of bubble visuals as it goes.
    GVBonusBar bonusBar;

private:
    // Whether p lies more than 3 R above the launcher's bubble (false without one).
    bool AboveLauncher(const GVector2& p) const;
    void ShowHintUnder(const GVector2& p);
    void ChaseDragonFly(const GVector2& p);
    const GVBubble* DragonFlyGoal(int k) const;
    // One unit above v, landing on one of the grid's bubbles when it may.
    void FlyToBubble(const GVBubble& v);
    // The water cell under the point for a pool wx × wy; false outside the grid.
    bool WaterCell(const OVector3& at, float wx, float wy, unsigned& i, unsigned& j) const;
    void DrawSnapshot();
    void DrawScenePasses(ODepthTest& depth);
    // The launcher's next bubble on the flower, with its shell (if any).
    void DrawNextBubble(OModel* shell);
    // Every dot but the first, while the line and the launcher's bubble show.
    void DrawAimingDots();
    // The game cursor takes the colour of the launcher's bubble.
    void TintGameCursor();
    void CaptureSnapshot();
    // The water's reflection map, once per process with the renderer.
    static void LoadReflection();
    // A fish model from the shared ones, its animation started anywhere.
    static void DressFish(GVFish& f);
    void SetupBackground(bool isArcade);
    void SetupFont(OText& banner, float charSize);

    GSceneHooks hooks;
};

// The one scene, made by the application's create hook.
extern GVisualSpace* g_Scene;
// The one renderer, made by the first construction and deleted by the scene.
extern OGLRenderer* g_SceneRenderer;
// The main window's system window, stored by every construction.
extern PWindow* g_SceneWindow;

// Switches the display of the scene's window (frequency 0: any rate).
void SetDisplayMode(int bits, int width, int height, int frequency, bool fullScreen);

// Lays the node flat on the water pointing along direction; (0, 0) changes nothing.
void AlignXAxis(O3D& node, const float direction[2]);
int IAbs(const int& v);
