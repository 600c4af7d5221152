/*
 * Draws whole frames into a recorded list of GL calls and reads the list back to check pass order,
 * draw counts, cameras, captures and presenting. Models get distinct ambient colours, so a
 * material call that carries such a marker tells what was being drawn. A test usually clears the
 * record, calls Draw with false for a presented frame or true for a capture into the fade cover,
 * and then takes the record. The base fixture builds the window, scene and level and puts shared
 * state back afterwards; a second one adds a launcher for the next bubble, the aiming dots and the
 * cursor's colour.
 */
#include "app/scene/GVisualSpace.h"

#include "BubbleVisualFixture.h"
#include "FakeSurface.h"
#include "RecordingGL.h"
#include "app/scene/GVWater.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "app/visuals/GVScore.h"
#include "game/GBonusID.h"
#include "render/OPixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
// A strategy level on recorded GL, with marker colours on the models so that
// the recorded material calls show which pass drew what.
class SceneDrawTest : public testing::Test {
protected:
    static void SetUpTestSuite() { LoadSharedResourcesOnce(); }

    SceneDrawTest()
    {
        RecordingGL::Reset();
        // The recorder's pixel format is filled in before the window is created with the
        // renderer's request.
        RecordingGL::Get().format.acceleration = 2;
        RecordingGL::Get().format.doubleBuffered = 1;
        SetScreenModeDisplay(&display);
        window.SetGLRequest(OPixelFormat::ToGLAttributes(GVisualSpace::RendererRequest()));
        EXPECT_TRUE(window.Create("scene", "scene", 1024, 768, 0));
        GSceneHooks hooks;
        // The hook has the scene build its renderer over the recording table, so that what it
        // draws ends up in the record instead of on a real device.
        hooks.makeRenderer = [] { return std::make_unique<OGLRenderer>(RecordingGL::Table()); };
        scene = std::make_unique<GVisualSpace>(&window, hooks);
        g_Scene = scene.get();
        g_ScreenCamera.SetViewport(0, 0, 1024, 768);
        scene->SetupLevel(nullptr, 9, 12, false);
        scene->camera.SetViewport(0, 0, 1024, 768);
        scene->fadeCover.Create();
        Mark(scene->backgroundModel, MARK_BACKGROUND);
        Mark(scene->flowerModel, MARK_FLOWER);
        Mark(scene->menuModel, MARK_MENU);
        shell = g_Resources.GetModel(GResources::MODEL_ENVIRONMENT_SHELL);
        // A cast to a reference throws std::bad_cast if the shell is not a group model, so a wrong
        // resource stops the test here.
        shellMaterial = GroupMaterial(dynamic_cast<OGroupModel&>(*shell));
        EXPECT_NE(shellMaterial, nullptr);
        // The shell model comes from the shared resources and outlives this test, so its real
        // colour is kept for the destructor to put back.
        shellAmbient = shellMaterial->ambient;
        shellMaterial->ambient = OVector4(MARK_SHELL, 0.0f, 0.0f, 1.0f);
    }
    // Order matters: the bubbles leave the scene while it still exists, then they are freed, and
    // then the scene. The globals are cleared after that, so that none is left pointing at the
    // destroyed scene or at the display member that goes next.
    ~SceneDrawTest() override
    {
        shellMaterial->ambient = shellAmbient;
        for (auto& b : bubbles) {
            b->RemoveFromScene();
        }
        bubbles.clear();
        scene.reset();
        g_Scene = nullptr;
        SetScreenModeDisplay(nullptr);
    }

    // Colours the materials of the direct children only and skips empty child slots. The marker
    // goes into red with green and blue at zero, so one number identifies the model in a recorded
    // call.
    static void Mark(OGroupModel& model, float marker)
    {
        for (unsigned i = 0; i < model.GetChildCount(); ++i) {
            if (OModel* child = model.GetChild(i).Get()) {
                for (int m = 0; m < child->GetMaterialCount(); ++m) {
                    child->GetMaterial(m)->ambient = OVector4(marker, 0.0f, 0.0f, 1.0f);
                }
            }
        }
    }

