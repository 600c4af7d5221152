#include "app/scene/GVisualSpace.h"

#include "BubbleVisualFixture.h"
#include "FakeSurface.h"
#include "app/scene/GVWater.h"

#include <gtest/gtest.h>

#include <cmath>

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
        counting.fadeCover.Create();
        SetupLevel(false);
    }
    // A level with its fade already over.
    void SetupLevel(bool arcade)
    {
        counting.SetupLevel(nullptr, 9, 12, arcade);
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
    counting.captures = 0;
    const OMatrix4 flower = counting.flowerModel.frame;
    int frames = 0;
    while (counting.fadeCover.active != 0 && frames < 100) {
        counting.Update(50.0);
        ++frames;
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
    counting.Update(50.0);
    EXPECT_EQ(counting.messageTime, 950.0);
}

TEST_F(SceneUpdateTest, LongFramesTurnTheFlowerAsOneOf30msButDecayOverTheWholeFrame)
{
    OVector3 spins[2];
    const double dts[2] = {30.0, 40.0};
    for (int k = 0; k < 2; ++k) {
        SetupLevel(false);
        // Tip the flower so that the flat water's normal gives it a torque.
        counting.flowerModel.RotateEuler(OVector3(0.3f, 0.0f, 0.0f));
        // A still frame gives the fresh water its normals.
        counting.Update(0.0);
        counting.flowerSpin = OVector3();
        counting.Update(dts[k]);
        spins[k] = counting.flowerSpin;
    }
    ASSERT_GT(spins[0].Length(), 0.0f);
    const float ratio = std::exp(-0.003f * 40.0f) / std::exp(-0.003f * 30.0f);
    EXPECT_NEAR(spins[1].x, spins[0].x * ratio, 1e-9f);
    EXPECT_NEAR(spins[1].y, spins[0].y * ratio, 1e-9f);
    EXPECT_NEAR(spins[1].z, spins[0].z * ratio, 1e-9f);
}

TEST_F(SceneUpdateTest, AShortMessageStartsShrinkingInTheFifteenthFrameOf100ms)
{
    counting.messageBanner.active = 1;
    counting.messageTime = GVisualSpace::SHORT_MESSAGE_MS;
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
