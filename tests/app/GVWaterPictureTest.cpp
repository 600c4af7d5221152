#include "app/scene/GVWater.h"

#include "OffscreenWindow.h"
#include "WaterScene.h"
#include "render/OGLRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
// A pixel differs when a channel is off by more than this; at most 0.5 % may.
constexpr int CHANNEL_TOLERANCE = 12;
constexpr long MAX_DIFFERING_PERMILLE = 5;
const std::string GOLDEN = std::string(GLIMMER_SOURCE_DIR) + "/tests/app/golden/water_shot.ppm";

// Top row first, as P6 stores it.
std::vector<unsigned char> ReadFrame()
{
    std::vector<unsigned char> bottomUp(WATER_SHOT_WIDTH * WATER_SHOT_HEIGHT * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WATER_SHOT_WIDTH, WATER_SHOT_HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> rows;
    for (int y = WATER_SHOT_HEIGHT - 1; y >= 0; --y) {
        const auto row = bottomUp.begin() + y * WATER_SHOT_WIDTH * 3;
        rows.insert(rows.end(), row, row + WATER_SHOT_WIDTH * 3);
    }
    return rows;
}

bool WritePpm(const std::string& path, const std::vector<unsigned char>& rgb)
{
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << WATER_SHOT_WIDTH << " " << WATER_SHOT_HEIGHT << "\n255\n";
    file.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return static_cast<bool>(file);
}

// The pixels of a P6 picture of the shot's size; empty otherwise.
std::vector<unsigned char> ReadPpm(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int depth = 0;
    file >> magic >> width >> height >> depth;
    file.get();
    if (!file || magic != "P6" || width != WATER_SHOT_WIDTH || height != WATER_SHOT_HEIGHT || depth != 255) {
        return {};
    }
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    return file ? rgb : std::vector<unsigned char>();
}

const unsigned char* At(const std::vector<unsigned char>& rgb, int x, int y)
{
    return rgb.data() + (static_cast<size_t>(y) * WATER_SHOT_WIDTH + x) * 3;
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
    const std::vector<unsigned char> shot = ReadFrame();
    ASSERT_TRUE(WritePpm("water_shot.ppm", shot));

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

    const std::vector<unsigned char> golden = ReadPpm(GOLDEN);
    ASSERT_FALSE(golden.empty()) << "no golden picture: make it with tests/app/golden/make_water_golden.sh";
    long differing = 0;
    for (size_t p = 0; p < shot.size(); p += 3) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(shot[p + c] - golden[p + c]) > CHANNEL_TOLERANCE) {
                ++differing;
                break;
            }
        }
    }
    EXPECT_LE(differing * 1000, static_cast<long>(shot.size() / 3) * MAX_DIFFERING_PERMILLE)
        << differing << " pixels differ from " << GOLDEN;
    renderer.reset();
}
}
