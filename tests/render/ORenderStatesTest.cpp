/*
 * Checks the stacks of render states behind a renderer: one for each kind of state, eight for
 * textures and eight for lights. The tests follow the order the stacks are used in: SetDefaults
 * fills them, PushAll opens a level, states change, PopAll drops the level and ApplyAll sends what
 * changed back to the renderer. The storing renderer lists its set calls by name, and some tests
 * wrap its onSet hook to look at each state as it arrives.
 */
#include "render/ORenderStates.h"

#include "StoringRenderer.h"

#include <gtest/gtest.h>

TEST(ORenderStates, SetDefaultsAppliesInItsOrder)
{
    StoringRenderer r;
    std::vector<int> units;
    std::vector<std::pair<int, int>> lights; // index, enabled
    // The renderer's own hook is copied into store before this one replaces it, and is called at
    // the end so that the renderer still does its work for each set.
    r.onSet = [&, store = r.onSet](const std::string& name, void* s) {
        if (name == "SetTexture") {
            units.push_back(static_cast<OTexture*>(s)->unit);
        }
        if (name == "SetLight") {
            lights.emplace_back(static_cast<OLight*>(s)->index, static_cast<OLight*>(s)->enabled);
        }
        store(name, s);
    };
    r.States().SetDefaults();
    std::vector<std::string> expected = {"SetBlend", "SetFog", "SetMaterial", "SetColorTest", "SetAlphaTest",
        "SetDepthTest", "SetStencilTest", "SetScissorTest", "SetCamera"};
    expected.insert(expected.end(), 8, "SetTexture");
    expected.insert(expected.end(), 8, "SetLight");
    EXPECT_EQ(r.calls, expected);
    EXPECT_EQ(units, std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    // Stack 0 holds the ambient light with index -1, the one light that starts enabled. After it,
    // stack i holds light i - 1.
    EXPECT_EQ(lights, (std::vector<std::pair<int, int>>{{-1, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}));

    ORenderStates& s = r.States();
    EXPECT_EQ(s.blend.Top().enabled, 0);
    EXPECT_EQ(s.material.Top().enabled, 1);
    EXPECT_EQ(s.depthTest.Top().enabled, 1);
    EXPECT_EQ(s.scissorTest.Top().enabled, 0);
    EXPECT_EQ(s.camera.Top().enabled, 1);
    EXPECT_EQ(s.textures[7].Top().enabled, 0);
    EXPECT_EQ(s.lights[0].Top().index, -1);
    EXPECT_EQ(s.lights[0].Top().enabled, 1);
    EXPECT_FLOAT_EQ(s.lights[0].Top().ambient.x, 0.2f);
    EXPECT_EQ(s.lights[7].Top().index, 6);
    EXPECT_EQ(s.lights[7].Top().enabled, 0);
    EXPECT_EQ(s.GetDepth(), 0u);
}

TEST(ORenderStates, ApplyAllAfterDefaultsAppliesNothing)
{
    StoringRenderer r;
    r.States().SetDefaults();
    // The defaults were recorded too; without this the list could not be empty below.
    r.calls.clear();
    r.States().ApplyAll();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(r.States().restoring, 0);
}

TEST(ORenderStates, PopAllRestoresInApplyOrderWithTheRestoringFlagUp)
{
    StoringRenderer r;
    ORenderStates& s = r.States();
    s.SetDefaults();
    s.PushAll();
    OBlend blend;
    blend.Enable();
    OCamera camera;
    camera.SetClearFlags(OCamera::CLEAR_NOTHING);
    camera.Apply();
    // Light 2 lives in stack 3, the one checked at the end.
    OLight light(2);
    light.Enable();
    s.PopAll();
    // Cleared after the pop, so the list holds just what ApplyAll sends: the three states changed
    // above, out of the 25 that SetDefaults sets.
    r.calls.clear();
    std::vector<int> restoring;
    r.onSet = [&, store = r.onSet](const std::string& name, void* p) {
        // The flag is read during each set, because it is back at 0 once ApplyAll returns.
        restoring.push_back(s.restoring);
        store(name, p);
    };
    s.ApplyAll();
    EXPECT_EQ(r.calls, std::vector<std::string>({"SetBlend", "SetCamera", "SetLight"}));
    EXPECT_EQ(restoring, std::vector<int>({1, 1, 1}));
    EXPECT_EQ(s.restoring, 0);
    EXPECT_EQ(s.blend.Top().enabled, 0);
    EXPECT_EQ(s.camera.Top().GetClearFlags(), 14);
    EXPECT_EQ(s.lights[3].Top().enabled, 0);
}

TEST(ORenderStates, SixtyPushesClampTheStacksButNotTheRecord)
{
    StoringRenderer r;
    ORenderStates& s = r.States();
    s.SetDefaults();
    OFog fog(0.5f);
    for (int i = 0; i < 60; ++i) {
        s.PushAll();
        // Fog is set from the 49th push on, 12 times in all, with densities 48 to 59. The stack
        // has stopped growing at 49, so these sets share one entry and the last, 59, remains.
        if (i >= 48) {
            fog.density = static_cast<float>(i);
            fog.Enable();
        }
    }
    EXPECT_EQ(s.GetDepth(), 60u);
    EXPECT_EQ(s.fog.GetDepth(), 49u);
    EXPECT_FLOAT_EQ(s.fog.Top().density, 59.0f);
    s.PopAll();
    // The first pop removes that shared entry. The default density 0.1 is on top again, and the
    // current value is marked as not valid until it is applied.
    EXPECT_FALSE(s.fog.IsCurrentValid());
    EXPECT_FLOAT_EQ(s.fog.Current().density, 0.1f); // every set from 49 on went with the first pop
    for (int i = 0; i < 59; ++i) {
        s.PopAll();
    }
    EXPECT_EQ(s.GetDepth(), 0u);
    // One pop more than there were pushes: the unsigned depth stays at 0 and does not wrap.
    s.PopAll();
    EXPECT_EQ(s.GetDepth(), 0u);
}

TEST(ORenderStates, ReleaseTexturesLeavesNoImageInAnyStack)
{
    StoringRenderer r;
    ORenderStates& s = r.States();
    s.SetDefaults();
    OTexture texture(3, 1);
    texture.Create(2, 8, 8, 10, true);
    texture.unit = 3;
    texture.Apply();
    s.PushAll();
    texture.Apply();
    // Makes sure an image was there to release, or the loop below would prove nothing.
    ASSERT_NE(s.textures[3].Top().GetImage(), nullptr);
    s.ReleaseTextures();
    for (auto& stack : s.textures) {
        EXPECT_EQ(stack.Top().GetImage(), nullptr);
    }
}

TEST(ORenderStates, LightStacksCoverTheAmbientAndLightsZeroToSix)
{
    ORenderStates s;
    // Light n maps to stack n + 1, for n from -1 to 6. The two null cases are the first index past
    // each end.
    EXPECT_EQ(s.GetLightStack(-1), &s.lights[0]);
    EXPECT_EQ(s.GetLightStack(6), &s.lights[7]);
    EXPECT_EQ(s.GetLightStack(7), nullptr);
    EXPECT_EQ(s.GetLightStack(-2), nullptr);
}