    // The fixture keeps ownership in bubbles; the returned pointer is borrowed and stays valid
    // until the destructor clears that list.
    GVBubble* AddBubble(int kind, float marker)
    {
        bubbles.push_back(GNewBubbleVisual(kind));
        GVBubble* visual = bubbles.back().get();
        visual->kind = kind;
        visual->Create(0, nullptr);
        visual->AddToScene();
        Mark(*visual->body, marker);
        return visual;
    }

    // The markers in the order of their first material call, and how often
    // each came.
    static std::vector<float> MarkerOrder(const std::vector<std::string>& calls, const std::vector<float>& markers,
        std::vector<int>* counts = nullptr)
    {
        // order holds only the markers that were found, while counts runs parallel to markers and
        // keeps a zero for those that were not.
        std::vector<float> order;
        if (counts != nullptr) {
            counts->assign(markers.size(), 0);
        }
        for (const std::string& call : calls) {
            // Lit materials send their ambient colour, unlit ones draw in it.
            const bool lit = call.rfind("glMaterialfv(", 0) == 0 && call.find("AMBIENT") != std::string::npos;
            // rfind with position 0 is a starts-with test. Calls that set neither an ambient
            // material colour nor a plain colour say nothing about who is drawing.
            if (!lit && call.rfind("glColor4fv", 0) != 0) {
                continue;
            }
            for (size_t i = 0; i < markers.size(); ++i) {
                if (call.find(Num(markers[i])) == std::string::npos) {
                    continue;
                }
                // Counted before the duplicate check: calls carrying A, B, A give the order A, B
                // but the counts 2 and 1.
                if (counts != nullptr) {
                    ++(*counts)[i];
                }
                if (std::find(order.begin(), order.end(), markers[i]) == order.end()) {
                    order.push_back(markers[i]);
                }
            }
        }
        return order;
    }
    // Markers are looked up as text, so this has to write a float just as the record does. %g
    // keeps six significant digits, which hides the float's rounding error: 0.0123f comes out as
    // 0.0123.
    static std::string Num(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }

    // All markers have four decimals, so no marker's text is contained in another's. Tests that
    // define markers of their own must keep to that and avoid the values they use alongside.
    static constexpr float MARK_BUBBLE = 0.0123f;
    static constexpr float MARK_BACKGROUND = 0.0234f;
    static constexpr float MARK_FLOWER = 0.0345f;
    static constexpr float MARK_MENU = 0.0456f;
    static constexpr float MARK_SHELL = 0.0567f;
    static constexpr float MARK_FINISH = 0.0678f;
    static constexpr float MARK_DOT = 0.0789f;
    static constexpr float MARK_FIRST_DOT = 0.0891f;

    // Members are destroyed in reverse order, so the display and the window, declared first,
    // outlast what was built on them.
    BlankDisplay display;
    SurfaceWindow window;
    std::unique_ptr<GVisualSpace> scene;
    std::vector<std::unique_ptr<GVBubble>> bubbles;
    OPtr<OModel> shell;
    OMaterial* shellMaterial = nullptr;
    OVector4 shellAmbient;
};
} // namespace

TEST_F(SceneDrawTest, OneFrameDrawsThePassesInOrderAndPresentsLast)
{
    AddBubble(BONUS_PLAIN, MARK_BUBBLE);
    AddBubble(BONUS_FINISH_LEVEL, MARK_FINISH);
    AddBubble(BONUS_REMOVE_LINE, MARK_BUBBLE);
    // Drops the calls made during the set-up, so the record holds this one frame.
    RecordingGL::Clear();
    scene->Draw(false);
    const std::vector<std::string> calls = RecordingGL::Take();
    std::vector<int> counts;
    const std::vector<float> order = MarkerOrder(calls,
        {MARK_BUBBLE, MARK_FINISH, MARK_BACKGROUND, MARK_FLOWER, MARK_MENU, MARK_SHELL}, &counts);
    EXPECT_EQ(order, (std::vector<float>{MARK_BUBBLE, MARK_FINISH, MARK_BACKGROUND, MARK_FLOWER, MARK_MENU,
                         MARK_SHELL}));
    // Only the remove-line bubble gets a shell from the list.
    EXPECT_EQ(counts[5], 1);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "swapBuffers"), 1);
    const auto swap = std::find(calls.begin(), calls.end(), "swapBuffers");
    // The reverse search finds the last time the depth test is switched off.
    const auto depthOff = std::find(calls.rbegin(), calls.rend(), "glDisable(GL_DEPTH_TEST)");
    ASSERT_NE(depthOff, calls.rend());
    // base() points one past the call that was found. With the disable at index 7 it gives 8, so
    // the swap must be at 9 or later: something is still drawn or set between the two.
    EXPECT_LT(depthOff.base() - calls.begin(), swap - calls.begin());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glCopyTexSubImage2D"), 0);
}

