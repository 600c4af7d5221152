#include "app/scene/GVisualSpace.h"

#include "app/scene/GResources.h"
#include "app/visuals/GVGun.h"
#include "FakeSurface.h"
#include "LogCapture.h"
#include "RecordingGL.h"
#include "core/OWindow.h"
#include "game/GGame.h"
#include "game/GLevelConfig.h"
#include "game/headless/GHeadlessShell.h"
#include "platform/PDisplay.h"
#include "platform/PRandom.h"
#include "render/OGLRenderer.h"
#include "render/OPixelFormat.h"
#include "render/OScreenMode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class GVBubble;
class GVScore;

namespace {
// A desktop of 1280 × 1024 that offers the game's modes; it records what the
// scene asks of it.
class SceneDisplay : public PDisplay {
public:
    SceneDisplay() { current = desktop; }
    std::optional<PDisplayMode> GetCurrentMode() override { return current; }
    std::vector<PDisplayMode> ListModes() override { return {desktop, Mode(1024, 768), Mode(64, 64)}; }
    bool SetFullScreenMode(PWindow* window, const PDisplayMode& mode) override
    {
        calls.push_back("full " + std::to_string(mode.width) + "x" + std::to_string(mode.height));
        current = mode;
        return window != nullptr;
    }
    void ApplyFullScreenStyle(PWindow*) override {}
    void ReturnToDesktop(PWindow*) override
    {
        calls.push_back("desktop");
        current = desktop;
    }
    PWindowFrame GetFrame(PWindow*) override { return {}; }
    void SetStyle(PWindow*, uint32_t) override {}
    void PlaceWindow(PWindow*, int, int, int, int) override {}
    PWindow* FindThreadWindow() override { return nullptr; }
    void ShowSystemCursor(bool shown) override { calls.push_back(shown ? "cursor on" : "cursor off"); }

    static PDisplayMode Mode(int w, int h)
    {
        PDisplayMode m;
        m.width = w;
        m.height = h;
        m.bitsPerPixel = 32;
        m.refreshRate = 60;
        return m;
    }

    PDisplayMode desktop = Mode(1280, 1024);
    PDisplayMode current;
    std::vector<std::string> calls;
};

GSceneHooks RecordedRenderer()
{
    GSceneHooks hooks;
    hooks.makeRenderer = [] { return std::make_unique<OGLRenderer>(RecordingGL::Table()); };
    return hooks;
}

GSceneHooks NoRenderer()
{
    GSceneHooks hooks;
    hooks.makeRenderer = [] { return std::unique_ptr<OGLRenderer>(); };
    return hooks;
}

// A fake window made with the scene's request, a fake display, recorded GL,
// and the log in a fresh folder.
class SceneTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The shared resources, read once from the generated run folder.
        const fs::path here = fs::current_path();
        fs::current_path(GLIMMER_RUN_DIR);
        ASSERT_TRUE(g_Resources.Load());
        fs::current_path(here);
    }

    SceneTest()
    {
        setenv("CI", "1", 1);
        RecordingGL::Reset();
        RecordingGL::Get().format.acceleration = 2;
        SetScreenModeDisplay(&display);
        g_ScreenMode = OScreenMode{};
        g_SavedDisplayMode.reset();
        window.SetGLRequest(OPixelFormat::ToGLAttributes(GVisualSpace::RendererRequest()));
        EXPECT_TRUE(window.Create("scene", "scene", 1024, 768, 0));
    }
    ~SceneTest() override
    {
        delete g_SceneRenderer;
        g_SceneRenderer = nullptr;
        g_ScreenModeWindow = nullptr;
        g_SavedDisplayMode.reset();
        SetScreenModeDisplay(nullptr);
    }

    LogCapture log;
    SceneDisplay display;
    SurfaceWindow window;
};

int MillisecondsUntil(GVisualSpace& scene, OText& text, double& scale, double& step, bool untilHidden)
{
    for (int ms = 1; ms <= 10000; ++ms) {
        scene.AnimateBanner(text, scale, step, 1.0);
        if (untilHidden ? text.active == 0 : step == 0.0) {
            return ms;
        }
    }
    return -1;
}
} // namespace

