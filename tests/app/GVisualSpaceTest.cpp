/*
 * Checks the scene against a fake window, a fake display and recorded GL: construction and
 * teardown, level set-up, banners, visual lists, water, picking, fish and floating bubbles.
 * SceneTest resets the shared globals around each test. FishTest adds a seeded arcade scene with
 * its fade ended, and FloatTest adds still water of known size and one bubble to that. Tests call
 * the scene's steps directly with chosen times and compare the state they leave. Much of that
 * state is global, such as g_Water, g_Renderer and g_VisualSpace, so tests set or restore what
 * they depend on. Pictures load by relative path, hence the switches of working folder.
 */
#include "app/scene/GVisualSpace.h"

#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "FakeSurface.h"
#include "GridFixture.h"
#include "LogCapture.h"
#include "RecordingGL.h"
#include "core/OWindow.h"
#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GGame.h"
#include "game/GGridConstants.h"
#include "game/GLevelConfig.h"
#include "game/headless/GHeadlessShell.h"
#include "platform/PDisplay.h"
#include "platform/PRandom.h"
#include "render/OGLRenderer.h"
#include "render/OPixelFormat.h"
#include "render/OScreenMode.h"
#include "render/OTexture.h"
#include "render/OTextureLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class GVBubble;
// Used here just as a pointer type, so it can stay incomplete.
class GVScore;

namespace {
// A desktop of 1280 × 1024 that offers the game's modes; it records what the
// scene asks of it.
class SceneDisplay : public PDisplay {
public:
    SceneDisplay() { current = desktop; }
    std::optional<PDisplayMode> GetCurrentMode() override { return current; }
    std::vector<PDisplayMode> ListModes() override { return {desktop, Mode(1024, 768), Mode(64, 64)}; }
    // The mode is recorded and taken over even without a window; the result alone tells the caller
    // that the window was missing.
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
    // Cursor calls share one list with the mode changes, so tests can check their order against
    // each other.
    void ShowSystemCursor(bool shown) override { calls.push_back(shown ? "cursor on" : "cursor off"); }
    // Tests change pointerX to move the pointer between two updates of the fish.
    void GetPointer(PWindow*, int& x, int& y) override
    {
        x = pointerX;
        y = pointerY;
    }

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
    // The middle of the window, away from every border band.
    int pointerX = 300;
    int pointerY = 300;
};

// The renderer is a real one over a recording function table, so its GL calls can be searched and
// counted afterwards.
GSceneHooks RecordedRenderer()
{
    GSceneHooks hooks;
    hooks.makeRenderer = [] { return std::make_unique<OGLRenderer>(RecordingGL::Table()); };
    return hooks;
}

// An empty renderer pointer lets the scene's logic run without any GL, which is enough for tests
// that look at state alone.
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
    // The test framework runs this once for each suite, so the derived fixtures load the shared
    // resources again for their own suites.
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
        // The recorder, the screen mode and the saved display mode are process-wide. They are set
        // afresh here so that no test sees what an earlier one left.
        RecordingGL::Reset();
        RecordingGL::Get().format.acceleration = 2;
        SetScreenModeDisplay(&display);
        g_ScreenMode = OScreenMode{};
        g_SavedDisplayMode.reset();
        // The request has to be set before Create, which makes the window with these attributes.
        window.SetGLRequest(OPixelFormat::ToGLAttributes(GVisualSpace::RendererRequest()));
        EXPECT_TRUE(window.Create("scene", "scene", 1024, 768, 0));
    }
    ~SceneTest() override
    {
        // Members of a derived fixture, such as a scene, are already destroyed at this point. A
        // scene that took its renderer with it has nulled the pointer, and deleting null does
        // nothing.
        delete g_SceneRenderer;
        g_SceneRenderer = nullptr;
        g_ScreenModeWindow = nullptr;
        g_SavedDisplayMode.reset();
        // The fake display is a member that dies right after this body, so the global must not
        // keep its address.
        SetScreenModeDisplay(nullptr);
    }

    LogCapture log;
    SceneDisplay display;
    SurfaceWindow window;
};

