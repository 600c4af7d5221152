/*
 * Checks the small render state classes on their own: first what their constructors store, then
 * that switching a state on or off sets its enabled flag and hands the state itself to the
 * matching renderer operation. RecordingRenderer logs operation names in calls, and its onSet hook
 * sees the pointer passed. States take no renderer argument, so the result depends on whether one
 * exists at that moment, which the last test uses by creating it halfway through.
 */
#include "render/OAlphaTest.h"
#include "render/OBlend.h"
#include "render/OColorTest.h"
#include "render/ODepthTest.h"
#include "render/OFog.h"
#include "render/OScissorTest.h"
#include "render/OStencilTest.h"

#include "RecordingRenderer.h"

#include <gtest/gtest.h>

// What the constructors take; the default values show in the renderer's
// opening, which applies them.
TEST(OSimpleStates, ConstructorArguments)
{
    OFog fog(0.25f);
    EXPECT_EQ(fog.enabled, 0);
    EXPECT_FLOAT_EQ(fog.density, 0.25f);

    OAlphaTest alpha(4, 0.02f);
    EXPECT_EQ(alpha.function, 4);
    EXPECT_FLOAT_EQ(alpha.reference, 0.02f);

    // The second argument runs opposite to the field it fills: 0 gives depthWrite 1, and 1 gives
    // depthWrite 0.
    ODepthTest writes(3, 0);
    ODepthTest readOnly(3, 1);
    EXPECT_EQ(writes.enabled, 1);
    EXPECT_EQ(readOnly.enabled, 1);
    EXPECT_EQ(writes.depthWrite, 1);
    EXPECT_EQ(readOnly.depthWrite, 0);
    EXPECT_EQ(readOnly.function, 3);

    OColorTest mask(0xFF00FF00u);
    EXPECT_EQ(mask.enabled, 0);
    EXPECT_EQ(mask.mask, 0xFF00FF00u);

    OScissorTest scissor(1, 2, 3, 4);
    EXPECT_EQ(scissor.enabled, 1);
    scissor.SetRect(5, 6, 7, 8);
    EXPECT_EQ(scissor.x, 5);
    EXPECT_EQ(scissor.y, 6);
    EXPECT_EQ(scissor.width, 7);
    EXPECT_EQ(scissor.height, 8);
}

TEST(OSimpleStates, EachAppliesThroughItsOwnOperation)
{
    RecordingRenderer r;
    std::vector<void*> handed;
    r.onSet = [&](const std::string&, void* s) { handed.push_back(s); };
    OFog fog(0.1f);
    OBlend blend;
    OAlphaTest alpha(4, 0.02f);
    ODepthTest depth(1, 0);
    OColorTest mask(0xFFFFFFFF);
    OStencilTest stencil;
    OScissorTest scissor(0, 0, 0, 0);
    const std::vector<std::pair<O3DState*, std::string>> table = {
        {&fog, "SetFog"},
        {&blend, "SetBlend"},
        {&alpha, "SetAlphaTest"},
        {&depth, "SetDepthTest"},
        {&mask, "SetColorTest"},
        {&stencil, "SetStencilTest"},
        {&scissor, "SetScissorTest"},
    };
    for (const auto& [state, operation] : table) {
        // Emptied for each row, so the two entries expected below can only come from this state's
        // Disable and Enable.
        r.calls.clear();
        handed.clear();
        state->Disable();
        EXPECT_EQ(state->enabled, 0);
        state->Enable();
        EXPECT_EQ(state->enabled, 1);
        EXPECT_EQ(r.calls, std::vector<std::string>({operation, operation}));
        EXPECT_EQ(handed, std::vector<void*>({state, state}));
    }
}

TEST(OSimpleStates, EnableWithoutRendererOnlySetsTheFlag)
{
    OFog fog(0.1f);
    // Holds only while no earlier test has left a renderer behind. As r is created after Enable,
    // its log contains just the call from Apply.
    ASSERT_EQ(g_Renderer, nullptr);
    fog.Enable();
    EXPECT_EQ(fog.enabled, 1);
    RecordingRenderer r;
    fog.Apply();
    EXPECT_EQ(r.calls, std::vector<std::string>({"SetFog"}));
}