TEST_F(SceneTest, TheFirstConstructionGoesFullScreenAndMakesTheOnlyRenderer)
{
    auto first = std::make_unique<GVisualSpace>(&window, RecordedRenderer());
    ASSERT_NE(g_SceneRenderer, nullptr);
    EXPECT_EQ(g_Renderer, g_SceneRenderer);
    EXPECT_EQ(g_SceneWindow, window.GetHandle());
    ASSERT_FALSE(display.calls.empty());
    EXPECT_EQ(display.calls.front(), "full " + std::to_string(window.GetClientWidth()) + "x"
            + std::to_string(window.GetClientHeight()));
    EXPECT_EQ(display.calls.back(), "cursor off");
    EXPECT_EQ(g_FrameBufferFormat.acceleration, 2);

    const OGLRenderer* renderer = g_SceneRenderer;
    display.calls.clear();
    {
        GVisualSpace second(&window, RecordedRenderer());
        EXPECT_EQ(g_SceneRenderer, renderer);
        EXPECT_EQ(display.calls, std::vector<std::string>{"cursor off"});
        display.calls.clear();
    }
    // The second's destruction took the renderer; the first has none left to delete.
    EXPECT_EQ(g_SceneRenderer, nullptr);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"desktop", "cursor on"}));
    display.calls.clear();
    first.reset();
    EXPECT_EQ(display.calls, std::vector<std::string>{"cursor on"});
}

TEST_F(SceneTest, ResourcesReleasedAfterTheSceneMakeNoGLCall)
{
    const fs::path here = fs::current_path();
    auto scene = std::make_unique<GVisualSpace>(&window, RecordedRenderer());
    auto resources = std::make_unique<GResources>();
    fs::current_path(GLIMMER_RUN_DIR);
    const bool loaded = resources->Load();
    fs::current_path(here);
    ASSERT_TRUE(loaded);
    // With a renderer the display lists were compiled.
    EXPECT_FALSE(RecordingGL::Matching("glNewList").empty());
    scene.reset();
    RecordingGL::Clear();
    resources.reset();
    EXPECT_EQ(RecordingGL::Calls(), std::vector<std::string>{});
}

TEST_F(SceneTest, NoAccelerationEndsTheProcessWith255AfterTheMessage)
{
    RecordingGL::Get().format.acceleration = 0;
    EXPECT_EXIT({ GVisualSpace scene(&window, RecordedRenderer()); }, testing::ExitedWithCode(255), "");
    const std::string text = "Your current video driver does not support OpenGL 3D acceleration.\nPlease install "
                             "the latest driver to continue.";
    EXPECT_NE(log.Folder().Read("Report.html").find(text), std::string::npos);
}

TEST_F(SceneTest, LevelSetUpOfBothKinds)
{
    GVisualSpace scene(&window, NoRenderer());
    const struct {
        bool arcade;
        OVector3 camera;
        float cameraYz;
        OVector3 flower;
        bool backgroundPlays;
    } kinds[] = {
        {true, OVector3(0.000004f, 31.850607f, -42.273918f), -0.829039f, OVector3(11.0f, 15.0f, -0.65f), false},
        {false, OVector3(0.000004f, 24.429525f, -38.208294f), -0.848049f, OVector3(9.5f, 11.0f, -0.65f), true},
    };
    const OGlyph* previousTable = nullptr;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.arcade ? "arcade" : "strategy");
        g_ScreenCamera.SetProjection(1024.0f, 768.0f, 0.5f, 1000.0f, false);
        scene.SetupLevel(nullptr, 9, 12, kind.arcade);
        EXPECT_EQ(scene.arcade, kind.arcade);
        EXPECT_EQ(scene.fieldWidth, 9);
        EXPECT_EQ(scene.fieldHeight, 12);
        EXPECT_EQ(scene.waterColumns, 64);
        EXPECT_EQ(scene.waterRows, 64);
        EXPECT_NEAR((scene.camera.GetPosition() - kind.camera).Length(), 0.0f, 1e-5f);
        EXPECT_NEAR(scene.camera.GetAxis(1).y, kind.cameraYz, 1e-6f);
        EXPECT_FLOAT_EQ(scene.camera.fov, 31.086586f);
        EXPECT_FLOAT_EQ(scene.camera.nearDistance, 1.0f);
        EXPECT_NEAR((scene.flowerModel.GetPosition() - kind.flower).Length(), 0.0f, 1e-5f);
        EXPECT_EQ(scene.backgroundModel.countdown > 0.0f, kind.backgroundPlays);
        EXPECT_GT(scene.backgroundModel.GetChildCount(), 0u);
        // Lights 0 and 1, positional, no spot; the second without ambient.
        EXPECT_EQ(scene.lightA.index, 0);
        EXPECT_EQ(scene.lightB.index, 1);
        EXPECT_EQ(scene.lightA.positional, 1);
        EXPECT_EQ(scene.lightB.spotCutoff, 90);
        EXPECT_FLOAT_EQ(scene.lightA.ambient.x, 0.2f);
        EXPECT_FLOAT_EQ(scene.lightB.ambient.x, 0.0f);
        EXPECT_FLOAT_EQ(g_ScreenCamera.nearDistance, 1.0f);
        EXPECT_NEAR((g_ScreenCamera.GetPosition() - OVector3(512.0f, 384.0f, 100.0f)).Length(), 0.0f, 1e-5f);
        // Fresh glyph tables, one each, and both banners hidden.
        ASSERT_NE(scene.levelBanner.glyphs.Get(), nullptr);
        EXPECT_NE(scene.levelBanner.glyphs.Get(), scene.messageBanner.glyphs.Get());
        EXPECT_NE(scene.levelBanner.glyphs.Get(), previousTable);
        previousTable = scene.levelBanner.glyphs.Get();
        EXPECT_EQ(scene.levelBanner.GetText(), "LEVEL ");
        EXPECT_EQ(scene.levelBanner.active, 0);
        EXPECT_EQ(scene.messageBanner.active, 0);
        EXPECT_FLOAT_EQ(scene.levelBanner.GetCharWidth(), 50.0f);
        // The menu's hit radius and the identity matrix of its picture.
        EXPECT_GT(scene.menuModel.sphereRadius, 0.5f);
        const OMatrix4* matrix = scene.menuModel.GetChild(0)->GetMaterial(0)->GetTextureSlot(0)->textureMatrix.Get();
        ASSERT_NE(matrix, nullptr);
        EXPECT_EQ(matrix->m[0], 1.0f);
        EXPECT_EQ(matrix->m[12], 0.0f);
        // Both cursors: 40 units, unlit, sharing one enabled blend.
        ASSERT_EQ(scene.gameCursor.GetStates().size(), 1u);
        EXPECT_EQ(scene.gameCursor.GetStates()[0].Get(), scene.screenCursor.GetStates()[0].Get());
        EXPECT_EQ(scene.gameCursor.GetMaterial(0)->flags & OMaterial::FLAG_LIT, 0);
        EXPECT_EQ(scene.screenCursor.GetMaterial(0)->GetTextureSlot(0).Get(),
            g_Resources.GetTexture(GResources::TEXTURE_SCREEN_CURSOR).Get());
    }
}