// Steps a banner one millisecond at a time and returns how many steps it took, or -1 after 10000.
// Scale and step are the scene's own variables, taken by reference, so the banner stays in its
// final state for the next check.
int MillisecondsUntil(GVisualSpace& scene, OText& text, double& scale, double& step, bool untilHidden)
{
    for (int ms = 1; ms <= 10000; ++ms) {
        scene.AnimateBanner(text, scale, step, 1.0);
        // A growing banner is finished when its step becomes 0; a shrinking one is finished when
        // its text is hidden.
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

    // Remembered to show that the second scene takes over the existing renderer and makes none of
    // its own.
    const OGLRenderer* renderer = g_SceneRenderer;
    display.calls.clear();
    {
        GVisualSpace second(&window, RecordedRenderer());
        EXPECT_EQ(g_SceneRenderer, renderer);
        // The display is already in full screen, so hiding the cursor is all that the second
        // construction asks of it.
        EXPECT_EQ(display.calls, std::vector<std::string>{"cursor off"});
        display.calls.clear();
    }
    // The second's destruction took the renderer; the first has none left to delete.
    EXPECT_EQ(g_SceneRenderer, nullptr);
    // The return to the desktop goes together with deleting the renderer. Whichever scene is
    // destroyed first does both, and the later one merely gives the cursor back.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"desktop", "cursor on"}));
    display.calls.clear();
    first.reset();
    EXPECT_EQ(display.calls, std::vector<std::string>{"cursor on"});
}

TEST_F(SceneTest, ResourcesReleasedAfterTheSceneMakeNoGLCall)
{
    const fs::path here = fs::current_path();
    // The scene comes first because it sets the renderer up; resources loaded after it can then
    // compile display lists and get GL names.
    auto scene = std::make_unique<GVisualSpace>(&window, RecordedRenderer());
    auto resources = std::make_unique<GResources>();
    fs::current_path(GLIMMER_RUN_DIR);
    const bool loaded = resources->Load();
    // A texture that has been drawn with holds a GL name.
    std::unique_ptr<OTexture> texture(LoadTexture("DATA/gr3.tga", 2, true));
    fs::current_path(here);
    ASSERT_TRUE(loaded);
    ASSERT_NE(texture, nullptr);
    // Setting the texture uploads its image, which gives it the GL name whose release is watched
    // below.
    g_Renderer->SetTexture(texture.get());
    ASSERT_NE(texture->GetImage(), nullptr);
    EXPECT_NE(texture->GetImage()->textureName, 0u);
    // With a renderer the display lists were compiled.
    EXPECT_FALSE(RecordingGL::Matching("glNewList").empty());
    // The order is the point of the test: the scene takes the renderer away while the resources
    // and the texture still hold GL objects.
    scene.reset();
    EXPECT_EQ(g_Renderer, nullptr);
    // Clears the calls made by the scene's own teardown, so that anything recorded afterwards
    // comes from releasing the resources or the texture.
    RecordingGL::Clear();
    resources.reset();
    texture.reset();
    EXPECT_EQ(RecordingGL::Calls(), std::vector<std::string>{});
}

TEST_F(SceneTest, NoAccelerationEndsTheProcessWith255AfterTheMessage)
{
    RecordingGL::Get().format.acceleration = 0;
    // The statement runs in a child process, so its exit leaves this test alive. The message is
    // then read from the log file, which outlasts the child.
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
    // Carries the glyph table of the first set-up into the second, to show that a new set-up makes
    // a new table.
    const OGlyph* previousTable = nullptr;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.arcade ? "arcade" : "strategy");
        // The near distance of 0.5 differs from the 1 expected below, so that value has to come
        // from the set-up.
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
        // This is just the stem. ShowLevelNumber appends the number counted from one, so level 0
        // reads LEVEL 1.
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
    // The step is spread over 5 ms: 0.01 changes the scale by 0.002 per millisecond, so the way
    // from 0.01 to 1 takes 0.99 / 0.002 = 495 ms. The tolerance of 1 allows for the rounding of
    // repeated additions.
    EXPECT_NEAR(MillisecondsUntil(scene, scene.levelBanner, scene.bannerScale, scene.bannerStep, false), 495, 1);
    scene.ShrinkLevelBanner();
    EXPECT_NEAR(MillisecondsUntil(scene, scene.levelBanner, scene.bannerScale, scene.bannerStep, true), 495, 1);

    // The message starts at 0.03, not 0.01: 162 ms rather than the 165 from 0.01.
    scene.ShowLevelDone(2);
    // A step of 0.03 gives 0.006 per millisecond: 0.97 / 0.006 is about 162 ms, against 0.99 /
    // 0.006 = 165 from a start at 0.01.
    EXPECT_NEAR(MillisecondsUntil(scene, scene.messageBanner, scene.messageScale, scene.messageStep, false), 162, 1);
    // The lost banner makes the message shrink from 0.3 at once.
    scene.ShowLost();
    EXPECT_EQ(scene.levelBanner.GetText(), "Leider verloren :-)");
    EXPECT_EQ(scene.levelBanner.active, 1);
    // Shrinking from 0.3 down to 0.01 at 0.002 per millisecond takes 0.29 / 0.002 = 145 ms.
    EXPECT_NEAR(MillisecondsUntil(scene, scene.messageBanner, scene.messageScale, scene.messageStep, true), 145, 1);

    // The message counts as showing until it has shrunk away.
    scene.ShowLevelDone(1);
    (void)MillisecondsUntil(scene, scene.messageBanner, scene.messageScale, scene.messageStep, false);
    scene.ShrinkMessage();
    int showing = 0;
    // The cap of 10000 keeps a message that never vanishes from hanging the test.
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
    // Ending a pause shows the banner at scale 1 with a negative step, so it starts to shrink from
    // full size with the next animation, even if it was hidden before.
    scene.EndPause();
    EXPECT_FALSE(scene.paused);
    EXPECT_EQ(scene.levelBanner.active, 1);
    EXPECT_EQ(scene.bannerScale, 1.0);
    EXPECT_EQ(scene.bannerStep, -0.01);
}

