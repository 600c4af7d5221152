/*
 * Drives the scene's Update frame by frame without a renderer and compares the state it leaves
 * with values worked out by hand. The fixtures build on each other: the first sets up a level and
 * ends its fade, and the second also stills the pool so that small water effects can be measured.
 * Draw calls are only tallied, so captures and ordinary frames can be told apart. The water and
 * two of the cameras are globals that outlive a scene, so a test that changes a water setting has
 * to put it back.
 */
#include "app/scene/GVisualSpace.h"

#include "BubbleVisualFixture.h"
#include "FakeSurface.h"
#include "app/scene/GVWater.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "app/visuals/GVTryLeft.h"
#include "game/GBonusID.h"
#include "game/GGridConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>


namespace {
// The scene without a renderer; it counts the frames asked of it.
class CountingScene : public GVisualSpace {
public:
    CountingScene() : GVisualSpace(nullptr, SplashScene::NoRenderer()) {}
    void Draw(bool capture) override { (capture ? captures : frames) += 1; }
    int captures = 0;
    int frames = 0;
};

class SceneUpdateTest : public BubbleVisualTest {
protected:
    SceneUpdateTest()
    {
        // Created before the first SetupLevel, because setting up a level already puts the cover
        // to work.
        counting.fadeCover.Create();
        SetupLevel(false);
    }
    // A level with its fade already over.
    void SetupLevel(bool arcade)
    {
        counting.SetupLevel(nullptr, 9, 12, arcade);
        // While the cover is active, Update moves nothing else, so without this the tests' frames
        // would be spent on the fade.
        counting.fadeCover.SetMode(GVFog::MODE_DONE);
    }
    CountingScene counting;
};
} // namespace

TEST_F(SceneUpdateTest, WhileTheCoverFadesOnlyItMovesAndOneCaptureIsTaken)
{
    counting.messageTime = 1000.0;
    counting.captures = 0;
    // The set-up captures the old level before the cover starts.
    counting.SetupLevel(nullptr, 9, 12, false);
    EXPECT_EQ(counting.captures, 1);
    // Zeroed again so that the later count covers the fade alone.
    counting.captures = 0;
    const OMatrix4 flower = counting.flowerModel.frame;
    int frames = 0;
    // The limit of 100 ends the loop if the cover never finishes; the frame count below then
    // fails.
    while (counting.fadeCover.active != 0 && frames < 100) {
        counting.Update(50.0);
        ++frames;
        // The capture must be taken by the time the fade-in begins, and not repeated during it.
        if (counting.fadeCover.mode == GVFog::MODE_FADE_IN) {
            EXPECT_EQ(counting.captures, 1);
        }
    }
    // 400 ms out at 50 ms frames, then 400 ms in.
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(counting.captures, 1);
    EXPECT_EQ(counting.frames, 0);
    EXPECT_EQ(counting.messageTime, 1000.0);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(counting.flowerModel.frame.m[k], flower.m[k]);
    }
    // The first frame after the fade counts down again: 1000 - 50 = 950.
    counting.Update(50.0);
    EXPECT_EQ(counting.messageTime, 950.0);
}

TEST_F(SceneUpdateTest, AShortMessageStartsShrinkingInTheFifteenthFrameOf100ms)
{
    counting.messageBanner.active = 1;
    counting.messageTime = GVisualSpace::SHORT_MESSAGE_MS;
    // Fourteen frames use up 1400 ms and must leave some time over; the fifteenth, at 1500 ms,
    // must use up the rest. The step may only turn negative then.
    for (int frame = 1; frame <= 15; ++frame) {
        const double stepBefore = counting.messageStep;
        counting.Update(100.0);
        if (frame < 15) {
            EXPECT_GT(counting.messageTime, 0.0) << frame;
            EXPECT_EQ(counting.messageStep, stepBefore) << frame;
        }
    }
    EXPECT_LE(counting.messageTime, 0.0);
    EXPECT_LT(counting.messageStep, 0.0);
}

