/*
 * Draws a half-faded cover over a plain background in an offscreen OpenGL window and reads the
 * frame back to compare one pixel in each quadrant. The four colours of the snapshot also reveal a
 * flipped or mirrored texture. Without an OpenGL context the test is skipped.
 */
#include "app/scene/GVFog.h"

#include "OffscreenWindow.h"
#include "PpmPicture.h"
#include "render/OCamera.h"
#include "render/OGLRenderer.h"
#include "render/OTexObject.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {
constexpr int WIDTH = 128;
constexpr int HEIGHT = 96;
// The clear colour behind the cover, 0..255.
constexpr int BACKGROUND[3] = {51, 102, 153};
// The snapshot's quadrants, lower left, lower right, upper left, upper right.
constexpr unsigned char QUADRANTS[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

OPtr<OTexture> Snapshot()
{
    OPtr<OTexture> texture(new OTexture(3, 1));
    texture->Create(2, 64, 64, 9, true);
    OTexObject& image = *texture->GetImage();
    image.filterMode = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Row 0 is the bottom row: x = 40, y = 10 gives index 1, the lower right colour.
            const unsigned char* colour = QUADRANTS[(y / 32) * 2 + x / 32];
            unsigned char* texel = image.pixels.get() + y * image.pitch + 3 * x;
            texel[0] = colour[0];
            texel[1] = colour[1];
            texel[2] = colour[2];
        }
    }
    return texture;
}

// The cover halfway through its fade-out, scaled over a screen camera's view,
// lets exactly half of what lies behind it through.
TEST(FogPicture, HalfwayTheCoverBlendsTheSnapshotEvenlyOverTheScene)
{
    DriverAllocations driver;
    const OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, WIDTH, HEIGHT);
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    auto renderer = std::make_unique<OGLRenderer>();
    ASSERT_TRUE(renderer->Open(window.get(), &request));
    {
        // This scope ends the camera and the fog, with its texture, while the renderer is still
        // open.
        OCamera camera;
        camera.enabled = 1;
        camera.SetViewport(0, 0, WIDTH, HEIGHT);
        camera.SetProjection(WIDTH, HEIGHT, 0.5f, 1000.0f, 0);
        camera.SetPosition(OVector3(WIDTH / 2.0f, HEIGHT / 2.0f, 100.0f));
        camera.SetClearFlags(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
        camera.SetClearColor(BACKGROUND[0] / 255.0f, BACKGROUND[1] / 255.0f, BACKGROUND[2] / 255.0f, 1.0f);

        GVFog fog;
        fog.Create();
        fog.snapshot = Snapshot();
        // Cleared first so that the snapshot lands in slot 0, as the next line demands.
        fog.GetMaterial(0)->ClearTextures();
        ASSERT_EQ(fog.GetMaterial(0)->AddTexture(fog.snapshot), 0);
        fog.SetMode(GVFog::MODE_FADE_OUT);
        // Four frames of 50 ms at 0.0025 a millisecond take off exactly 0.5.
        for (int frame = 0; frame < 4; ++frame) {
            fog.Update(50.0f);
        }
        ASSERT_EQ(fog.alpha, 0.5);
        fog.SetPosition(OVector3(WIDTH / 2.0f, HEIGHT / 2.0f, 0.0f));
        // The cover is a square of side 1 around its position, so this fills the view from edge to
        // edge.
        fog.Scale(WIDTH, HEIGHT, 1.0f);
        renderer->SetCamera(&camera);
        fog.Draw();
        glFinish();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    const PpmPicture shot = PpmPicture::ReadFrameBuffer(0, 0, WIDTH, HEIGHT);
    // Keeps the picture for viewing only when the variable names a folder.
    if (const char* folder = std::getenv("GLIMMER_FOG_SHOTS")) {
        ASSERT_TRUE(shot.Write(std::string(folder) + "/fog_shot.ppm"));
    }
    for (int q = 0; q < 4; ++q) {
        SCOPED_TRACE("quadrant " + std::to_string(q));
        // The middle of the quadrant; the picture's rows run from the top.
        const int x = (q % 2) * WIDTH / 2 + WIDTH / 4;
        // Quadrant 0 is read at x = 32, y = 95 - 24 = 71, and quadrant 3 at x = 96, y = 95 - 72 =
        // 23.
        const int y = HEIGHT - 1 - ((q / 2) * HEIGHT / 2 + HEIGHT / 4);
        const unsigned char* pixel = shot.rgb.data() + (static_cast<size_t>(y) * WIDTH + x) * 3;
        for (int c = 0; c < 3; ++c) {
            // Red over the background should give 153, 51 and 76.5; the tolerance of 2 absorbs
            // rounding to whole channel values.
            EXPECT_NEAR(pixel[c], (QUADRANTS[q][c] + BACKGROUND[c]) / 2.0, 2.0) << "channel " << c;
        }
    }
    renderer.reset();
}
}