TEST_F(SceneTest, LevelDoneTellsTheColoursLeftOrTheLevelDone)
{
    GVisualSpace scene(&window, NoRenderer());
    // A positive count names the colours left for 1500 ms. Zero and negative counts both report
    // the finished level, which stays for 3500 ms.
    const struct {
        int coloursLeft;
        // One expected text is split into two literals because a hex escape swallows every hex
        // digit after it, and the b of the following word is one.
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
    // The addresses of these integers serve as distinct pointers. This works because the lists
    // merely store and compare them; a scene call that looked inside a visual could not be used
    // here.
    int a = 0, b = 0, c = 0;
    GVBubble* pa = reinterpret_cast<GVBubble*>(&a);
    GVBubble* pb = reinterpret_cast<GVBubble*>(&b);
    GVBubble* pc = reinterpret_cast<GVBubble*>(&c);
    scene.AddBubbleVisual(pa);
    scene.AddBubbleVisual(pb);
    // Adding a visual again neither lists it twice nor moves it: pa keeps its first place.
    scene.AddBubbleVisual(pa);
    scene.AddBubbleVisual(pc);
    EXPECT_EQ(scene.bubbleVisuals, (std::vector<GVBubble*>{pa, pb, pc}));
    scene.RemoveBubbleVisual(pb);
    // Removing a visual that is no longer listed does nothing.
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
    // Detaching clears whatever is attached: the argument is null here, not the attached object,
    // and the pointer still goes.
    scene.DetachTryLeft(nullptr);
    EXPECT_EQ(scene.tryLeft, nullptr);
    scene.AttachTryLeft(reinterpret_cast<GVTryLeft*>(&c));
    scene.ResetScene();
    EXPECT_TRUE(scene.bubbleVisuals.empty());
    // A capacity of 0 means the reset gives the memory back; a plain clear() would empty the list
    // but keep its storage.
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
    // The upper bound keeps an endless run from passing as a single hop.
    EXPECT_LT(scene.flowerModel.countdown, 1e6f);
}

// The rules play a level against this scene: every call they make lands.
TEST_F(SceneTest, TheRulesPlayALevelAgainstTheScene)
{
    GVisualSpace scene(&window, NoRenderer());
    // The rules reach the scene through this global, so the old value is kept and put back at the
    // end.
    GIVisualSpace* previous = g_VisualSpace;
    g_VisualSpace = &scene;
    GHeadlessShell shell;
    GLevelConfig config;
    const fs::path here = fs::current_path();
    fs::current_path(GLIMMER_RUN_DIR);
    const bool configured = config.Load();
    fs::current_path(here);
    ASSERT_TRUE(configured);
    // A fixed seed makes the level and the computed shots repeat from run to run.
    PSeedRandom(7);
    {
        GGame game;
        ASSERT_TRUE(game.Init(&config));
        game.NewGame(0, false);
        const double dt = 16.0;
        bool levelEnded = false;
        // 60000 frames of 16 ms are 960 seconds of game time, a cap that turns a level that never
        // ends into a failure instead of a hang.
        for (int frame = 0; frame < 60000 && !levelEnded; ++frame) {
            // What the scene's update does with the cover, which holds the
            // game, and the banners.
            if (scene.fadeCover.active != 0) {
                EXPECT_TRUE(scene.BlocksGameUpdate());
                scene.fadeCover.Update(static_cast<float>(dt));
                if (scene.fadeCover.mode == GVFog::MODE_FADED_OUT) {
                    // Once the cover is fully dark it has to be told to open again; without this
                    // step it would stay active and the game would never get an update.
                    scene.fadeCover.SetMode(GVFog::MODE_FADE_IN);
                }
                // The game gets no time while the cover is active, just as BlocksGameUpdate asks.
                continue;
            }
            EXPECT_FALSE(scene.BlocksGameUpdate());
            if (scene.messageTime > 0.0) {
                // The message stays until its time is used up, then shrinks. At 16 ms a frame,
                // 3500 ms last 219 frames.
                scene.messageTime -= dt;
                if (scene.messageTime <= 0.0) {
                    scene.ShrinkMessage();
                }
            }
            scene.AnimateBanner(scene.levelBanner, scene.bannerScale, scene.bannerStep, dt);
            scene.AnimateBanner(scene.messageBanner, scene.messageScale, scene.messageStep, dt);
            game.Update(dt, dt);
            // A mouse release stands for the player's answer when the game waits for one, but not
            // while a message is still on screen.
            if (game.input_ack == 0 && !scene.IsBannerShowing()) {
                game.OnMouseUp(0, 0);
            }
            if (game.CanShoot(true)) {
                // The game's own aim drives the shots, so the level is played to its end without
                // scripted coordinates.
                const GVector2 aim = game.ComputeAim();
                game.Shoot(aim.x, aim.y, true);
            }
            levelEnded = game.GameState == GGame::STATE_LEVEL_END;
        }
        EXPECT_TRUE(levelEnded);
        EXPECT_EQ(scene.fieldWidth, config.GetFieldW());
        // The test never attaches the game itself, so this pointer shows that the game did so
        // through the global.
        EXPECT_EQ(scene.game, &game);
    }
    // Put back after the inner block has destroyed the game, so the scene is still in place while
    // the game is torn down.
    g_VisualSpace = previous;
}

namespace {
// Runs f in the generated run folder, where the scene finds its pictures.
template <typename F>
void InRunFolder(F f)
{
    const fs::path here = fs::current_path();
    fs::current_path(GLIMMER_RUN_DIR);
    f();
    fs::current_path(here);
}
} // namespace

TEST_F(SceneTest, TheFirstConstructionHandsTheWaterItsReflectionAndMakesTheCover)
{
    // Emptied first because the texture is global and may hold an image from an earlier test; an
    // image found afterwards comes from this construction.
    g_ReflectionTexture = OTexture(3, 1);
    std::unique_ptr<GVisualSpace> scene;
    InRunFolder([&] { scene = std::make_unique<GVisualSpace>(&window, NoRenderer()); });
    ASSERT_NE(g_ReflectionTexture.GetImage(), nullptr);
    EXPECT_EQ(g_ReflectionTexture.flagsLow & 0x3000000u, 0x3000000u);
    EXPECT_NE(g_ReflectionTexture.flagsHigh & OTexture::ENV_ADD, 0u);
    EXPECT_EQ(g_ReflectionTexture.unit, 1);
    // The same image pointer on both sides shows that the water shares the picture and has not
    // loaded a second one.
    EXPECT_EQ(g_Water.reflectionTexture.GetImage(), g_ReflectionTexture.GetImage());
    EXPECT_EQ(g_Water.reflectionTexture.unit, 1);
    // The cover is made done and hidden: nothing holds the game yet.
    EXPECT_EQ(scene->fadeCover.mode, GVFog::MODE_DONE);
    EXPECT_EQ(scene->fadeCover.active, 0);
    EXPECT_FALSE(scene->BlocksGameUpdate());
}

TEST_F(SceneTest, LevelSetUpFadesAndGivesTheWaterItsGridWaveColourAndFloor)
{
    GVisualSpace scene(&window, NoRenderer());
    const float d = g_GridDistance;
    const struct {
        bool arcade;
        float originX, width, speed, amplitude;
    } kinds[] = {
        {true, 0.4f, (9 + 4.3f) * d + 0.5f, 0.012f, 5.0f},
        {false, 0.35f, (9 + 2.3f) * d + 0.5f, 0.01f, 2.5f},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.arcade ? "arcade" : "strategy");
        // A running fade is not started over by a set-up, so the cover is ended before each kind
        // to see a new one begin.
        scene.fadeCover.SetMode(GVFog::MODE_DONE);
        // Without an image of its own beforehand, the floor can only get one from the set-up under
        // test.
        g_Water.floorTexture = OTexture(3, 1);
        InRunFolder([&] { scene.SetupLevel(nullptr, 9, 12, kind.arcade); });
        EXPECT_EQ(scene.fadeCover.mode, GVFog::MODE_FADE_OUT);
        EXPECT_TRUE(scene.BlocksGameUpdate());
        EXPECT_EQ(g_Water.GetColumns(), 64u);
        EXPECT_EQ(g_Water.GetRows(), 64u);
        // The width leaves a margin around the nine columns: 4.3 grid distances plus 0.5 for
        // arcade, 2.3 plus 0.5 for strategy. The depth adds 3.55 to the twelve rows for both.
        EXPECT_FLOAT_EQ(g_Water.GetWidth(), kind.width);
        EXPECT_FLOAT_EQ(g_Water.GetDepth(), (12 + 3.55f) * d);
        EXPECT_NEAR((g_Water.floorOrigin - OVector3(kind.originX, -3.3f, 3.1f)).Length(), 0.0f,
            1e-4f);
        EXPECT_FLOAT_EQ(g_Water.GetPosition().z, -0.1f);
        EXPECT_FLOAT_EQ(g_Water.waveSpeed, kind.speed);
        EXPECT_FLOAT_EQ(g_Water.waveAmplitude, kind.amplitude);
        EXPECT_EQ(g_Water.waveDirection.y, -4.0f);
        EXPECT_EQ(g_Water.material.flags, OMaterial::FLAG_FRONT);
        EXPECT_FLOAT_EQ(g_Water.material.ambient.y, 0.75390625f);
        EXPECT_FLOAT_EQ(g_Water.material.ambient.w, 0.5f);
        EXPECT_NE(g_Water.floorTexture.GetImage(), nullptr);
    }
    // A second set-up while the cover runs leaves its fade where it is; a
    // missing floor picture keeps the floor it had.
    scene.fadeCover.Update(100.0f);
    const double alpha = scene.fadeCover.alpha;
    const OTexObject* floor = g_Water.floorTexture.GetImage();
    // Called outside the run folder, where the relative path of the floor picture finds nothing.
    scene.SetupLevel(nullptr, 9, 12, true);
    EXPECT_EQ(scene.fadeCover.mode, GVFog::MODE_FADE_OUT);
    EXPECT_DOUBLE_EQ(scene.fadeCover.alpha, alpha);
    EXPECT_EQ(g_Water.floorTexture.GetImage(), floor);
}