// Small bubbles (the tries row, the bonus bar, a burst or a fall) and the
// scaled fish and dragonfly are lit with unit normals; the screens and the
// cursor after the passes are not.
TEST_F(SceneDrawTest, TheLitPassesNormaliseTheNormalsOfScaledModels)
{
    constexpr float MARK_DRAGONFLY = 0.0912f;
    GVBubble* small = AddBubble(BONUS_PLAIN, MARK_BUBBLE);
    // The stored size and the body's scale are set together, so the bubble is a small one by
    // either measure.
    small->baseSize = 0.6;
    small->body->SetScale(0.6f);
    Mark(scene->dragonfly, MARK_DRAGONFLY);
    RecordingGL::Clear();
    scene->Draw(false);
    const std::vector<std::string> calls = RecordingGL::Take();
    const std::vector<float> markers = {MARK_BUBBLE, MARK_BACKGROUND, MARK_FLOWER, MARK_MENU, MARK_DRAGONFLY};
    // Replays the GL_NORMALIZE switch along the record, starting from off, so each material call
    // is judged by the state in force when it was made.
    bool on = false;
    std::vector<int> seen(markers.size(), 0);
    std::vector<int> unnormalised(markers.size(), 0);
    for (const std::string& call : calls) {
        if (call == "glEnable(GL_NORMALIZE)") {
            on = true;
        } else if (call == "glDisable(GL_NORMALIZE)") {
            on = false;
        } else if (call.rfind("glMaterialfv(", 0) == 0 && call.find("AMBIENT") != std::string::npos) {
            for (size_t i = 0; i < markers.size(); ++i) {
                if (call.find(Num(markers[i])) != std::string::npos) {
                    ++seen[i];
                    unnormalised[i] += on ? 0 : 1;
                }
            }
        }
    }
    // A pass that drew nothing would have no unnormalised calls either, so each marker must also
    // have been seen.
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_GT(seen[i], 0) << markers[i];
        EXPECT_EQ(unnormalised[i], 0) << markers[i];
    }
    EXPECT_FALSE(on) << "left on for the screens";
}

TEST_F(SceneDrawTest, EveryMarkedPassComesInItsPlace)
{
    constexpr float MARK_GLOW = 0.0112f;
    constexpr float MARK_FISH = 0.0223f;
    constexpr float MARK_WATER = 0.0334f;
    constexpr float MARK_SHINE = 0.0445f;
    constexpr float MARK_SCORE = 0.0556f;
    constexpr float MARK_LEVEL_BANNER = 0.0667f;
    constexpr float MARK_HINT = 0.0778f;
    constexpr float MARK_MESSAGE = 0.0889f;
    const auto markText = [](OText& text, float marker) {
        text.textMaterial.ambient = OVector4(marker, 0.0f, 0.0f, 1.0f);
    };

    // A remove-line bubble is used because it brings a shell with it; its glow and shine are
    // switched on by hand to get their passes drawn.
    GVBubble* bubble = AddBubble(BONUS_REMOVE_LINE, MARK_BUBBLE);
    bubble->glow->active = 1;
    bubble->glow->GetMaterial(0)->ambient = OVector4(MARK_GLOW, 0.0f, 0.0f, 1.0f);
    bubble->shine->active = 1;
    Mark(*bubble->shine, MARK_SHINE);
    // The first fish is marked next, so an empty list has to end the test here. It also comes
    // before the water's global colour is changed, which an early return would leave changed.
    ASSERT_FALSE(scene->fish.empty());
    Mark(*scene->fish[0], MARK_FISH);
    // g_Water is global and would carry the marker into other tests, so its colour is saved here
    // and put back at the end.
    const OVector4 waterAmbient = g_Water.material.ambient;
    g_Water.material.ambient = OVector4(MARK_WATER, 0.0f, 0.0f, 1.0f);
    GVScore score;
    score.CreateFont();
    score.SetValue(120);
    score.AddToScene();
    markText(score, MARK_SCORE);
    scene->ShowLevelNumber(0);
    markText(scene->levelBanner, MARK_LEVEL_BANNER);
    scene->bonusBar.ShowHint(BONUS_TIMER_BOMB, 0);
    markText(scene->bonusBar.hint, MARK_HINT);
    scene->messageBanner.SetText("OK");
    scene->messageBanner.active = 1;
    markText(scene->messageBanner, MARK_MESSAGE);

    RecordingGL::Clear();
    scene->Draw(false);
    // The water's material colours the floor first and the surface later.
    const std::vector<float> passes = {MARK_WATER, MARK_BUBBLE, MARK_GLOW, MARK_BACKGROUND, MARK_FLOWER, MARK_MENU,
        MARK_FISH, MARK_SHELL, MARK_WATER, MARK_SHINE, MARK_SCORE, MARK_LEVEL_BANNER, MARK_HINT, MARK_MESSAGE};
    std::vector<float> seen;
    for (const std::string& call : RecordingGL::Take()) {
        // Each call goes through MarkerOrder alone, and only neighbouring repeats are folded:
        // water, water, bubble, water becomes water, bubble, water. Over the whole list
        // MarkerOrder would keep just the first water and hide the second pass.
        for (const float marker : MarkerOrder({call}, passes)) {
            if (seen.empty() || seen.back() != marker) {
                seen.push_back(marker);
            }
        }
    }
    EXPECT_EQ(seen, passes);
    g_Water.material.ambient = waterAmbient;
    // The score is a local and is destroyed before the fixture's scene, so the scene's list must
    // let go of it first.
    scene->scoreTexts.clear();
}