TEST_F(SceneUpdateTest, ResizingSetsTheThreeViewportsAndVisibleGatesDrawing)
{
    counting.OnResize(800, 600);
    for (const OCamera* c : {&counting.camera, &g_ScreenCamera, &g_UICamera}) {
        // The starting values of x, w and h differ from the expected ones, so a getter that wrote
        // nothing would fail.
        int x = 1, y = 1, w = 0, h = 0;
        c->GetViewport(x, y, w, h);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
    }
    counting.OnResize(1024, 768);
    counting.SetVisible(false);
    EXPECT_FALSE(counting.visible);
}

namespace {
// A quiet pool: no fish, no wave, every cell at rest, so that what moves the
// water in a frame is the scene's own doing.
class QuietWaterTest : public SceneUpdateTest {
protected:
    explicit QuietWaterTest(bool arcade = false)
    {
        SetupLevel(arcade);
        // Must follow SetupLevel, so that any fish it adds are gone too.
        counting.fish.clear();
        amplitude = g_Water.waveAmplitude;
        g_Water.waveAmplitude = 0.0f;
    }
    ~QuietWaterTest() override
    {
        g_Water.waveAmplitude = amplitude;
        counting.ResetScene();
    }
    static float VelocitySum()
    {
        float sum = 0.0f;
        for (unsigned i = 0; i < g_Water.GetColumns(); ++i) {
            for (unsigned j = 0; j < g_Water.GetRows(); ++j) {
                // Covers the whole grid, so a stray push in a cell the test doesn't name still
                // shows in the total.
                sum += g_Water.GetVelocity(i, j);
            }
        }
        return sum;
    }
    std::pair<unsigned, unsigned> CellUnder(const OVector3& at) const
    {
        // The 9 and 12 must match the level size given to SetupLevel. Each product is rounded to
        // float before it widens to double.
        const double wx = static_cast<float>((9 + 2.3) * g_GridDistance);
        const double wy = static_cast<float>((12 + 3.55) * g_GridDistance);
        const auto cell = counting.WaterCellOf(at.x, at.y, wx, wy);
        EXPECT_TRUE(cell.has_value());
        // A failed lookup is reported above and yields cell (0, 0), so the empty optional is never
        // read.
        return cell ? std::pair<unsigned, unsigned>(cell->first, cell->second) : std::pair<unsigned, unsigned>();
    }
    float amplitude = 0.0f;
};
} // namespace

TEST_F(QuietWaterTest, OnlyTheStrategyPoolHasItsTwoSources)
{
    for (const bool arcade : {false, true}) {
        SCOPED_TRACE(arcade);
        SetupLevel(arcade);
        counting.fish.clear();
        counting.Update(10.0);
        const float source = arcade ? 0.0f : -300.0f;
        EXPECT_EQ(g_Water.GetVelocity(3, 3), source);
        EXPECT_EQ(g_Water.GetVelocity(60, 4), source);
        // Gives -600 for the strategy pool and 0 for arcade.
        EXPECT_EQ(VelocitySum(), 2.0f * source) << "nothing else stirs a quiet pool";
    }
}

