/*
 * Drives OStateStack through sets, pushes, pops and applies, and checks which states reach the
 * renderer and which entry is left. Set stores a value for the present depth without telling the
 * renderer; Pop only lowers the depth, so Top can still be the popped entry while Current already
 * gives the older one. Apply settles that difference by handing the older entry to the renderer.
 * Later tests cover the depth limit, re-entry from the renderer's setter and the release of
 * texture handles.
 */
#include "render/OStateStack.h"

#include "RecordingRenderer.h"
#include "render/OBlend.h"
#include "render/ORenderStates.h"

#include <gtest/gtest.h>

namespace {
OBlend Blend(int code)
{
    OBlend b;
    b.source.code = code;
    return b;
}

// A renderer that, like the real one, stores every blend it is handed into the
// stack, and records the source code of each.
struct BlendFixture {
    RecordingRenderer renderer;
    OStateStack<OBlend> stack{OBlend()};
    std::vector<int> applied;

    // The hook captures this, so a fixture has to stay where it was built. Its call to Set
    // re-enters the stack while Apply is still running.
    BlendFixture()
    {
        renderer.onSet = [this](const std::string& name, void* s) {
            if (name == "SetBlend") {
                applied.push_back(static_cast<OBlend*>(s)->source.code);
                stack.Set(*static_cast<OBlend*>(s));
            }
        };
    }
};
}

TEST(OStateStack, SequenceTable)
{
    struct Case {
        const char* name;
        const char* steps; // S<code>: Set, +: Push, -: Pop, A: Apply
        std::vector<int> applied;
        int top;
        int current;
    };
    // In S1+S2-A, 1 is stored at depth 0 and 2 at depth 1; after the pop Current is 1 again, so
    // Apply sends 1. S1S2A sends nothing, because 2 replaced 1 at the same depth and no pop made
    // it stale.
    const Case cases[] = {
        {"fresh stack", "A", {}, 3, 3},
        {"set, push, set, pop, apply", "S1+S2-A", {1}, 1, 1},
        {"push and pop without a set", "S1+-A", {}, 1, 1},
        {"two sets at one depth share an entry", "S1S2A", {}, 2, 2},
        {"a pop keeps the newer valid level", "S1++S2-A", {1}, 1, 1},
        {"top keeps the popped state until apply", "S1+S2-", {}, 2, 1},
        {"a pop at depth 0 changes nothing", "S1-S2A", {}, 2, 2},
        {"a set after a pop drops the popped entry", "S1+S2-S4+-A", {}, 4, 4},
    };
    for (const Case& c : cases) {
        BlendFixture f;
        for (const char* p = c.steps; *p; ++p) {
            switch (*p) {
            case 'S':
                // Consumes the digit after S as well, so codes in the steps are single digits.
                f.stack.Set(Blend(*++p - '0'));
                break;
            case '+':
                f.stack.Push();
                break;
            case '-':
                f.stack.Pop();
                break;
            case 'A':
                f.stack.Apply();
                break;
            }
        }
        EXPECT_EQ(f.applied, c.applied) << c.name;
        EXPECT_EQ(f.stack.Top().source.code, c.top) << c.name;
        EXPECT_EQ(f.stack.Current().source.code, c.current) << c.name;
    }
}

TEST(OStateStack, SecondSetAtOneDepthTakesNoNewEntry)
{
    OStateStack<OBlend> stack{OBlend()};
    stack.Push();
    stack.Set(Blend(1));
    const int index = stack.GetCurrentIndex();
    stack.Set(Blend(2));
    EXPECT_EQ(stack.GetCurrentIndex(), index);
    EXPECT_EQ(stack.GetCurrentEntry().level, 1);
}

TEST(OStateStack, DepthIsClampedAt49)
{
    BlendFixture f;
    f.stack.Set(Blend(1));
    for (int i = 0; i < 60; ++i) {
        f.stack.Push();
    }
    // Pushes past the limit are not counted: a single Pop afterwards already leaves depth 49,
    // which makes the entry with 2 stale and brings 1 back.
    EXPECT_EQ(f.stack.GetDepth(), 49u);
    f.stack.Set(Blend(2));
    EXPECT_EQ(f.stack.GetCurrentEntry().level, 49);
    EXPECT_TRUE(f.stack.IsCurrentValid());
    f.stack.Pop();
    EXPECT_FALSE(f.stack.IsCurrentValid());
    f.stack.Apply();
    EXPECT_EQ(f.applied, std::vector<int>({1}));
}

TEST(OStateStack, TheLastEntryIsOverwrittenWhenEveryLevelIsTaken)
{
    OStateStack<OBlend> stack{OBlend()};
    for (int i = 0; i < 60; ++i) {
        stack.Set(Blend(i % 10));
        stack.Push();
    }
    // The sets for i = 0 to 49 fill entries 0 to 49; the ten after that replace the last one.
    EXPECT_EQ(stack.GetCurrentIndex(), 49);
    EXPECT_EQ(stack.Top().source.code, 9); // set at 59, clamped to level 49
}

TEST(OStateStack, ASetFromItsOwnApplyStoresNothing)
{
    BlendFixture f; // the renderer's setter calls Set again
    f.stack.Set(Blend(1));
    f.stack.Push();
    f.stack.Set(Blend(2));
    f.stack.Pop();
    f.stack.Apply();
    EXPECT_EQ(f.applied, std::vector<int>({1}));
    EXPECT_EQ(f.stack.GetCurrentIndex(), 0);
    EXPECT_EQ(f.stack.Top().source.code, 1);
}

TEST(OStateStack, TextureStacksLetGoOfTheirImages)
{
    OStateStack<OTexture> stack{OTexture(3, 1)};
    OTexture texture(3, 1);
    texture.Create(2, 4, 4, 9, true);
    OPtr<OTexObject> watch = texture.image;
    stack.Set(texture);
    stack.Push();
    stack.Set(texture);
    EXPECT_EQ(stack.Top().GetImage(), watch.Get());
    stack.ReleaseTextures();
    EXPECT_EQ(stack.Top().GetImage(), nullptr);
    texture.ReleaseImage();
    // Top shows just the newest entry; the count also proves that the level 0 entry gave up its
    // handle.
    EXPECT_EQ(watch.GetCount(), 1); // only our handle is left
}

TEST(OStateStack, MaterialEntriesHoldNoTextures)
{
    OStateStack<OMaterial> stack{OMaterial()};
    OMaterial m;
    m.flags = 0x13;
    m.shininess = 7.0f;
    m.diffuse.Set(0.1f, 0.2f, 0.3f, 0.4f);
    OPtr<OTexture> texture(new OTexture(3, 1));
    ASSERT_EQ(m.AddTexture(texture), 0);
    stack.Set(m);
    const OMaterial& top = stack.Top();
    EXPECT_EQ(top.flags, 0x13);
    EXPECT_FLOAT_EQ(top.shininess, 7.0f);
    EXPECT_FLOAT_EQ(top.diffuse.z, 0.3f);
    // The material had its texture before Set, so the empty slot is the stack's doing.
    EXPECT_EQ(top.GetTextureCount(), 0);
    EXPECT_EQ(top.textures[0].Get(), nullptr);
}