TEST_F(SceneDrawTest, CapturesFillTheCoverAndPresentNothingUntilTheNextFrame)
{
    AddBubble(BONUS_PLAIN, MARK_BUBBLE);
    RecordingGL::Clear();
    scene->Draw(true);
    std::vector<std::string> calls = RecordingGL::Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "swapBuffers"), 0);
    // The capture draws the live scene, although nothing is presented.
    EXPECT_FALSE(MarkerOrder(calls, {MARK_BUBBLE}).empty());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                  [](const std::string& c) { return c.rfind("glCopyTexSubImage2D", 0) == 0; }),
        1);
    ASSERT_NE(scene->fadeCover.snapshot.Get(), nullptr);
    EXPECT_EQ(scene->fadeCover.snapshot->flagsLow, 3u);
    EXPECT_EQ(scene->fadeCover.snapshot->flagsHigh, 1u);
    // The cover's material has to hold the very texture of the snapshot, or it would go on showing
    // an older picture.
    EXPECT_EQ(scene->fadeCover.GetMaterial(0)->GetTextureSlot(0).Get(), scene->fadeCover.snapshot.Get());

    scene->Draw(false);
    EXPECT_EQ(RecordingGL::Count("swapBuffers"), 1);

    // Each capture releases the one before: one texture name stays alive.
    RecordingGL::Clear();
    for (int i = 0; i < 50; ++i) {
        scene->Draw(true);
    }
    calls = RecordingGL::Take();
    std::vector<std::string> made;
    std::vector<std::string> freed;
    for (const std::string& c : calls) {
        if (c.rfind("glGenTextures -> ", 0) == 0) {
            // The prefix up to and including the arrow and its space is 17 characters long; what
            // follows is the new texture's name.
            made.push_back(c.substr(17));
        } else if (c.rfind("glDeleteTextures(", 0) == 0) {
            // Cuts the name out from between the parentheses: in "glDeleteTextures(12)", 20
            // characters long, position 17 with length 2 gives 12.
            freed.push_back(c.substr(17, c.size() - 18));
        }
    }
    EXPECT_EQ(made.size(), 50u);
    for (const std::string& name : freed) {
        // A freed name that is not in the list, such as that of the capture made before the record
        // was cleared, removes nothing. Equal names all go at once, so the count relies on the
        // recorder not handing a name out twice.
        made.erase(std::remove(made.begin(), made.end(), name), made.end());
    }
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0], std::to_string(scene->fadeCover.snapshot->GetImage()->textureName)) << "the one the cover shows";
}

