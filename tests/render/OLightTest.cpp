/*
 * Checks how a light derives its index and default ambient from a given number, and that its
 * setters only store values until Enable hands the light to the renderer.
 */
#include "render/OLight.h"

#include "RecordingRenderer.h"

#include <gtest/gtest.h>

TEST(OLight, IndexRule)
{
    struct Case {
        int given, index;
        float ambient;
    };
    // Numbers from 0 up wrap at eight, so 9 gives 1 and 8 gives 0. Negative ones become -1 and get
    // the dimmer ambient of 0.2.
    for (const Case& c : {Case{9, 1, 1.0f}, Case{-5, -1, 0.2f}, Case{-1, -1, 0.2f}, Case{3, 3, 1.0f},
             Case{8, 0, 1.0f}, Case{7, 7, 1.0f}}) {
        OLight l(c.given);
        EXPECT_EQ(l.index, c.index) << c.given;
        EXPECT_FLOAT_EQ(l.ambient.x, c.ambient) << c.given;
        EXPECT_FLOAT_EQ(l.ambient.w, 1.0f) << c.given;
    }
}

TEST(OLight, SettersStoreAndApplyWaits)
{
    RecordingRenderer r;
    OLight l(2);
    l.SetDiffuse(0.5f, 0.6f, 0.7f, 0.8f);
    l.SetSpecular(1, 1, 1, 1);
    l.SetAmbient(0, 0, 0, 1);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_FLOAT_EQ(l.diffuse.z, 0.7f);
    l.Enable();
    EXPECT_EQ(r.calls, std::vector<std::string>({"SetLight"}));
    OLight copy(5);
    copy = l;
    EXPECT_EQ(copy.index, 2);
    EXPECT_EQ(copy.enabled, 1);
    EXPECT_FLOAT_EQ(copy.diffuse.w, 0.8f);
}