TEST_F(QuietWaterTest, ALongFrameTurnsTheFlowerAndTheMenuAsOneOf30ms)
{
    // Tilt the water under both with a bump, then stop it moving.
    const auto flowerCell = CellUnder(counting.flowerModel.GetPosition());
    const auto menuCell = CellUnder(counting.menuModel.GetPosition());
    // Each bump goes one cell beside the object, so the surface slopes at the object's own cell.
    g_Water.Disturb(flowerCell.first + 1, flowerCell.second, 2.0f, 0.0f);
    g_Water.Disturb(menuCell.first, menuCell.second + 1, 2.0f, 0.0f);
    g_Water.Update(20.0f);
    counting.flowerSpin = OVector3(0.001f, -0.002f, 0.0005f);
    counting.menuSpin = OVector3(-0.001f, 0.0f, 0.002f);

    OVector3 nf;
    OVector3 nm;
    // Read before the frame, since the expected spins are built from the surface it starts with.
    g_Water.GetNormal(flowerCell.first, flowerCell.second, nf);
    g_Water.GetNormal(menuCell.first, menuCell.second, nm);
    const OVector3 flowerTorque = OVector3::Cross(counting.flowerModel.GetAxis(1), nf);
    const OVector3 menuTorque = OVector3::Cross(counting.menuModel.GetAxis(2), nm);
    // The cross product vanishes when axis and normal line up, and the test would then prove
    // nothing about the torque.
    ASSERT_GT(flowerTorque.Length(), 1e-3f);
    ASSERT_GT(menuTorque.Length(), 1e-3f);
    // Only the torque is capped at 30 ms, a factor of 0.00015 * 30 = 0.0045. Decay uses the full
    // 40 ms, exp(-0.12) or about 0.887, and so does the turn below. The torque is subtracted for
    // the flower and added for the menu.
    const float decay = std::exp(-0.003f * 40.0f);
    const OVector3 flower = (counting.flowerSpin - flowerTorque * (0.00015f * 30.0f)) * decay;
    const OVector3 menu = (counting.menuSpin + menuTorque * (0.00015f * 30.0f)) * decay;
    O3D turned;
    turned.frame = counting.flowerModel.frame;
    turned.RotateEuler(flower * 40.0f);

    counting.Update(40.0);
    EXPECT_LT((counting.flowerSpin - flower).Length(), 1e-9f);
    EXPECT_LT((counting.menuSpin - menu).Length(), 1e-9f);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LT((counting.flowerModel.GetAxis(axis) - turned.GetAxis(axis)).Length(), 1e-6f) << axis;
    }
}

TEST_F(QuietWaterTest, TheLauncherAndTheTriesFloatAtTheSurfaceAndTintTheLine)
{
    GVGun gun;
    gun.Init();
    gun.SetCurrent(4, BONUS_PLAIN);
    gun.SetNext(1, BONUS_PLAIN);
    counting.AttachGun(&gun);
    // Starts at z = 2, so ending at 0 shows that the frame moved it.
    gun.Current()->body->SetPosition(OVector3(2.0f, 20.0f, 2.0f));
    GVPath line;
    counting.SetPath(&line);
    GVTryLeft tries;
    tries.Init(2);
    counting.AttachTryLeft(&tries);
    tries.bubbles[1]->body->SetPosition(OVector3(-3.0f, 20.0f, 3.0f));
    // A listed bubble at rest settles on a bump in the water.
    std::unique_ptr<GVBubble> listed = GCreateBubbleVisual(2, BONUS_PLAIN, true);
    listed->body->SetPosition(OVector3(0.0f, 0.0f, 0.0f));
    // The scene gets a plain pointer; the test keeps ownership.
    counting.AddBubbleVisual(listed.get());
    const auto cell = CellUnder(listed->body->GetPosition());
    g_Water.Disturb(cell.first, cell.second, 1.0f, 0.0f);
    g_Water.Update(20.0f);
    const float bump = g_Water.GetHeight(cell.first, cell.second);
    ASSERT_NE(bump, 0.0f);

    counting.Update(10.0);
    EXPECT_EQ(gun.Current()->body->GetPosition().z, 0.0f);
    EXPECT_EQ(tries.bubbles[1]->body->GetPosition().z, 0.0f);
    EXPECT_EQ(line.tint, 4);
    // Half the height read before the frame: a bump of 0.8 would give 0.4.
    EXPECT_EQ(listed->body->GetPosition().z, 0.5f * bump);
}

TEST_F(SceneUpdateTest, TheBonusHintAndAnActiveAimingLineRunWithTheFrame)
{
    counting.bonusBar.ShowHint(BONUS_TIMER_BOMB, 0);
    GVPath line;
    counting.SetPath(&line);
    for (const bool on : {false, true}) {
        line.active = on;
        line.phase = 0.0;
        // Read anew in each pass, because the hint runs down whether or not the line is active.
        const int hint = counting.bonusBar.hintTime;
        counting.Update(100.0);
        EXPECT_EQ(counting.bonusBar.hintTime, hint - 100);
        // An active line advances 0.0012 per ms, so 100 ms gives 0.12.
        EXPECT_DOUBLE_EQ(line.phase, on ? 0.12 : 0.0) << on;
    }
    // The line is a local and the scene outlives it, so it is detached first.
    counting.SetPath(nullptr);
}
