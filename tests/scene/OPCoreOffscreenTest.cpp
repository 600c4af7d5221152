/*
 * Steps a particle core against a real offscreen OpenGL context, draws it once and judges the
 * result from the pixels read back. The window must exist before the renderer opens on it, and the
 * test is skipped when no context can be had. Counting red pixels is enough, because the clear
 * colour has no red.
 */
#include "scene/OPCore.h"

#include "LogCapture.h"
#include "ModelFixture.h"
#include "OffscreenWindow.h"
#include "core/OLog.h"
#include "platform/PRandom.h"
#include "render/OCamera.h"
#include "render/OGLRenderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int SIZE = 96;
}

// A fountain of orange particles over a dark blue clear colour, on a real
// offscreen Mesa context: the particles add their colour to the frame.
TEST(OPCoreOffscreen, LiveParticlesLightThePicture)
{
    LogCapture log;
    DriverAllocations driver;
    const OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, SIZE, SIZE);
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    auto renderer = std::make_unique<OGLRenderer>();
    ASSERT_TRUE(renderer->Open(window.get(), &request));
    const int errorsBefore = g_Log.GetErrorCount();
    OCamera camera;
    camera.enabled = 1;
    camera.frame.SetIdentity();
    camera.SetPosition(OVector3(0.0f, 0.0f, 5.0f));
    camera.SetViewport(0, 0, SIZE, SIZE);
    camera.SetProjection(4.0f, 4.0f, 0.5f, 10.0f, false);
    camera.SetClearFlags(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    camera.SetClearColor(0.0f, 0.0f, 0.25f, 1.0f);

    PSeedRandom(26);
    OPCore core;
    BuildTriangle(core, {-0.2f, -1.0f, 0.0f}, {0.2f, -1.0f, 0.0f}, {0.0f, -0.8f, 0.0f});
    OMesh& mesh = core.GetMesh();
    // Emission follows the corner normals, so pointing them along +Y makes the particles climb
    // instead of flying towards the camera at z = 5.
    for (int i = 0; i < 3; ++i) {
        mesh.normals[i].Set(0.0f, 1.0f, 0.0f);
    }
    core.SetPoolSize(500);
    core.emissionRate = 200.0f;
    core.emissionSpeed = 2.0f;
    core.jitter = 0.3f;
    core.startSize = 0.3f;
    core.endSize = 0.1f;
    core.colorRanges[0].Set({1.0f, 0.5f, 0.0f, 1.0f}, {1.0f, 0.5f, 0.0f, 0.2f});
    // 200 a second for 40 steps of 0.016 s emits at most 128 particles, so the pool of 500 cannot
    // run out.
    for (int frame = 0; frame < 40; ++frame) {
        core.Update(16.0f);
    }
    ASSERT_GT(core.GetLiveCount(), 50u);

    renderer->SetCamera(&camera);
    core.Draw();
    glFinish();
    std::vector<unsigned char> pixels(SIZE * SIZE * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_TRUE(SaveShot(pixels, SIZE, "particles"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(g_Log.GetErrorCount(), errorsBefore);

    int lit = 0;
    int above = 0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const unsigned char* p = pixels.data() + (y * SIZE + x) * 3;
            if (p[0] > 100) {
                ++lit;
                // glReadPixels returns the bottom row first, so a larger y is higher in the
                // picture.
                above += y > SIZE / 2 ? 1 : 0;
            }
        }
    }
    // A corner stays the clear colour; the fountain rises from the bottom.
    EXPECT_EQ(pixels[0], 0);
    // Blue 0.25 of 255 is 63.75, stored as 64.
    EXPECT_EQ(pixels[2], 64);
    EXPECT_GT(lit, 300);
    EXPECT_GT(above, 20);

    // The renderer was opened on the window, so it goes first.
    renderer.reset();
    window.reset();
}