TEST_F(SceneDrawTest, WhileTheCoverShowsOnlyItsSnapshotIsDrawn)
{
    AddBubble(BONUS_PLAIN, MARK_BUBBLE);
    // Without a snapshot the live scene is drawn and presented.
    scene->fadeCover.snapshot = OPtr<OTexture>();
    scene->fadeCover.SetMode(GVFog::MODE_FADE_OUT);
    // The rest of the test means something only if the cover is really showing, so an inactive
    // cover ends it here.
    ASSERT_NE(scene->fadeCover.active, 0);
    RecordingGL::Clear();
    scene->Draw(false);
    std::vector<std::string> calls = RecordingGL::Take();
    EXPECT_FALSE(MarkerOrder(calls, {MARK_BUBBLE}).empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "swapBuffers"), 1);

    // This capture gives the cover its snapshot; its own calls draw the scene and are cleared
    // before the frame under test.
    scene->Draw(true);
    RecordingGL::Clear();
    scene->Draw(false);
    calls = RecordingGL::Take();
    EXPECT_TRUE(MarkerOrder(calls, {MARK_BUBBLE, MARK_BACKGROUND, MARK_FLOWER, MARK_MENU, MARK_SHELL}).empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "swapBuffers"), 1);
    // The snapshot quad spans the texture's share of the 1024 × 768 screen.
    const OTexObject* image = scene->fadeCover.snapshot->GetImage();
    ASSERT_NE(image, nullptr);
    // The centre at half the texture's width puts the quad's left edge at x = 0, and the length of
    // the second axis is its full height.
    EXPECT_FLOAT_EQ(scene->fadeCover.GetPosition().x, static_cast<float>(image->width) / 2.0f);
    EXPECT_FLOAT_EQ(scene->fadeCover.GetAxis(1).Length(), static_cast<float>(image->height));
    // With no clear flags the screen camera erases nothing, so what was drawn before it stays in
    // the frame.
    EXPECT_EQ(g_ScreenCamera.GetClearFlags(), 0);
}

TEST_F(SceneDrawTest, UnderTheCoverTheSceneIsDrawnThroughItsOwnCamera)
{
    // The frame before showed the snapshot through the screen camera; the
    // scene drawn next under the cover must not inherit that camera.
    // Whether the scene camera's projection is loaded before the first call
    // starting with until (anywhere when until is empty).
    const auto sceneCameraBefore = [](const std::vector<std::string>& calls, const std::string& until) {
        // The inner lambda takes prefix by value, because it is still used after the parameter of
        // the outer call is gone.
        const auto starts = [](const std::string& prefix) {
            return [prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; };
        };
        // If until never occurs, the search runs over the whole record.
        const auto end = until.empty() ? calls.end() : std::find_if(calls.begin(), calls.end(), starts(until));
        // glFrustum loads a perspective projection, which stands here for the scene camera being
        // put in force.
        return std::find_if(calls.begin(), end, starts("glFrustum")) != end;
    };
    scene->Draw(true);
    scene->fadeCover.SetMode(GVFog::MODE_FADE_OUT);
    // This frame shows the snapshot and so leaves the screen camera as the last one used, the
    // state the next capture must not inherit.
    scene->Draw(false);
    // The faded-out cover takes the new level's picture for its fade in.
    RecordingGL::Clear();
    scene->Draw(true);
    EXPECT_TRUE(sceneCameraBefore(RecordingGL::Take(), "glCopyTexSubImage2D"));

    // A cover that never got its snapshot lets the live scene through.
    scene->Draw(false);
    // The frame just drawn again ended on the screen camera; without a snapshot the next one has
    // to switch back to the scene's own.
    scene->fadeCover.snapshot = OPtr<OTexture>();
    RecordingGL::Clear();
    scene->Draw(false);
    EXPECT_TRUE(sceneCameraBefore(RecordingGL::Take(), ""));
}