TEST_F(SceneTest, SplashesReachTheCellUnderThePointOrNone)
{
    GVisualSpace scene(&window, NoRenderer());
    scene.SetupLevel(nullptr, 9, 12, true);
    const double d = g_GridDistance;
    // Splashes are mapped onto 10 by 12 grid distances cut into 64 by 64 cells. The index is the
    // distance from the left or top edge in cells, cut towards zero: the centre gives 32, and 0.1
    // cell before the far edge gives 63.9, so 63.
    const double w = 10 * d;
    const double h = 12 * d;
    const double cellW = w / 64;
    const double cellH = h / 64;
    const struct {
        const char* name;
        double x, y;
        int i, j;
    } cases[] = {
        {"centre", 0.0, 0.0, 32, 32},
        {"top left corner", -0.5 * w, -0.5 * h, 0, 0},
        {"under one cell outside", -0.5 * w - 0.9 * cellW, -0.5 * h - 0.9 * cellH, 0, 0},
        {"inside the far corner", 0.5 * w - 0.1 * cellW, 0.5 * h - 0.1 * cellH, 63, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The change is compared and not the value, because two of the cases hit cell (0, 0) one
        // after the other.
        const float before = g_Water.GetVelocity(c.i, c.j);
        scene.SplashAt(c.x, c.y, 300.0);
        EXPECT_FLOAT_EQ(g_Water.GetVelocity(c.i, c.j) - before, 300.0f);
    }
    // Further out, and points that are no numbers, touch nothing.
    auto total = [] {
        double sum = 0;
        for (unsigned i = 0; i < 64; ++i) {
            for (unsigned j = 0; j < 64; ++j) {
                sum += g_Water.GetVelocity(i, j);
            }
        }
        return sum;
    };
    const double before = total();
    const double nan = std::nan("");
    // At 1.1 cells outside, the index is cut to -1 and falls off the grid, while 0.9 cells outside
    // is cut to 0 and still counts. NaN, infinity and 1e300 fit no integer, so they must be
    // refused before they are converted to an index.
    for (const auto& p : {GVector2(-0.5 * w - 1.1 * cellW, 0), GVector2(0, 0.5 * h + 0.1), GVector2(nan, 0),
             GVector2(0, INFINITY), GVector2(1e300, 0)}) {
        scene.SplashAt(p.x, p.y, 300.0);
    }
    EXPECT_EQ(total(), before);
}

TEST_F(SceneTest, PickMeetsThePlayingPlaneAndKeepsThePointWithoutARay)
{
    GVisualSpace scene(&window, NoRenderer());
    scene.SetupLevel(nullptr, 9, 12, true);
    scene.camera.SetViewport(0, 0, 800, 600);
    const OVector3 c = scene.camera.GetPosition();
    // The rows used here stay above 540, where the lowest 60 rows of a 600 pixel window begin to
    // pick alike.
    for (const auto& pixel : {std::pair<int, int>(400, 300), {0, 0}, {799, 500}}) {
        GVector2 p;
        scene.Pick(p, pixel.first, pixel.second);
        // On the ray through the pixel.
        const OVector3 dir = scene.camera.GetPickRay(static_cast<float>(pixel.first),
            static_cast<float>(pixel.second));
        // The ray meets the plane z = 0 where c.z + t * dir.z = 0, which gives this t.
        const double t = -c.z / dir.z;
        EXPECT_NEAR(p.x, c.x + dir.x * t, 1e-4);
        EXPECT_NEAR(p.y, c.y + dir.y * t, 1e-4);
    }
    // The lowest 60 pixels pick as the row 60 above the bottom.
    GVector2 low;
    GVector2 edge;
    scene.Pick(low, 300, 599);
    scene.Pick(edge, 300, 540);
    EXPECT_EQ(low, edge);
    GVector2 above;
    scene.Pick(above, 300, 539);
    EXPECT_NE(above, edge);

    // Looking level with the plane, and from nowhere, the point stays.
    scene.camera.SetAxis(0, OVector3(1, 0, 0));
    scene.camera.SetAxis(1, OVector3(0, 0, -1));
    scene.camera.SetAxis(2, OVector3(0, 1, 0));
    GVector2 kept(3.0, -4.0);
    // Pick returns the very point it was given, so callers can chain on the result and preset a
    // value to keep when there is no hit.
    EXPECT_EQ(&scene.Pick(kept, 400, 300), &kept);
    EXPECT_EQ(kept, GVector2(3.0, -4.0));
    scene.camera.SetAxis(1, OVector3(0, -0.829039f, -0.559194f));
    scene.camera.SetAxis(2, OVector3(0, 0.559194f, -0.829039f));
    // With a NaN position no usable crossing can be computed, and the preset point has to survive
    // that too.
    scene.camera.SetPosition(OVector3(NAN, 0, -40));
    scene.Pick(kept, 400, 300);
    EXPECT_EQ(kept, GVector2(3.0, -4.0));
}

namespace {
// A scene set up for a 9 × 12 arcade field, seeded, without fish yet.
class FishTest : public SceneTest {
protected:
    FishTest()
    {
        // Seeded before the set-up, so that the random draws behind the fish repeat in each run.
        PSeedRandom(11);
        scene.SetupLevel(nullptr, 9, 12, true);
        scene.fadeCover.SetMode(GVFog::MODE_DONE);
        scene.fish.clear();
    }
    float HalfWidth() const { return 9 * 0.5f * g_GridDistance; }
    float HalfHeight() const { return 12 * 0.5f * g_GridDistance; }

    // Built after the base fixture has made the window and display, and destroyed before them, so
    // the scene never outlives either.
    GVisualSpace scene{&window, NoRenderer()};
};
} // namespace

TEST_F(FishTest, NewFishWaitBelowTheFieldWithGrowingTimersAndSpacing)
{
    scene.SetFishCount(4);
    ASSERT_EQ(scene.fish.size(), 4u);
    EXPECT_EQ(scene.fishCount, 4);
    const float d = g_GridDistance;
    // The first fish starts left of the field's middle, between -9 and -7.65; each later one is
    // placed from its neighbour's x.
    EXPECT_GE(scene.fish[0]->GetPosition().x, -9.0f);
    EXPECT_LE(scene.fish[0]->GetPosition().x, -0.85f * 9.0f);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const GVFish& f = *scene.fish[k];
        // Waiting times add up along the list, 1000 to 2000 ms per fish, so the third fish waits
        // between 3000 and 6000 ms and they set off one after another.
        EXPECT_GE(f.timer, 1000.0 * (k + 1));
        EXPECT_LE(f.timer, 2000.0 * (k + 1));
        EXPECT_FLOAT_EQ(f.GetPosition().y, 62.0f);
        EXPECT_FLOAT_EQ(f.GetPosition().z, 2.0f);
        EXPECT_EQ(f.drift, OVector3(0.0f, -0.001f, 0.0f));
        EXPECT_FALSE(f.leaving);
        EXPECT_GE(f.modelIndex, 0);
        EXPECT_LE(f.modelIndex, 5);
        EXPECT_GT(f.GetChildCount(), 0u);
        // Heading up the field: the x axis along the drift's opposite.
        EXPECT_NEAR(f.GetAxis(0).y, 1.0f, 1e-6f);
        if (k > 0) {
            const float gap = f.GetPosition().x - scene.fish[k - 1]->GetPosition().x;
            EXPECT_GE(gap, 4.0f * d - 1e-4f);
            EXPECT_LE(gap, 5.0f * d + 1e-4f);
        }
    }
}

