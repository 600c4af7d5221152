#include "render/ORenderer.h"

#include "RecordingRenderer.h"
#include "render/ORenderStates.h"

#include <gtest/gtest.h>

TEST(ORenderer, AFreshRendererIsClosedWithNoTargets)
{
    RecordingRenderer r;
    EXPECT_EQ(r.GetRenderTarget(), 0);
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.SelectRenderTarget(0)); // no window record yet
    EXPECT_EQ(r.GetMaxMaterialTextures(), 8);
    EXPECT_EQ(r.GetCurrentStates(), nullptr);
}

TEST(ORenderer, TargetIdsOutOfRangeAreRefused)
{
    RecordingRenderer r;
    r.AddTarget(0, new ORenderStates);
    r.AddTarget(199, new ORenderStates);
    EXPECT_TRUE(r.SelectRenderTarget(199));
    EXPECT_EQ(r.GetRenderTarget(), 199);
    for (unsigned id : {200u, 201u, 100000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(r.SelectRenderTarget(id)) << id;
        EXPECT_EQ(r.GetTargetStates(id), nullptr) << id;
    }
    EXPECT_EQ(r.GetRenderTarget(), 199);
    EXPECT_FALSE(r.SelectRenderTarget(5));
    EXPECT_EQ(r.GetRenderTarget(), 199);
}

TEST(ORenderer, FreeTargetsAreTheFirstEmptyOffScreenIds)
{
    RecordingRenderer r;
    EXPECT_EQ(r.FreeTarget(), 1u);
    r.AddTarget(0, new ORenderStates);
    r.AddTarget(1, new ORenderStates);
    r.AddTarget(3, new ORenderStates);
    EXPECT_EQ(r.FreeTarget(), 2u);
    for (unsigned id = 2; id < ORenderer::MAX_RENDER_TARGETS; ++id) {
        r.AddTarget(id, new ORenderStates);
    }
    EXPECT_EQ(r.FreeTarget(), 0u);
    r.RemoveTarget(150);
    EXPECT_EQ(r.FreeTarget(), 150u);
}

TEST(ORenderer, DestructionClearsOnlyItsOwnGlobal)
{
    {
        RecordingRenderer a;
        {
            RecordingRenderer b; // points g_Renderer at b
            a.AddTarget(0, new ORenderStates);
            ASSERT_TRUE(a.SelectRenderTarget(0));
            EXPECT_EQ(g_Renderer, &a);
        }
        EXPECT_EQ(g_Renderer, &a);
    }
    EXPECT_EQ(g_Renderer, nullptr);
}
