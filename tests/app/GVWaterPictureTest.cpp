#include "app/scene/GVWater.h"

#include "OffscreenWindow.h"
#include "PpmPicture.h"
#include "WaterScene.h"
#include "render/OGLRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {
// A pixel differs when a channel is off by more than this; at most 0.5 % may.
constexpr int CHANNEL_TOLERANCE = 12;
constexpr long MAX_DIFFERING_PERMILLE = 5;
const std::string GOLDEN = std::string(GLIMMER_SOURCE_DIR) + "/tests/app/golden/water_shot.ppm";

// Counted from the top left.
const unsigned char* At(const PpmPicture& picture, int x, int y)
{
    return picture.rgb.data() + (static_cast<size_t>(y) * picture.width + x) * 3;
}

// The floor (a checker), its caustics and the reflecting surface after fixed
// disturbances, drawn on Mesa's offscreen driver, against the golden picture
// that tests/app/golden/make_water_golden.sh makes.
TEST(WaterPicture, FloorCausticsAndReflectionMatchTheGoldenPicture)
{
    DriverAllocations driver;
    const OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, WATER_SHOT_WIDTH, WATER_SHOT_HEIGHT);
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    auto renderer = std::make_unique<OGLRenderer>();
    ASSERT_TRUE(renderer->Open(window.get(), &request));
    {
        WaterScene scene;
        ASSERT_NE(g_CausticsTexture, nullptr);
        scene.Ripple();
        scene.Draw();
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    const PpmPicture shot = PpmPicture::ReadFrameBuffer(0, 0, WATER_SHOT_WIDTH, WATER_SHOT_HEIGHT);
    ASSERT_TRUE(shot.Write("water_shot.ppm"));

    // What the picture must show whatever the golden: the clear colour
    // outside the water, the two checker colours through the surface, and
    // the caustics brightening some of the floor.
    const unsigned char* corner = At(shot, 1, 1);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 10);
    int light = 0;
    int dark = 0;
    for (int y = 30; y < 90; ++y) {
        for (int x = 50; x < 110; ++x) {
            const int red = At(shot, x, y)[0];
            light += red > 180 ? 1 : 0;
            dark += red < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(light, 300);
    EXPECT_GT(dark, 300);

    const std::optional<PpmPicture> golden = PpmPicture::Read(GOLDEN);
    ASSERT_TRUE(golden.has_value()) << "no golden picture: make it with tests/app/golden/make_water_golden.sh";
    const long differing = shot.CountDiffering(*golden, CHANNEL_TOLERANCE);
    ASSERT_GE(differing, 0) << "the golden picture has another size";
    EXPECT_LE(differing * 1000, static_cast<long>(shot.rgb.size() / 3) * MAX_DIFFERING_PERMILLE)
        << differing << " pixels differ from " << GOLDEN;
    renderer.reset();
}
}