TEST_F(SceneTest, BannersGrowAndShrinkAtTheirRates)
{
    GVisualSpace scene(&window, NoRenderer());
    scene.SetupLevel(nullptr, 9, 12, false);

    scene.ShowLevelNumber(0);
    EXPECT_EQ(scene.levelBanner.GetText(), "LEVEL 1");
    EXPECT_NEAR(MillisecondsUntil(scene, scene.levelBanner, scene.bannerScale, scene.bannerStep, false), 495, 1);
    scene.ShrinkLevelBanner();
    EXPECT_NEAR(MillisecondsUntil(scene, scene.levelBanner, scene.bannerScale, scene.bannerStep, true), 495, 1);

    // The message starts at 0.03, not 0.01: 162 ms rather than the 165 from 0.01.
    scene.ShowLevelDone(2);
    EXPECT_NEAR(MillisecondsUntil(scene, scene.messageBanner, scene.messageScale, scene.messageStep, false), 162, 1);
    // The lost banner makes the message shrink from 0.3 at once.
    scene.ShowLost();
    EXPECT_EQ(scene.levelBanner.GetText(), "Leider verloren :-)");
    EXPECT_EQ(scene.levelBanner.active, 1);
    EXPECT_NEAR(MillisecondsUntil(scene, scene.messageBanner, scene.messageScale, scene.messageStep, true), 145, 1);

    // The message counts as showing until it has shrunk away.
    scene.ShowLevelDone(1);
    (void)MillisecondsUntil(scene, scene.messageBanner, scene.messageScale, scene.messageStep, false);
    scene.ShrinkMessage();
    int showing = 0;
    while (scene.IsBannerShowing() && showing < 10000) {
        scene.AnimateBanner(scene.messageBanner, scene.messageScale, scene.messageStep, 1.0);
        ++showing;
    }
    EXPECT_NEAR(showing, 495, 1);

    // A hidden banner: shrinking changes nothing shown; ending a pause shows it full size.
    scene.levelBanner.active = 0;
    scene.ShrinkLevelBanner();
    EXPECT_EQ(scene.levelBanner.active, 0);
    scene.ShowPause();
    EXPECT_TRUE(scene.paused);
    EXPECT_EQ(scene.levelBanner.GetText(), "Pause...");
    scene.levelBanner.active = 0;
    scene.EndPause();
    EXPECT_FALSE(scene.paused);
    EXPECT_EQ(scene.levelBanner.active, 1);
    EXPECT_EQ(scene.bannerScale, 1.0);
    EXPECT_EQ(scene.bannerStep, -0.01);
}

