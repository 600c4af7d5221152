#include "app/scene/GVisualSpace.h"

#include "BubbleVisualFixture.h"
#include "FakeSurface.h"
#include "app/scene/GVWater.h"

#include <gtest/gtest.h>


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
