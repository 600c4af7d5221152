#include "app/scene/GVisualSpace.h"

#include "BubbleVisualFixture.h"

#include <gtest/gtest.h>

namespace {
class SceneMouseTest : public BubbleVisualTest {
protected:
    SceneMouseTest()
    {
        scene->SetupLevel(nullptr, 9, 12, false);
        scene->fadeCover.SetMode(GVFog::MODE_DONE);
        scene->camera.SetViewport(0, 0, 1024, 768);
    }
};
} // namespace

TEST_F(SceneMouseTest, ARightClickSplashesThePickedPointEvenWhilePaused)
{
    scene->paused = true;
    scene->OnRMouseDown(300, 200);
    GVector2 p;
    scene->Pick(p, 300, 200);
    ASSERT_EQ(scene->splashes.size(), 1u);
    EXPECT_DOUBLE_EQ(scene->splashes[0].x, p.x);
    EXPECT_DOUBLE_EQ(scene->splashes[0].y, p.y);
    EXPECT_DOUBLE_EQ(scene->splashes[0].strength, 300.0);
}

TEST_F(SceneMouseTest, TheMenuSquareIncludesItsBounds)
{
    GVector2 p;
    scene->Pick(p, 512, 384);
    scene->menuModel.sphereRadius = 0.5f;
    const struct {
        double dx, dy;
        bool hit;
    } cases[] = {{0.0, 0.0, true}, {0.49, -0.49, true}, {0.51, 0.0, false}, {0.0, -0.51, false}};
    for (const auto& c : cases) {
        scene->menuModel.SetPosition(OVector3(static_cast<float>(p.x + c.dx), static_cast<float>(p.y + c.dy), -1.0f));
        EXPECT_EQ(scene->HitSceneButton(512, 384), c.hit) << c.dx << " " << c.dy;
    }
}

TEST_F(SceneMouseTest, MenuFramesTranslateItsTextureMatrix)
{
    const OMatrix4* matrix = scene->menuModel.GetChild(0)->GetMaterial(0)->GetTextureSlot(0)->textureMatrix.Get();
    ASSERT_NE(matrix, nullptr);
    const float offsets[3] = {0.0f, 0.33333334f, 0.6666667f};
    for (int frame : {2, 1, 0}) {
        scene->ShowMenuFrame(frame);
        EXPECT_EQ(matrix->m[12], offsets[frame]);
        EXPECT_EQ(matrix->m[0], 1.0f);
    }
}