TEST_F(SceneTest, LevelDoneTellsTheColoursLeftOrTheLevelDone)
{
    GVisualSpace scene(&window, NoRenderer());
    const struct {
        int coloursLeft;
        const char* text;
        double time;
    } cases[] = {{1, "1 Farben \xF3" "brig!", 1500.0}, {0, "Level geschafft!", 3500.0},
        {-1, "Level geschafft!", 3500.0}};
    for (const auto& c : cases) {
        scene.ShowLevelDone(c.coloursLeft);
        EXPECT_EQ(scene.messageBanner.GetText(), c.text) << c.coloursLeft;
        EXPECT_EQ(scene.messageTime, c.time) << c.coloursLeft;
        EXPECT_EQ(scene.messageBanner.active, 1);
        EXPECT_EQ(scene.messageBanner.alignment, 1);
        EXPECT_EQ(scene.messageScale, 0.03);
        EXPECT_EQ(scene.messageStep, 0.03);
        EXPECT_TRUE(scene.IsBannerShowing());
    }
}

TEST_F(SceneTest, ListsHoldEachVisualOnceUntilTheReset)
{
    GVisualSpace scene(&window, NoRenderer());
    int a = 0, b = 0, c = 0;
    GVBubble* pa = reinterpret_cast<GVBubble*>(&a);
    GVBubble* pb = reinterpret_cast<GVBubble*>(&b);
    GVBubble* pc = reinterpret_cast<GVBubble*>(&c);
    scene.AddBubbleVisual(pa);
    scene.AddBubbleVisual(pb);
    scene.AddBubbleVisual(pa);
    scene.AddBubbleVisual(pc);
    EXPECT_EQ(scene.bubbleVisuals, (std::vector<GVBubble*>{pa, pb, pc}));
    scene.RemoveBubbleVisual(pb);
    scene.RemoveBubbleVisual(pb);
    EXPECT_EQ(scene.bubbleVisuals, (std::vector<GVBubble*>{pa, pc}));
    GVScore* score = reinterpret_cast<GVScore*>(&a);
    scene.AddScoreText(score);
    scene.AddScoreText(score);
    EXPECT_EQ(scene.scoreTexts.size(), 1u);

    GVGun gun; // without visuals: attaching only remembers it
    scene.AttachGun(&gun);
    scene.SetPath(reinterpret_cast<GVPath*>(&b));
    scene.AttachTryLeft(reinterpret_cast<GVTryLeft*>(&c));
    scene.DetachTryLeft(nullptr);
    EXPECT_EQ(scene.tryLeft, nullptr);
    scene.AttachTryLeft(reinterpret_cast<GVTryLeft*>(&c));
    scene.ResetScene();
    EXPECT_TRUE(scene.bubbleVisuals.empty());
    EXPECT_EQ(scene.bubbleVisuals.capacity(), 0u);
    EXPECT_EQ(scene.scoreTexts.capacity(), 0u);
    EXPECT_EQ(scene.launcher, nullptr);
    EXPECT_EQ(scene.aimingLine, nullptr);
    EXPECT_EQ(scene.tryLeft, nullptr);
}

TEST_F(SceneTest, TheFlowerPlaysItsHopOnce)
{
    GVisualSpace scene(&window, NoRenderer());
    scene.SetupLevel(nullptr, 9, 12, true);
    scene.PlaySceneAnimation();
    EXPECT_GT(scene.flowerModel.countdown, 0.0f);
    EXPECT_LT(scene.flowerModel.countdown, 1e6f);
}

// The rules play a level against this scene: every call they make lands.
TEST_F(SceneTest, TheRulesPlayALevelAgainstTheScene)
{
    GVisualSpace scene(&window, NoRenderer());
    GIVisualSpace* previous = g_VisualSpace;
    g_VisualSpace = &scene;
    GHeadlessShell shell;
    GLevelConfig config;
    const fs::path here = fs::current_path();
    fs::current_path(GLIMMER_RUN_DIR);
    const bool configured = config.Load();
    fs::current_path(here);
    ASSERT_TRUE(configured);
    PSeedRandom(7);
    {
        GGame game;
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
        const double dt = 16.0;
        bool levelEnded = false;
        for (int frame = 0; frame < 60000 && !levelEnded; ++frame) {
            // What the scene's update does with the banners.
            if (scene.messageTime > 0.0) {
                scene.messageTime -= dt;
                if (scene.messageTime <= 0.0) {
                    scene.ShrinkMessage();
                }
            }
            scene.AnimateBanner(scene.levelBanner, scene.bannerScale, scene.bannerStep, dt);
            scene.AnimateBanner(scene.messageBanner, scene.messageScale, scene.messageStep, dt);
            game.Update(dt, dt);
            if (game.input_ack == 0 && !scene.IsBannerShowing()) {
                game.OnMouseUp(0, 0);
            }
            if (game.CanShoot(true)) {
                const GVector2 aim = game.ComputeAim();
                game.Shoot(aim.x, aim.y, true);
            }
            levelEnded = game.GameState == GGame::STATE_LEVEL_END;
        }
        EXPECT_TRUE(levelEnded);
        EXPECT_EQ(scene.fieldWidth, config.GetFieldW());
        EXPECT_EQ(scene.game, &game);
    }
    g_VisualSpace = previous;
}