TEST_F(SceneDrawTest, AViewportOfNothingSkipsTheSnapshotAndTheCursorButPresents)
{
    scene->Draw(true);
    scene->fadeCover.SetMode(GVFog::MODE_FADE_OUT);
    const OVector3 coverAt = scene->fadeCover.GetPosition();
    g_ScreenCamera.SetViewport(0, 0, 0, 0);
    RecordingGL::Clear();
    scene->Draw(false);
    EXPECT_EQ(RecordingGL::Count("swapBuffers"), 1);
    // An unmoved cover shows that the snapshot quad was not laid out for a screen without size,
    // while the frame was still presented.
    EXPECT_FLOAT_EQ((scene->fadeCover.GetPosition() - coverAt).Length(), 0.0f);
    // The global screen camera gets its size back, so that in the second half only the scene
    // camera's viewport is empty.
    g_ScreenCamera.SetViewport(0, 0, 1024, 768);

    scene->fadeCover.SetMode(GVFog::MODE_DONE);
    // The cursor's place comes from dividing by this viewport's width and height, as in 128 × 1024
    // / 512, so with zeros it has to stay where it was.
    scene->camera.SetViewport(0, 0, 0, 0);
    const OVector3 cursorAt = scene->gameCursor.GetPosition();
    RecordingGL::Clear();
    scene->Draw(false);
    EXPECT_EQ(RecordingGL::Count("swapBuffers"), 1);
    EXPECT_FLOAT_EQ((scene->gameCursor.GetPosition() - cursorAt).Length(), 0.0f);
}

TEST_F(SceneDrawTest, TheGameCursorFollowsTheMouseInScreenSpace)
{
    // Half the screen camera's size in each direction, so a mouse position passed on without
    // scaling would show up as half the expected value.
    scene->camera.SetViewport(0, 0, 512, 384);
    PEvent move;
    move.type = PEventType::MOUSE_MOVE;
    move.x = 128;
    move.y = 96;
    (void)window.WindowProc(move);
    scene->Draw(false);
    // (128 × 1024 / 512, (384 − 96) × 768 / 384)
    EXPECT_FLOAT_EQ(scene->gameCursor.GetPosition().x, 256.0f);
    // Mouse y counts down from the top and screen y up from the bottom: 96 from the top is 288
    // from the bottom, and doubled 576.
    EXPECT_FLOAT_EQ(scene->gameCursor.GetPosition().y, 576.0f);
}

TEST_F(SceneDrawTest, TheDragonflyComesAfterTheShellsAndTheStreamsDrawOnlyWhileEnabled)
{
    constexpr float MARK_DRAGONFLY = 0.0789f;
    constexpr float MARK_STREAM = 0.0891f;
    AddBubble(BONUS_REMOVE_LINE, MARK_BUBBLE);
    Mark(scene->dragonfly, MARK_DRAGONFLY);
    for (const auto& emitter : scene->particleStreams.emitters) {
        // The emitters are put into their travelling state in both rounds, so only SetEnabled
        // decides whether they are drawn.
        emitter->SetState(PARTICLE_TRAVEL);
        for (int m = 0; m < emitter->GetMaterialCount(); ++m) {
            emitter->GetMaterial(m)->ambient = OVector4(MARK_STREAM, 0.0f, 0.0f, 1.0f);
        }
    }
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        scene->particleStreams.SetEnabled(enabled);
        RecordingGL::Clear();
        scene->Draw(false);
        std::vector<int> counts;
        const std::vector<float> order =
            MarkerOrder(RecordingGL::Take(), {MARK_BUBBLE, MARK_SHELL, MARK_DRAGONFLY, MARK_STREAM}, &counts);
        EXPECT_EQ(order, enabled ? (std::vector<float>{MARK_BUBBLE, MARK_SHELL, MARK_DRAGONFLY, MARK_STREAM})
                                 : (std::vector<float>{MARK_BUBBLE, MARK_SHELL, MARK_DRAGONFLY}));
        // Enabled, each emitter accounts for one marked call; disabled, there is none at all.
        EXPECT_EQ(counts[3], enabled ? GVParticleStreams::EMITTERS : 0);
    }
}

namespace {
// The strategy level with a visible launcher: a plain blue bubble in it and
// next on the flower a bubble of the kind asked for.
class LauncherDrawTest : public SceneDrawTest {
protected:
    // Starts from an emptied scene, so it can be called again within one test. The next bubble is
    // marked with MARK_FINISH whatever its kind, and only after SetNext has put it in place.
    void Load(int nextKind)
    {
        scene->ResetScene();
        gun.Init();
        gun.AddToScene();
        gun.SetCurrent(0, BONUS_PLAIN);
        gun.SetNext(1, nextKind);
        gun.SetVisible(true);
        Mark(*gun.Next()->body, MARK_FINISH);
    }
    // Runs before the gun member is destroyed and before the base destructor frees the scene, so
    // ResetScene still finds both alive.
    ~LauncherDrawTest() override
    {
        scene->ResetScene();
        ResetShell();
    }
    // The shell is shared and one test scales it to 3, so its size must be put back for the tests
    // that follow.
    void ResetShell() const { shell->SetScale(1.0f); }