TEST_F(FishTest, FewerFishLeaveOnlyOnceOutOfTheFieldAndTheRestComeBack)
{
    scene.SetFishCount(3);
    // Lowering the count deletes nothing yet. The first two are marked as leaving and the last one
    // stays, so fishCount is 1 while the list still holds three.
    scene.SetFishCount(1);
    ASSERT_EQ(scene.fish.size(), 3u);
    EXPECT_TRUE(scene.fish[0]->leaving);
    EXPECT_TRUE(scene.fish[1]->leaving);
    EXPECT_FALSE(scene.fish[2]->leaving);
    EXPECT_EQ(scene.fishCount, 1);
    // A leaving fish inside the field swims on whatever its timer says.
    const GVFish* inside = scene.fish[0].Get();
    scene.fish[0]->SetPosition(OVector3(0.0f, 0.0f, 2.0f));
    // Its time is already up, which shows that the position and not the timer keeps it in the
    // list.
    scene.fish[0]->timer = -5.0;
    for (size_t k = 1; k < 3; ++k) {
        // Two updates of 20 ms are needed: after the first, 10 ms are left and nothing happens;
        // the second takes the timers below zero.
        scene.fish[k]->timer = 30.0;
    }
    scene.UpdateFish(20.0f);
    ASSERT_EQ(scene.fish.size(), 3u);
    scene.UpdateFish(20.0f);
    // The second fish was leaving and still outside the field, so it is dropped as soon as its
    // timer runs out.
    ASSERT_EQ(scene.fish.size(), 2u);
    EXPECT_EQ(scene.fish[0].Get(), inside);
    // The one that stays comes back at the lower edge with a new look.
    const GVFish& back = *scene.fish[1];
    EXPECT_FLOAT_EQ(back.GetPosition().y, HalfHeight());
    EXPECT_LE(std::fabs(back.GetPosition().x), HalfWidth());
    EXPECT_FLOAT_EQ(back.GetPosition().z, 2.0f);
    EXPECT_GE(back.timer, 3000.0);
    EXPECT_LE(back.timer, 4000.0);
    EXPECT_EQ(back.drift, OVector3(0.0f, -0.001f, 0.0f));
}

