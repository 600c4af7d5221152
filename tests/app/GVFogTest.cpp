/*
 * Checks the cover's fading without drawing anything: the state Create leaves, what SetMode does
 * to alpha and the active flag, and how Update moves alpha with time. Update ends both fades by
 * itself, but the faded-out state holds until SetMode starts the fade back in. The material's
 * diffuse alpha has to follow the fog's own alpha.
 */
#include "app/scene/GVFog.h"

#include "LogCapture.h"
#include "render/OBlend.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {
class Fog : public ::testing::Test {
protected:
    void SetUp() override { fog.Create(); }

    float MaterialAlpha() const { return fog.GetMaterial(0)->diffuse.w; }

    // Declared before the fog, so it exists first and outlives it.
    LogCapture log;
    GVFog fog;
};

TEST_F(Fog, CreateMakesABlendedUnlitWhiteSquareThatIsDone)
{
    EXPECT_EQ(fog.mode, GVFog::MODE_DONE);
    EXPECT_EQ(fog.active, 0);
    EXPECT_EQ(fog.alpha, 1.0);
    EXPECT_EQ(fog.GetPosition(), OVector3(0.0f, 0.0f, 0.0f));
    OVector3 low;
    OVector3 high;
    fog.GetBoundingBox(low, high);
    EXPECT_EQ(low, OVector3(-0.5f, -0.5f, 0.0f));
    EXPECT_EQ(high, OVector3(0.5f, 0.5f, 0.0f));
    ASSERT_EQ(fog.GetStates().size(), 1u);
    const auto* blend = dynamic_cast<const OBlend*>(fog.GetStates()[0].Get());
    ASSERT_NE(blend, nullptr);
    EXPECT_TRUE(blend->IsEnabled());
    EXPECT_EQ(blend->source.code, 3);
    EXPECT_EQ(blend->destination.code, 5);
    const OMaterial& m = *fog.GetMaterial(0);
    EXPECT_EQ(m.flags & OMaterial::FLAG_LIT, 0);
    for (const OVector4& colour : {m.ambient, m.diffuse, m.specular}) {
        EXPECT_EQ(colour, OVector4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    EXPECT_FALSE(fog.snapshot);
}

TEST_F(Fog, SetModeSetsAlphaAndOnlyModesZeroAndThreeTheActiveFlag)
{
    struct Case {
        int mode;
        int activeBefore;
        double alpha;
        int activeAfter;
    };
    // Modes 1 and 2 appear with the flag both off and on to show that they leave it alone. Modes 9
    // and -1 are stored but change neither alpha nor flag.
    const Case cases[] = {
        {0, 0, 1.0, 1},
        {1, 0, 0.0, 0},
        {1, 1, 0.0, 1},
        {2, 0, 0.0, 0},
        {2, 1, 0.0, 1},
        {3, 1, 1.0, 0},
        {9, 1, 0.25, 1},
        {-1, 0, 0.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        fog.active = c.activeBefore;
        // No mode sets 0.25, so an alpha left alone can be told from one that was set.
        fog.alpha = 0.25;
        fog.SetMode(c.mode);
        EXPECT_EQ(fog.mode, c.mode);
        EXPECT_EQ(fog.alpha, c.alpha);
        EXPECT_EQ(fog.active, c.activeAfter);
        EXPECT_EQ(MaterialAlpha(), static_cast<float>(c.alpha));
    }
}

// A fade takes 400 ms of frames of at most 50 ms; a longer frame counts as 50.
TEST_F(Fog, EachFadeTakesFourHundredMillisecondsOfShortFrames)
{
    struct Case {
        float dt;
        int frames;
    };
    // The count is the frame that reaches 400 ms: 13 frames of 30 ms make 390, so the 14th ends
    // the fade. Frames of 200 ms count as 50 and need 8.
    for (const Case c : {Case{50.0f, 8}, Case{30.0f, 14}, Case{45.0f, 9}, Case{200.0f, 8}, Case{1e9f, 8}}) {
        SCOPED_TRACE("dt " + std::to_string(c.dt));
        fog.SetMode(GVFog::MODE_FADE_OUT);
        for (int frame = 1; frame < c.frames; ++frame) {
            fog.Update(c.dt);
            ASSERT_EQ(fog.mode, GVFog::MODE_FADE_OUT) << frame;
            ASSERT_EQ(MaterialAlpha(), static_cast<float>(fog.alpha));
        }
        // One frame before the end; for 30 ms that is 1 - 0.0025 * 390 = 0.025.
        EXPECT_NEAR(fog.alpha, 1.0 - 0.0025 * (c.frames - 1) * std::min(c.dt, 50.0f), 1e-9);
        fog.Update(c.dt);
        EXPECT_EQ(fog.mode, GVFog::MODE_FADED_OUT);
        // Exactly 0 even when the last step overshoots: at 45 ms, 0.1 is left and the step is
        // 0.1125.
        EXPECT_EQ(fog.alpha, 0.0);
        EXPECT_EQ(fog.active, 1);
        // Faded out, it waits for the scene's new snapshot.
        fog.Update(c.dt);
        EXPECT_EQ(fog.mode, GVFog::MODE_FADED_OUT);

        fog.SetMode(GVFog::MODE_FADE_IN);
        for (int frame = 1; frame < c.frames; ++frame) {
            fog.Update(c.dt);
            ASSERT_EQ(fog.mode, GVFog::MODE_FADE_IN) << frame;
            ASSERT_EQ(fog.active, 1);
        }
        fog.Update(c.dt);
        EXPECT_EQ(fog.mode, GVFog::MODE_DONE);
        EXPECT_EQ(fog.alpha, 1.0);
        // The flag stays on through both fades and is cleared only when the second one ends.
        EXPECT_EQ(fog.active, 0);
    }
}

TEST_F(Fog, AFrameTimeThatIsNotANumberDoesNotStopTheFade)
{
    fog.SetMode(GVFog::MODE_FADE_OUT);
    fog.Update(std::numeric_limits<float>::quiet_NaN());
    // Such a frame counts as no time. If it entered alpha, each later value would be NaN too;
    // instead the next 50 ms take off the usual 0.125.
    EXPECT_EQ(fog.alpha, 1.0);
    fog.Update(50.0f);
    EXPECT_EQ(fog.alpha, 0.875);
}
}