    GVGun gun;
};
} // namespace

TEST_F(LauncherDrawTest, TheNextBubbleWaitsOnTheFlowerAndAFinishLevelOneGetsItsShell)
{
    Load(BONUS_FINISH_LEVEL);
    // Turning the flower makes a fixed waiting place fail: the bubble must be placed through the
    // flower's current frame.
    scene->flowerModel.RotateZ(0.5f);
    // A wrong size is planted on the shared shell, so the length of 1 checked below can only come
    // from the drawing.
    shell->SetScale(3.0f);
    RecordingGL::Clear();
    scene->Draw(false);
    std::vector<int> counts;
    const std::vector<float> order =
        MarkerOrder(RecordingGL::Take(), {MARK_FLOWER, MARK_FINISH, MARK_SHELL}, &counts);
    EXPECT_EQ(order, (std::vector<float>{MARK_FLOWER, MARK_FINISH, MARK_SHELL}));
    EXPECT_EQ(counts[2], 1) << "the flower's finish-level bubble has a shell";
    EXPECT_FLOAT_EQ(shell->GetAxis(0).Length(), 1.0f) << "the shared shell is given back at R";
    // The waiting place is a fixed point in the flower's own coordinates, carried into the scene
    // by its frame.
    const OVector3 expected = scene->flowerModel.frame.TransformPoint(OVector3(1.0f, 2.4f, -0.3f));
    EXPECT_FLOAT_EQ((gun.Next()->body->GetPosition() - expected).Length(), 0.0f);

    // Hopping onto the launcher, it keeps the place the hop gave it.
    gun.reloadState = GIVGun::RELOAD_RECHARGING;
    gun.Next()->body->SetPosition(OVector3(-4.0f, 5.0f, 0.0f));
    scene->Draw(false);
    // Exact equality: while the gun is recharging, Draw must not put the bubble back on the
    // flower.
    EXPECT_EQ(gun.Next()->body->GetPosition(), OVector3(-4.0f, 5.0f, 0.0f));
}

TEST_F(LauncherDrawTest, NoShellForKindsWithTheirOwnPicture)
{
    for (const int kind : {BONUS_PLAIN, BONUS_TIMER_BOMB, BONUS_SUPERMAN, BONUS_REMOVE_LINE}) {
        Load(kind);
        RecordingGL::Clear();
        scene->Draw(false);
        std::vector<int> counts;
        MarkerOrder(RecordingGL::Take(), {MARK_FINISH, MARK_SHELL}, &counts);
        EXPECT_GT(counts[0], 0) << kind;
        // Of these four kinds only the remove-line bubble is drawn with a shell, and just once.
        EXPECT_EQ(counts[1], kind == BONUS_REMOVE_LINE ? 1 : 0) << kind;
    }
}