TEST_F(FishTest, ABlockedFishSearchesThenStartsOverAndAClearOneKeepsItsPlace)
{
    scene.SetFishCount(2);
    // Two fish on one spot block each other's look-ahead in every direction.
    const OVector3 spot(1.0f, -2.0f, 2.0f);
    for (const OPtr<GVFish>& f : scene.fish) {
        f->SetPosition(spot);
        f->drift = OVector3(0.0005f, -0.0005f, 0.0f);
    }
    // The look-ahead is 800 ms: (0.4, -0.4) from the spot, about 0.57 away. That is well within
    // reach of the other fish whichever way this one turns, so the search must fail.
    EXPECT_FALSE(scene.IsFishPathClear(0, spot, spot + scene.fish[0]->drift * 800.0f, nullptr, HalfWidth(),
        HalfHeight()));
    scene.UpdateFish(1.0f);
    // With no free direction the fish is sent back to the lower edge, half a grid distance left of
    // the middle, and drifts up the field again.
    EXPECT_NEAR((scene.fish[0]->GetPosition() - OVector3(-0.5f * g_GridDistance, 6 * g_GridDistance, 2.0f))
                    .Length(), 0.0f, 1e-5f);
    EXPECT_EQ(scene.fish[0]->drift, OVector3(0.0f, -0.001f, 0.0f));

    // The path checks: side and top edges, fish nearby; the lower edge is open.
    const float hx = HalfWidth();
    const float hy = HalfHeight();
    // The other fish at (-5, 0) blocks (-4, 1), which is exactly the square root of 2 away, but
    // not (-3.5, 0) at 1.5.
    scene.fish[1]->SetPosition(OVector3(-5.0f, 0.0f, 2.0f));
    const struct {
        const char* name;
        OVector3 q;
        bool clear;
    } cases[] = {
        {"open water", OVector3(3.0f, 0.0f, 2.0f), true},
        {"past the right edge", OVector3(hx + 0.01f, 0.0f, 2.0f), false},
        {"past the left edge", OVector3(-hx - 0.01f, 0.0f, 2.0f), false},
        {"past the top edge", OVector3(0.0f, -hy - 0.01f, 2.0f), false},
        {"past the lower edge", OVector3(0.0f, hy + 5.0f, 2.0f), true},
        {"within sqrt 2 of another fish", OVector3(-4.0f, 1.0f, 2.0f), false},
        {"just beyond it", OVector3(-3.5f, 0.0f, 2.0f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scene.IsFishPathClear(0, OVector3(0.0f, 0.0f, 2.0f), c.q, nullptr, hx, hy), c.clear);
    }
    // Its own position does not block a fish.
    EXPECT_TRUE(scene.IsFishPathClear(1, OVector3(-5.0f, 0.0f, 2.0f), OVector3(-4.0f, 1.0f, 2.0f), nullptr, hx, hy));
}

// Rocks turn a fish where it would end up and half-way there; bubbles do not.
TEST_F(FishTest, RocksBlockTheLookAheadPointAndTheWayThere)
{
    GIVisualSpace* const before = g_VisualSpace;
    // Saved before the field is built and restored at the end, since building it may set the
    // global grid distance; d below is read afterwards for that reason.
    const float pitch = g_GridDistance;
    g_VisualSpace = &scene;
    const FixtureField field({".......", "...R...", ".......", "0......"});
    const GGrid& g = field.grid;
    int rock = -1;
    int plain = -1;
    for (int k = 0; k < g.GetCellCount(); ++k) {
        if (const GBubble* b = g.Cell(k)) {
            (b->GetBonusID() == BONUS_ROCK ? rock : plain) = k;
        }
    }
    ASSERT_GE(rock, 0);
    ASSERT_GE(plain, 0);
    const auto at = [](const GVector2& p, float dx) {
        return OVector3(static_cast<float>(p.x) + dx, static_cast<float>(p.y), 2.0f);
    };
    const float d = g_GridDistance;
    const GVector2 r = g.CellCenter(rock);
    // The path is tested at its end and its middle. From -2d to 2d the end is free but the middle
    // is the rock itself, so it is blocked; from 2d to 3d both points miss it.
    const struct {
        const char* name;
        OVector3 from, q;
        bool clear;
    } cases[] = {
        {"onto the rock", at(r, -d), at(r, 0.0f), false},
        {"across the rock", at(r, -2.0f * d), at(r, 2.0f * d), false},
        {"beside it", at(r, 2.0f * d), at(r, 3.0f * d), true},
        {"onto a bubble", at(g.CellCenter(plain), d), at(g.CellCenter(plain), 0.0f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Limits of 100 keep the field's edges out of play, so a blocked path can only come from
        // the grid.
        EXPECT_EQ(scene.IsFishPathClear(0, c.from, c.q, &g, 100.0f, 100.0f), c.clear);
        // The same path without a grid is free, which proves that the rock was what blocked it.
        EXPECT_TRUE(scene.IsFishPathClear(0, c.from, c.q, nullptr, 100.0f, 100.0f));
    }
    g_VisualSpace = before;
    g_GridDistance = pitch;
}

TEST_F(FishTest, ThePointerNearAFishMakesItFleeFourTimesFasterUntilItLeaves)
{
    scene.SetFishCount(1);
    GVFish& f = *scene.fish[0];
    GVector2 under;
    scene.Pick(under, display.pointerX, display.pointerY);
    f.SetPosition(OVector3(static_cast<float>(under.x), static_cast<float>(under.y), 2.0f));
    // A timer this long cannot run out during the test, so the fish is not sent back to the start.
    f.timer = 1e9;
    // A tiny time step leaves the fish practically where it is, still under the pointer for the
    // next update.
    scene.UpdateFish(0.001f);
    EXPECT_TRUE(f.scared);
    EXPECT_NEAR(f.drift.Length(), 0.004f, 1e-7f);
    scene.UpdateFish(0.001f);
    // The speed is raised once, when the fright begins. Multiplying again on each update would
    // give 0.016 here.
    EXPECT_NEAR(f.drift.Length(), 0.004f, 1e-7f);
    display.pointerX = 700;
    scene.UpdateFish(0.001f);
    EXPECT_FALSE(f.scared);
    EXPECT_NEAR(f.drift.Length(), 0.001f, 1e-7f);
    // A camera that picks nothing scares nobody and leaves nothing undefined.
    display.pointerX = 300;
    scene.camera.SetPosition(OVector3(NAN, 0.0f, -40.0f));
    // Pick leaves its point untouched for this camera, so the update has to start from a defined
    // value and must not let NaN reach the fish's position.
    scene.UpdateFish(0.001f);
    EXPECT_FALSE(f.scared);
    EXPECT_TRUE(std::isfinite(f.GetPosition().x));
}

TEST_F(FishTest, TheBorderGestureStopsTheFishOnlyWhenRunClockwiseRound)
{
    // The pixel y grows downwards, so this runs clockwise on screen: top left corner, top, right,
    // bottom, left and back to the corner.
    const std::vector<std::pair<int, int>> round = {
        {10, 10}, {300, 10}, {700, 10}, {700, 300}, {700, 500}, {300, 500}, {10, 500}, {10, 300}, {10, 10}};
    // Inserts one point away from the borders before the given index. Index 2, for example, puts
    // it between (300, 10) and (700, 10), which breaks the run along the top.
    auto withBreak = [&](size_t at, std::pair<int, int> off) {
        std::vector<std::pair<int, int>> points(round.begin(), round.begin() + static_cast<std::ptrdiff_t>(at));
        points.push_back(off);
        points.insert(points.end(), round.begin() + static_cast<std::ptrdiff_t>(at), round.end());
        return points;
    };
    // Goes along the top, jumps back into the corner and then makes a full round. The return to
    // the corner has to start the gesture anew and not spoil it.
    std::vector<std::pair<int, int>> restarted = {{10, 10}, {700, 10}, {20, 20}};
    restarted.insert(restarted.end(), round.begin() + 1, round.end());
    // The round begins and ends in the corner, so its reverse does too and differs by direction
    // alone. The last case drops both ends and never gets started.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> points;
        bool stops;
    } cases[] = {
        {"clockwise round", round, true},
        {"counter-clockwise round", {round.rbegin(), round.rend()}, false},
        {"off the top band", withBreak(2, {300, 100}), false},
        {"off the right band", withBreak(4, {500, 300}), false},
        {"off the bottom band", withBreak(6, {300, 400}), false},
        {"off the left band", withBreak(8, {100, 300}), false},
        {"restarted in the corner", restarted, true},
        {"never in the corner", {round.begin() + 1, round.end() - 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The progress is kept in the scene between calls, so a case that was broken off must not
        // leak into the next.
        scene.borderGesture = 0;
        OVector3 drift(0.0f, -0.001f, 0.0f);
        bool stopped = false;
        for (size_t k = 0; k < c.points.size(); ++k) {
            // The drift is passed by reference, and the finished gesture sets it to zero; that is
            // how a fish is stopped.
            scene.BorderGesture(c.points[k].first, c.points[k].second, drift);
            // Only the last point may stop it.
            if (drift == 0.0f) {
                stopped = true;
                EXPECT_EQ(k + 1, c.points.size());
            }
        }
        EXPECT_EQ(stopped, c.stops);
        if (c.stops) {
            // The progress returns to zero on success, so the gesture can be made again from the
            // start.
            EXPECT_EQ(scene.borderGesture, 0);
        }
    }
}

TEST_F(FishTest, AStoppedFishStaysAndRocksWithTheWater)
{
    scene.SetFishCount(1);
    GVFish& f = *scene.fish[0];
    f.drift = OVector3(0.0f, 0.0f, 0.0f);
    f.SetPosition(OVector3(0.0f, 0.0f, 2.0f));
    scene.UpdateFish(100.0f);
    EXPECT_EQ(f.GetPosition(), OVector3(0.0f, 0.0f, 2.0f));
    // A flat pool turns the fish's y axis up onto the normal.
    EXPECT_NEAR((f.GetAxis(1).Normalize() - OVector3(0.0f, 0.0f, 1.0f)).Length(), 0.0f, 1e-5f);
}

namespace {
// Bubbles floating on the scene's 64 × 64 water of a 9 × 12 field.
class FloatTest : public FishTest {
protected:
    FloatTest()
    {
        // Replaces the water made by the arcade set-up with still water of the strategy size, so
        // the cells used by the test and by FloatOnWater agree.
        g_Water.Init(OVector3(), wx, wy, 64, 64);
        v.body = std::make_unique<OGroupModel>();
    }
    // The centre of water cell (i, j).
    OVector3 Centre(int i, int j) const
    {
        // Half a cell is added to reach the centre, and half the width is taken off because the
        // water lies around the origin. Cell 32 is therefore centred half a cell right of 0.
        return OVector3((i + 0.5f) * wx / 64 - wx / 2, (j + 0.5f) * wy / 64 - wy / 2, 0.0f);
    }
    // Places the body at the centre of cell to, displaced from cell from.
    void Move(int fromI, int fromJ, int toI, int toJ)
    {
        v.body->SetPosition(Centre(toI, toJ));
        // FloatOnWater finds the start of the line as position minus motion, so the difference of
        // the two centres makes it begin in the from cell.
        v.motion = Centre(toI, toJ) - Centre(fromI, fromJ);
    }
    float Velocity(int i, int j) const { return g_Water.GetVelocity(i, j); }

    float wx = (9 + 2.3f) * g_GridDistance;
    float wy = (12 + 3.55f) * g_GridDistance;
    GVBubble v;
};
} // namespace

TEST_F(FloatTest, ADisplacedBubblePushesTheWaterAlongItsLine)
{
    // A row line wets its cells with the full 25, the end cell not at all.
    Move(10, 20, 14, 20);
    scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
    for (int i = 10; i < 14; ++i) {
        EXPECT_FLOAT_EQ(Velocity(i, 20), 25.0f) << i;
        EXPECT_EQ(Velocity(i, 21), 0.0f) << i;
    }
    EXPECT_EQ(Velocity(14, 20), 0.0f);
    EXPECT_EQ(v.motion.z, 0.0f);

    // A slanted line splits between the two nearest cells, either way round.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "forward");
        // A new Init clears the pushes of the previous direction, so the amounts can be compared
        // without subtracting.
        g_Water.Init(OVector3(), wx, wy, 64, 64);
        if (reversed) {
            Move(14, 22, 10, 20);
        } else {
            Move(10, 20, 14, 22);
        }
        scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
        // The line rises 2 rows over 4 columns. At column 11 it is at row 20.5, so the push splits
        // into 12.5 and 12.5; at column 12 it is exactly on row 21, which gets 25. Column 14 is
        // left out in both directions.
        const struct {
            int i, j;
            float amount;
        } cells[] = {{10, 20, 25.0f}, {11, 20, 12.5f}, {11, 21, 12.5f}, {12, 21, 25.0f}, {13, 21, 12.5f},
            {13, 22, 12.5f}};
        float total = 0.0f;
        for (const auto& c : cells) {
            EXPECT_FLOAT_EQ(Velocity(c.i, c.j), c.amount) << c.i << "," << c.j;
            total += c.amount;
        }
        double all = 0.0;
        for (unsigned i = 0; i < 64; ++i) {
            for (unsigned j = 0; j < 64; ++j) {
                all += g_Water.GetVelocity(i, j);
            }
        }
        // Four columns of 25 make 100 for the whole pool, so no cell outside the table was
        // touched.
        EXPECT_NEAR(all, total, 1e-4);
    }

    // A column line, the other axis's walk.
    g_Water.Init(OVector3(), wx, wy, 64, 64);
    // The line is longer in rows than in columns here, so it is walked row by row, again without
    // the end cell.
    Move(30, 5, 30, 8);
    scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
    for (int j = 5; j < 8; ++j) {
        EXPECT_FLOAT_EQ(Velocity(30, j), 25.0f) << j;
    }
    EXPECT_EQ(Velocity(30, 8), 0.0f);
}

TEST_F(FloatTest, OnlyADisplacementBeyondTheThresholdPushes)
{
    // The body just right of a cell border, displaced from the cell before.
    const float border = 20.0f * wx / 64 - wx / 2;
    for (const auto& c : {std::pair<float, bool>(0.0547f, false), {0.0549f, true}}) {
        g_Water.Init(OVector3(), wx, wy, 64, 64);
        v.body->SetPosition(OVector3(border + 0.001f, Centre(0, 30).y, 0.0f));
        v.motion = OVector3(c.first, 0.0f, 0.0f);
        scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
        EXPECT_EQ(Velocity(19, 30) == 25.0f, c.second) << c.first;
    }
    // Beyond the threshold but within one cell: no line, nothing pushed.
    g_Water.Init(OVector3(), wx, wy, 64, 64);
    v.body->SetPosition(Centre(20, 30));
    v.motion = OVector3(0.1f, 0.1f, 0.0f);
    scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
    for (unsigned i = 0; i < 64; ++i) {
        for (unsigned j = 0; j < 64; ++j) {
            ASSERT_EQ(g_Water.GetVelocity(i, j), 0.0f) << i << "," << j;
        }
    }
}

TEST_F(FloatTest, ABubbleSettlesOnceAndARemoveLineBubbleSitsLower)
{
    // The shown height changes only with an update.
    g_Water.Disturb(32, 32, 400.0f, 0.0f);
    g_Water.Update(20.0f);
    for (const auto& c : {std::pair<int, float>(BONUS_PLAIN, 0.0f), {BONUS_REMOVE_LINE, -0.15f}}) {
        SCOPED_TRACE(c.first);
        // The two kinds share one bubble. Putting the body back at z = 0 makes it count as
        // unsettled, so it takes its height anew.
        v.kind = c.first;
        v.motion = OVector3();
        v.body->SetPosition(Centre(32, 32));
        // A height near zero would settle a plain bubble at about 0, where it could not be told
        // from one that has not settled.
        ASSERT_GT(g_Water.GetHeight(32, 32), 0.1f);
        scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
        const float settled = v.body->GetPosition().z;
        // A settling body takes half the water's height, and a BONUS_REMOVE_LINE bubble sits a
        // further 0.15 lower.
        EXPECT_FLOAT_EQ(settled, 0.5f * g_Water.GetHeight(32, 32) + c.second);
        // Off zero it stays, whatever the water does next.
        g_Water.Disturb(32, 32, 300.0f, 0.0f);
        g_Water.Update(20.0f);
        ASSERT_NE(0.5f * g_Water.GetHeight(32, 32) + c.second, settled);
        scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
        EXPECT_EQ(v.body->GetPosition().z, settled);
    }
    // The launcher's next bubble waits on the flower and never settles.
    GVGun gun;
    gun.Init();
    gun.SetNext(3, BONUS_PLAIN);
    // FloatOnWater recognises the waiting bubble through the scene's launcher, so the gun must be
    // known to the scene here.
    scene.launcher = &gun;
    GVBubble& next = *gun.Next();
    ASSERT_TRUE(next.body);
    next.body->SetPosition(Centre(32, 32));
    scene.FloatOnWater(next, 16.0, 1.0f, wx, wy);
    EXPECT_EQ(next.body->GetPosition().z, 0.0f);
    // The gun is local to this test while the scene belongs to the fixture, so the pointer is
    // cleared before the gun is destroyed.
    scene.launcher = nullptr;
    // Rising bubbles are not settled and keep their depth of motion.
    v.state = 3;
    v.motion = OVector3(0.0f, 0.0f, 1.0f);
    v.body->SetPosition(Centre(32, 32));
    scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
    EXPECT_EQ(v.body->GetPosition().z, 0.0f);
    EXPECT_EQ(v.motion.z, 1.0f);
}

TEST_F(FloatTest, TheSwayTorqueCountsAtMost30MillisecondsAndStillBubblesStayFinite)
{
    for (double dt : {30.0, 100.0}) {
        // Spin and body start fresh for both times. Otherwise the second run would begin already
        // turned and the results could not be compared.
        v.spin = OVector3();
        v.body = std::make_unique<OGroupModel>();
        v.body->SetPosition(Centre(32, 32));
        v.motion = OVector3();
        scene.FloatOnWater(v, dt, 1.0f, wx, wy);
        // Flat water: the upright body's y axis against (0, 0, 1).
        EXPECT_FLOAT_EQ(v.spin.x, -0.0003f * 30.0f) << dt;
    }
    // A shot that does not move, on one cell, rolls not and stays a number.
    v.flying = true;
    // Without motion there is no direction to roll in. Normalising a zero vector would put NaN
    // into the axes, and later frames would carry it on, hence the ten rounds.
    v.motion = OVector3();
    v.spin = OVector3();
    v.body = std::make_unique<OGroupModel>();
    v.body->SetPosition(Centre(40, 40));
    for (int frame = 0; frame < 10; ++frame) {
        scene.FloatOnWater(v, 16.0, 0.95f, wx, wy);
    }
    for (int a = 0; a < 3; ++a) {
        const OVector3 axis = v.body->GetAxis(a);
        EXPECT_TRUE(std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z)) << a;
    }
    EXPECT_TRUE(std::isfinite(v.spin.x));
    // A shot rolls as far in a frame of 100 ms as in one of 30, further than in 15
    // (a decay of 0 takes the sway out).
    const auto rolled = [&](double dt) {
        v.body = std::make_unique<OGroupModel>();
        v.body->SetPosition(Centre(40, 40));
        v.motion = OVector3(0.5f, 0.0f, 0.0f);
        v.spin = OVector3();
        scene.FloatOnWater(v, dt, 0.0f, wx, wy);
        return v.body->GetAxis(2);
    };
    // Exact equality is right here, since both times are cut to the same 30 ms before anything is
    // computed.
    EXPECT_EQ(rolled(100.0), rolled(30.0));
    EXPECT_GT((rolled(30.0) - rolled(15.0)).Length(), 1e-4f);
    // A moving shot rolls; a NaN position pushes nothing and stays clear of cells.
    const OVector3 before = v.body->GetAxis(0);
    v.motion = OVector3(0.5f, 0.0f, 0.0f);
    scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
    EXPECT_GT((v.body->GetAxis(0) - before).Length(), 1e-4f);
    v.body->SetPosition(OVector3(NAN, 0.0f, 0.0f));
    // No value is checked afterwards: the call passes by returning, with no cell index made from a
    // NaN position.
    scene.FloatOnWater(v, 16.0, 1.0f, wx, wy);
}
