/*
 * Checks how a material stores its textures and hands them to the renderer. Apply numbers the
 * texture units, sets each texture and passes the material last, with its lowest flag bit cleared
 * for that call when a texture requires it unlit. ApplyAndWatch records units and flags during the
 * calls, because Apply restores the flags before it returns.
 */
#include "render/OMaterial.h"

#include "RecordingRenderer.h"
#include "render/OTexture.h"

#include <gtest/gtest.h>

namespace {
OPtr<OTexture> NewTexture(unsigned int high = OTexture::ENV_MODULATE)
{
    return OPtr<OTexture>(new OTexture(3, high));
}

// What the renderer saw at each call: the texture units, and the material's
// flags at the moment it was handed over.
struct Seen {
    std::vector<std::string> calls;
    std::vector<int> units;
    std::vector<int> materialFlags;
};

Seen ApplyAndWatch(OMaterial& m)
{
    // Apply takes no renderer argument, so this one has to exist for the duration of the call.
    RecordingRenderer r;
    Seen seen;
    r.onSet = [&](const std::string& name, void* s) {
        if (name == "SetTexture") {
            seen.units.push_back(static_cast<OTexture*>(s)->unit);
        } else if (name == "SetMaterial") {
            seen.materialFlags.push_back(static_cast<OMaterial*>(s)->flags);
        }
    };
    m.Apply();
    seen.calls = r.calls;
    return seen;
}
}

TEST(OMaterial, AddTextureRefusesEmptyHandlesAndAnEighthTexture)
{
    OMaterial m;
    EXPECT_EQ(m.AddTexture(OPtr<OTexture>()), -1);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(m.AddTexture(NewTexture()), i);
    }
    EXPECT_EQ(m.AddTexture(NewTexture()), -1);
    EXPECT_EQ(m.GetTextureCount(), 7);
    m.ClearTextures();
    EXPECT_EQ(m.GetTextureCount(), 0);
    EXPECT_EQ(m.GetTextureSlot(0).Get(), nullptr);
}

TEST(OMaterial, BadSlotIndicesYieldTheEmptyEighthSlot)
{
    OMaterial m;
    for (int i = 0; i < 7; ++i) {
        m.AddTexture(NewTexture());
    }
    // AddTexture fills at most slots 0 to 6, so slot 7 stays empty and can serve as the answer to
    // an index out of range.
    OPtr<OTexture>* eighth = &m.GetTextureSlot(7);
    for (int index : {8, 1000, -1, -1000}) {
        EXPECT_EQ(&m.GetTextureSlot(index), eighth) << index;
        EXPECT_EQ(m.GetTextureSlot(index).Get(), nullptr) << index;
    }
    EXPECT_NE(m.GetTextureSlot(6).Get(), nullptr);
}

TEST(OMaterial, ApplyNumbersTheUnitsThenSetsTheMaterial)
{
    OMaterial m;
    m.AddTexture(NewTexture());
    m.AddTexture(NewTexture());
    m.textures[1]->enabled = 0; // applied all the same
    Seen seen = ApplyAndWatch(m);
    EXPECT_EQ(seen.calls, std::vector<std::string>({"SetTexture", "SetTexture", "SetMaterial"}));
    EXPECT_EQ(seen.units, std::vector<int>({0, 1}));
    EXPECT_EQ(seen.materialFlags, std::vector<int>({5}));
}

TEST(OMaterial, AnEnabledFurtherTextureTakesUnitZeroAndUnlights)
{
    OMaterial m;
    m.AddTexture(NewTexture());
    // The further texture goes first and moves the material's own texture from unit 0 to unit 1.
    // The flags are handed over as 4 instead of 5, then put back.
    m.furtherTextures[0] = NewTexture();
    Seen seen = ApplyAndWatch(m);
    EXPECT_EQ(seen.units, std::vector<int>({0, 1}));
    EXPECT_EQ(seen.materialFlags, std::vector<int>({4}));
    EXPECT_EQ(m.flags, 5);

    // Unlike a disabled texture in an ordinary slot, a disabled further texture is skipped
    // entirely.
    m.furtherTextures[0]->enabled = 0;
    seen = ApplyAndWatch(m);
    EXPECT_EQ(seen.units, std::vector<int>({0}));
    EXPECT_EQ(seen.materialFlags, std::vector<int>({5}));
}

TEST(OMaterial, AReplaceModeTextureHandsOverAnUnlitMaterial)
{
    OMaterial m;
    m.flags = 0x85;
    m.AddTexture(NewTexture());
    // One replacing texture is enough, even in the second slot. Only the lowest bit goes, so 0x85
    // is handed over as 0x84.
    m.AddTexture(NewTexture(OTexture::ENV_REPLACE));
    Seen seen = ApplyAndWatch(m);
    EXPECT_EQ(seen.materialFlags, std::vector<int>({0x84}));
    EXPECT_EQ(m.flags, 0x85);
}

TEST(OMaterial, ApplyWithoutRendererDoesNothing)
{
    OMaterial m;
    m.AddTexture(NewTexture());
    // Numbering would turn this 5 into 0, so an unchanged value shows that Apply stops before
    // touching the textures.
    m.GetTextureSlot(0)->unit = 5;
    m.Apply();
    EXPECT_EQ(m.GetTextureSlot(0)->unit, 5);
}

TEST(OMaterial, CopiesShareTexturesAndSetAlphaTouchesEveryColour)
{
    OMaterial a;
    a.AddTexture(NewTexture());
    a.SetAlpha(0.25f);
    OMaterial b;
    b = a;
    EXPECT_EQ(b.GetTextureCount(), 1);
    // Copying shares the texture objects, so a change made through one material shows in the
    // other.
    EXPECT_EQ(b.GetTextureSlot(0).Get(), a.GetTextureSlot(0).Get());
    for (const OVector4* c : {&b.ambient, &b.diffuse, &b.specular, &b.emission}) {
        EXPECT_FLOAT_EQ(c->w, 0.25f);
    }
}
