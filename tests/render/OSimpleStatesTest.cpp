#include "render/OAlphaTest.h"
#include "render/OBlend.h"
#include "render/OColorTest.h"
#include "render/ODepthTest.h"
#include "render/OFog.h"
#include "render/OScissorTest.h"
#include "render/OStencilTest.h"

#include "RecordingRenderer.h"

#include <gtest/gtest.h>

TEST(OSimpleStates, Defaults)
{
    OFog fog(0.25f);
    EXPECT_EQ(fog.enabled, 0);
    EXPECT_FLOAT_EQ(fog.density, 0.25f);
    EXPECT_EQ(fog.mode, 1);
    EXPECT_FLOAT_EQ(fog.start, 1.0f);
    EXPECT_FLOAT_EQ(fog.end, 5.0f);
    EXPECT_FLOAT_EQ(fog.color.x, 0.5f);
    EXPECT_FLOAT_EQ(fog.color.y, 0.5f);
    EXPECT_FLOAT_EQ(fog.color.z, 0.5f);
    EXPECT_FLOAT_EQ(fog.color.w, 1.0f);

    OBlend blend;
    EXPECT_EQ(blend.enabled, 0);
    EXPECT_EQ(blend.source.operand, 0);
    EXPECT_EQ(blend.source.code, 3);
    EXPECT_EQ(blend.destination.operand, 0);
    EXPECT_EQ(blend.destination.code, 5);

    OAlphaTest alpha(4, 0.02f);
    EXPECT_EQ(alpha.enabled, 0);
    EXPECT_EQ(alpha.function, 4);
    EXPECT_FLOAT_EQ(alpha.reference, 0.02f);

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

    OStencilTest stencil;
    EXPECT_EQ(stencil.enabled, 0);
    EXPECT_EQ(stencil.function, 7);
    EXPECT_EQ(stencil.reference, 0);
    EXPECT_EQ(stencil.compareMask, 0u);
    EXPECT_EQ(stencil.failOperation, 0);
    EXPECT_EQ(stencil.depthFailOperation, 0);
    EXPECT_EQ(stencil.passOperation, 0);
    EXPECT_EQ(stencil.writeMask, 0xFFFFFFFFu);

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
    ASSERT_EQ(g_Renderer, nullptr);
    fog.Enable();
    EXPECT_EQ(fog.enabled, 1);
    RecordingRenderer r;
    fog.Apply();
    EXPECT_EQ(r.calls, std::vector<std::string>({"SetFog"}));
}

TEST(OSimpleStates, AssignmentCopiesTheFlagAndEveryField)
{
    OStencilTest a;
    a.enabled = 1;
    a.function = 2;
    a.reference = 9;
    a.compareMask = 0xF0;
    a.failOperation = 1;
    a.depthFailOperation = 3;
    a.passOperation = 5;
    a.writeMask = 0x0F;
    OStencilTest b;
    b = a;
    EXPECT_EQ(b.enabled, 1);
    EXPECT_EQ(b.function, 2);
    EXPECT_EQ(b.reference, 9);
    EXPECT_EQ(b.compareMask, 0xF0u);
    EXPECT_EQ(b.failOperation, 1);
    EXPECT_EQ(b.depthFailOperation, 3);
    EXPECT_EQ(b.passOperation, 5);
    EXPECT_EQ(b.writeMask, 0x0Fu);
}