TEST_F(LauncherDrawTest, TheAimingDotsDrawFromTheLastDownToTheSecond)
{
    Load(BONUS_PLAIN);
    GVPath line;
    // The line's ghost bubble asks the scene for its visual.
    g_VisualSpace = scene.get();
    // Init needs g_VisualSpace set, so the global points at the scene for this call and is cleared
    // straight after it.
    line.Init(nullptr, 0.0, 20.0);
    g_VisualSpace = nullptr;
    line.AttachToScene();
    line.active = true;
    // The first dot gets a marker well apart; dots 1 to 3 get 0.0799, 0.0809 and 0.0819, so each
    // can be told from the others in the record.
    for (int i = 0; i < 4; ++i) {
        line.dots[static_cast<size_t>(i)]->active = 1;
        line.dots[static_cast<size_t>(i)]->GetMaterial(0)->ambient =
            OVector4(i == 0 ? MARK_FIRST_DOT : MARK_DOT + 0.001f * static_cast<float>(i), 0.0f, 0.0f, 1.0f);
    }
    // Built with the same sums as the dots' colours, so both print as the same text.
    const std::vector<float> markers = {MARK_FIRST_DOT, MARK_DOT + 0.003f, MARK_DOT + 0.002f, MARK_DOT + 0.001f};
    RecordingGL::Clear();
    scene->Draw(false);
    const std::vector<std::string> calls = RecordingGL::Take();
    std::vector<int> counts;
    const std::vector<float> order = MarkerOrder(calls, markers, &counts);
    EXPECT_EQ(order, (std::vector<float>{MARK_DOT + 0.003f, MARK_DOT + 0.002f, MARK_DOT + 0.001f}));
    EXPECT_EQ(counts[0], 0) << "the first dot is never drawn";
    // The scaled dots are lit with normals of unit length.
    const auto dot = std::find_if(calls.begin(), calls.end(),
        [](const std::string& c) { return c.find(Num(MARK_DOT + 0.003f)) != std::string::npos; });
    const auto on = std::find(calls.begin(), calls.end(), "glEnable(GL_NORMALIZE)");
    const auto off = std::find(calls.begin(), calls.end(), "glDisable(GL_NORMALIZE)");
    ASSERT_NE(dot, calls.end());
    // The first enable lies before the dot's colour call and the first disable after it, so
    // normalising is on while the dot is drawn.
    EXPECT_LT(on, dot);
    EXPECT_LT(dot, off);
    // Needed besides the comparison above: with no disable in the record, off would be the end and
    // still come after the dot.
    EXPECT_NE(off, calls.end());

    // No dots while the launcher's bubble is hidden, nor with the line off.
    for (const bool lineOn : {true, false}) {
        line.active = lineOn;
        // The first round hides the bubble with the line on, the second shows it with the line
        // off, so each condition is seen to stop the dots by itself.
        gun.Current()->body->active = lineOn ? 0 : 1;
        RecordingGL::Clear();
        scene->Draw(false);
        EXPECT_TRUE(MarkerOrder(RecordingGL::Take(), markers).empty()) << lineOn;
    }
    // The line is a local and is destroyed before the scene, so the scene must drop its pointer to
    // it.
    scene->SetPath(nullptr);
}

TEST_F(LauncherDrawTest, TheGameCursorTakesTheLaunchersColour)
{
    Load(BONUS_PLAIN);
    // The expected ambient is 1.6 times the colour's table entry and may go above 1: for colour 2
    // the green part is 1.6 × 0.78125 = 1.25.
    const struct {
        int colour;
        OVector4 ambient;
    } cases[] = {{2, OVector4(1.6f * 0.15625f, 1.6f * 0.78125f, 1.6f * 0.15625f, 1.0f)},
        {13, OVector4(1.6f, 1.6f, 1.6f, 1.0f)}, {14, OVector4(0.0f, 0.0f, 0.0f, 1.0f)},
        // Codes the table lacks read its first entry.
        {9, OVector4(0.0f, 0.0f, 1.6f, 1.0f)}, {-3, OVector4(0.0f, 0.0f, 1.6f, 1.0f)}};
    // Fetched once for all cases, so Draw has to recolour this same material rather than put
    // another in its place.
    const OMaterial* material = scene->gameCursor.GetMaterial(0);
    ASSERT_NE(material, nullptr);
    for (const auto& c : cases) {
        // Written straight into the field, which lets codes outside the table, such as -3, reach
        // the lookup in Draw.
        gun.currentColour = c.colour;
        scene->Draw(false);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(material->ambient[k], c.ambient[k]) << c.colour << " " << k;
            EXPECT_FLOAT_EQ(material->diffuse[k], 1.0f);
        }
    }
}

TEST_F(SceneDrawTest, TheBonusHintIsCentredByItsLength)
{
    scene->bonusBar.ShowHint(BONUS_TIMER_BOMB, 0);
    const unsigned n = scene->bonusBar.hint.GetLength();
    // An empty hint would be centred at 512 by the same formula and prove nothing about its
    // length.
    ASSERT_GT(n, 0u);
    RecordingGL::Clear();
    scene->Draw(false);
    // Each character is 12 units wide: a hint of 10 characters takes 120 and starts at (1024 −
    // 120) / 2 = 452.
    EXPECT_FLOAT_EQ(scene->bonusBar.hint.GetPosition().x, (1024.0f - static_cast<float>(n) * 12.0f) * 0.5f);
    EXPECT_FLOAT_EQ(scene->bonusBar.hint.GetPosition().y, 3.0f);
}
