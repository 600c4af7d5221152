/*
 * Draws through the renderer on a real offscreen OpenGL context and checks what comes back:
 * pixels, matrices, texture contents and GL's own state. The fixture opens a window, then the
 * renderer on it, and takes them down in the opposite order; where no context can be had, the
 * tests are skipped. A drawing test sets a camera first, because that clears the buffers and loads
 * the matrices, then draws quads in immediate mode and reads pixels back. Exact colours are
 * compared, so the scenes are flat, unlit and placed so that the sampled pixels lie well away from
 * edges.
 */
#include "render/OGLRenderer.h"

#include "LogCapture.h"
#include "OffscreenWindow.h"
#include "render/ORenderStates.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {
using Pixel = std::array<int, 3>;

// Coordinates count from the lower left corner of the target being read, as GL has it. Alpha is
// read but dropped, so a test cannot see a wrong alpha through this.
Pixel ReadPixel(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// The 2 × 2 view filled with the texture in force, in white (unlit).
void TexturedView()
{
    // Under GL's default texture environment the texel is multiplied by the current colour; white
    // leaves it unchanged.
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    // Texture coordinate (0, 0) goes to the lower left corner, so the first row of an image
    // appears at the bottom of the view.
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
}

// A square of side 2·half around the z axis at depth z, in one colour.
void Square(float half, float z, float r, float g, float b)
{
    // The corners run counter-clockwise seen from +z, which makes the square front-facing for a
    // camera looking down -z. A larger z is nearer to that camera.
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(-half, -half, z);
    glVertex3f(half, -half, z);
    glVertex3f(half, half, z);
    glVertex3f(-half, half, z);
    glEnd();
}

// The renderer opened on a real offscreen Mesa context. The renderer's own
// bookkeeping is checked for leaks by the recording tests; here the driver's
// allocations are not counted.
class OffscreenRenderer : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the window and the renderer and destroyed after
    // them.
    DriverAllocations driver;
    // A skip or a failed assertion here keeps the test body from running, but TearDown still runs;
    // resetting a null pointer there does nothing.
    void SetUp() override
    {
        request.colorBits = 24;
        request.alphaBits = 8;
        request.depthBits = 24;
        window = OpenOffscreenWindow(request, width, height);
        if (window == nullptr) {
            GTEST_SKIP() << "no offscreen OpenGL context";
        }
        renderer = std::make_unique<OGLRenderer>();
        ASSERT_TRUE(renderer->Open(window.get(), &request));
    }
    void TearDown() override
    {
        // The renderer was opened on the window's context, so it has to go while the window still
        // exists.
        renderer.reset();
        window.reset();
    }

    // An orthographic camera at z = 5 looking down -z over a 2 × 2 view.
    OCamera Camera(int clearFlags)
    {
        OCamera camera;
        camera.enabled = 1;
        camera.frame.SetIdentity();
        camera.SetPosition(OVector3(0.0f, 0.0f, 5.0f));
        camera.SetViewport(0, 0, width, height);
        // Near 0.5 and far 10 measured from z = 5 show depths from z = 4.5 down to z = -5, which
        // takes in the squares at z = 2 and z = 0. In the 64-pixel window one unit is 32 pixels.
        camera.SetProjection(2.0f, 2.0f, 0.5f, 10.0f, 0);
        camera.SetClearFlags(clearFlags);
        // Blue marks the background: a pixel that nothing has drawn on reads (0, 0, 255) after a
        // colour clear.
        camera.SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        return camera;
    }

    // Not constant, so that a derived fixture can choose another size before the window is opened.
    int width = 64;
    int height = 64;
    LogCapture log;
    OVideoBuffer request;
    std::unique_ptr<SurfaceWindow> window;
    std::unique_ptr<OGLRenderer> renderer;
};

TEST_F(OffscreenRenderer, OpeningLogsTheDriverAndItsLimits)
{
    EXPECT_TRUE(renderer->IsOpen());
    // glGetString needs a current context, which Open leaves behind; without one it could return
    // null, and a string cannot be built from that.
    const std::string vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const std::string renderName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_TRUE(log.Contains("GL vendor    :  " + vendor));
    EXPECT_TRUE(log.Contains("GL renderer  :  " + renderName));
    EXPECT_TRUE(log.Contains("   GL_RED_BITS = 8"));
    EXPECT_TRUE(log.Contains("   GL_MAX_LIGHTS           = 8"));
    EXPECT_TRUE(log.Contains("   GL_MAX_TEXTURE_SIZE     = " + std::to_string(renderer->GetMaxTextureSize()) + " x "));
    EXPECT_GE(renderer->GetMaxTextureSize(), 1024);
    EXPECT_GE(renderer->GetMaxTextureUnits(), 2);
    EXPECT_EQ(g_FrameBufferFormat.redBits, 8);
    EXPECT_GE(g_FrameBufferFormat.depthBits, 24);
    // The acceleration code depends on the driver, so it is checked just for llvmpipe, Mesa's
    // software rasteriser.
    if (renderName.find("llvmpipe") != std::string::npos) {
        EXPECT_EQ(g_FrameBufferFormat.acceleration, 1);
    }
    // Guards against an empty check: without it the loop would pass when no extension line was
    // logged at all.
    bool names = false;
    for (const std::string& line : log.Lines()) {
        // The limits are indented by three spaces and the extension names by four, so this prefix
        // passes over the limits.
        if (line.rfind("    GL_", 0) == 0) {
            names = true;
            // Four spaces of indent and at most 79 characters of names make 83. A single name
            // longer than that would break the bound.
            EXPECT_LT(line.size(), 84u) << line;
        }
    }
    EXPECT_TRUE(names);
    // GL keeps an error until it is asked for, so one query at the end covers the calls before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OffscreenRenderer, TheNearerOfTwoSquaresWins)
{
    OCamera camera = Camera(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    renderer->SetCamera(&camera);
    // Without a material lighting is off, and the colours given to glColor3f reach the pixels
    // unchanged.
    renderer->SetMaterial(nullptr);
    // The nearer square first: the farther one must lose where they overlap.
    Square(0.5f, 2.0f, 0.0f, 1.0f, 0.0f);
    Square(0.75f, 0.0f, 1.0f, 0.0f, 0.0f);
    renderer->Present(true);
    // Half sides of 0.5 and 0.75 cover pixels 16 to 47 and 8 to 55. So x = 32 lies in both
    // squares, x = 12 in the red one alone, and (1, 1) in neither.
    EXPECT_EQ(ReadPixel(width / 2, height / 2), (Pixel{0, 255, 0}));
    EXPECT_EQ(ReadPixel(width / 2 - 20, height / 2), (Pixel{255, 0, 0}));
    EXPECT_EQ(ReadPixel(1, 1), (Pixel{0, 0, 255}));

    // With the depth test off, the square drawn last covers the other.
    ODepthTest off(1, 0);
    off.enabled = 0;
    // Set before the camera on purpose: clearing depth switches the test on for a moment, and the
    // check below shows that it does not stay on.
    renderer->SetDepthTest(&off);
    renderer->SetCamera(&camera);
    EXPECT_FALSE(renderer->GetDepthTest()->IsEnabled());
    Square(0.5f, 2.0f, 0.0f, 1.0f, 0.0f);
    Square(0.75f, 0.0f, 1.0f, 0.0f, 0.0f);
    glFinish();
    EXPECT_EQ(ReadPixel(width / 2, height / 2), (Pixel{255, 0, 0}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OffscreenRenderer, PresentPopsUnmatchedPushes)
{
    OCamera camera = Camera(OCamera::CLEAR_COLOR);
    renderer->SetCamera(&camera);
    renderer->PushState(true);
    renderer->PushState(true);
    GLint depth = 0;
    // GL counts the matrix in use, so the stack starts at 1 and two pushes make 3. The renderer's
    // own depth starts at 0.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 3);
    renderer->Present(false);
    EXPECT_EQ(renderer->GetCurrentStates()->GetDepth(), 0u);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OffscreenRenderer, MatricesRoundTrip)
{
    OCamera camera = Camera(0);
    camera.SetPosition(OVector3(1.0f, 2.0f, 3.0f));
    renderer->SetCamera(&camera);
    float view[16];
    float modelview[16];
    renderer->GetMatrix(view, ORenderer::MATRIX_VIEW);
    renderer->GetMatrix(modelview, ORenderer::MATRIX_MODELVIEW);
    // No object transform has been loaded since the camera was set, so the modelview matrix is
    // still the plain view matrix.
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(view[i], modelview[i]) << i;
    }
    float inverse[16];
    renderer->GetMatrix(inverse, ORenderer::MATRIX_MODELVIEW_INVERSE);
    // In GL's column order elements 12 to 14 are the translation, and the inverse of the view puts
    // the camera back at its position.
    EXPECT_FLOAT_EQ(inverse[12], 1.0f);
    EXPECT_FLOAT_EQ(inverse[13], 2.0f);
    EXPECT_FLOAT_EQ(inverse[14], 3.0f);
    float projection[16];
    renderer->GetMatrix(projection, ORenderer::MATRIX_PROJECTION);
    EXPECT_FLOAT_EQ(projection[0], 1.0f); // 2 / (right - left)
}

TEST_F(OffscreenRenderer, CloseDeletesEveryTexture)
{
    OTexture texture(3, 1);
    texture.Create(2, 2, 2, 9, true);
    texture.GetImage()->filterMode = 0;
    std::fill_n(texture.GetImage()->pixels.get(), texture.GetImage()->pitch * 2, 0x80);
    renderer->SetTexture(&texture);
    ASSERT_EQ(g_TextureNames.size(), 1u);
    // Taken before Close, which empties the set.
    const GLuint name = *g_TextureNames.begin();
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    EXPECT_TRUE(renderer->Close());
    EXPECT_TRUE(g_TextureNames.empty());
    EXPECT_FALSE(renderer->IsOpen());
    // Close gives up the context, but the window still holds it, and glIsTexture needs it current.
    ASSERT_TRUE(window->GetHandle()->MakeContextCurrent());
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(OffscreenRenderer, ATextureShowsItsExactTexels)
{
    OCamera camera = Camera(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    renderer->SetCamera(&camera);
    renderer->SetMaterial(nullptr);
    OTexture texture(3, 1);
    texture.Create(2, 2, 2, 9, true);
    OTexObject& image = *texture.GetImage();
    // Pixel (16, 16) samples at 16.5 / 64 = 0.258, slightly off the texel centre at 0.25. A
    // blending filter would mix in the neighbours and spoil the exact comparison.
    image.filterMode = 0;
    // Bottom row first: red, green; then blue, white.
    const unsigned char texels[2][6] = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
    for (int row = 0; row < 2; ++row) {
        // Copied row by row because rows lie pitch bytes apart, which may be more than the 6 bytes
        // of two texels.
        std::copy_n(texels[row], 6, image.pixels.get() + row * image.pitch);
    }
    renderer->SetTexture(&texture);
    TexturedView();
    glFinish();
    EXPECT_EQ(ReadPixel(16, 16), (Pixel{255, 0, 0}));
    EXPECT_EQ(ReadPixel(48, 16), (Pixel{0, 255, 0}));
    EXPECT_EQ(ReadPixel(16, 48), (Pixel{0, 0, 255}));
    EXPECT_EQ(ReadPixel(48, 48), (Pixel{255, 255, 255}));
    // The renderer has released the block after the upload, so texels must be written before the
    // texture is set.
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OffscreenRenderer, ReadPixelsKeepTheRowsOfTheirBlock)
{
    OCamera camera = Camera(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    renderer->SetCamera(&camera);
    renderer->SetMaterial(nullptr);
    // Red over x and y 16..47 on blue; the region is 48 wide, the block 64.
    Square(0.5f, 0.0f, 1.0f, 0.0f, 0.0f);
    OScissorTest region(0, 0, 48, 48);
    // The copy takes its region from the scissor rectangle in force and rounds the image up to a
    // power of two: 48 becomes 64.
    region.Apply();
    OTexture copy(3, 1);
    renderer->CopyFrameBufferToTexture(2, &copy, true);
    const OTexObject* image = copy.GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->pixels, nullptr);
    ASSERT_EQ(image->width, 64);
    const auto texel = [&](int x, int y) {
        const unsigned char* p = image->pixels.get() + static_cast<size_t>(y) * image->pitch + x * 4;
        return Pixel{p[0], p[1], p[2]};
    };
    // If rows were packed 48 wide, texel (20, 20), at index 20 * 64 + 20 = 1300, would hold pixel
    // (4, 27), which is blue, since 27 * 48 + 4 = 1300.
    for (const auto& [x, y, expected] : {std::tuple{20, 20, Pixel{255, 0, 0}}, {4, 27, Pixel{0, 0, 255}},
             {47, 47, Pixel{255, 0, 0}}, {10, 40, Pixel{0, 0, 255}}}) {
        EXPECT_EQ(texel(x, y), expected) << x << ", " << y;
    }
    GLint rowLength = -1;
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    // A row length left at 64 would change the layout of later pixel reads by other code.
    EXPECT_EQ(rowLength, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OffscreenRenderer, AnOffScreenTargetDrawsIntoItsTexture)
{
    OTexture texture(3, 1);
    texture.Create(2, 256, 256, 10, false);
    texture.GetImage()->filterMode = 1;
    OVideoBuffer offscreen;
    offscreen.depthBits = 16;
    const int id = renderer->CreatePBuffer(&offscreen, &texture, true);
    ASSERT_NE(id, 0);
    // Creating a target does not select it; 0 is the window itself.
    EXPECT_EQ(renderer->GetRenderTarget(), 0);
    ASSERT_TRUE(renderer->SelectRenderTarget(static_cast<unsigned>(id)));
    OCamera green = Camera(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    // Camera gives the viewport the window's size, too small for this target.
    green.SetViewport(0, 0, 256, 256);
    green.SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    renderer->SetCamera(&green);
    // The point lies outside the 64 × 64 window, so it can come from the target alone.
    EXPECT_EQ(ReadPixel(200, 200), (Pixel{0, 255, 0}));
    // Copying from the target reads its colour attachment: no GL error.
    OScissorTest region(0, 0, 256, 256);
    region.Apply();
    OTexture copy(3, 1);
    renderer->CopyFrameBufferToTexture(2, &copy, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_NE(copy.GetImage(), nullptr);
    ASSERT_NE(copy.GetImage()->pixels, nullptr);
    EXPECT_EQ(copy.GetImage()->pixels[1], 255); // green
    // Drawing goes back to the window before the target's texture is used as a source.
    ASSERT_TRUE(renderer->SelectRenderTarget(0));
    ASSERT_TRUE(renderer->BindPBufferTexture(static_cast<unsigned>(id), &texture));

    OCamera camera = Camera(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    // This clears the window to blue, so green in its middle must come from the texture.
    renderer->SetCamera(&camera);
    renderer->SetMaterial(nullptr);
    renderer->SetTexture(&texture);
    TexturedView();
    glFinish();
    EXPECT_EQ(ReadPixel(width / 2, height / 2), (Pixel{0, 255, 0}));
    EXPECT_TRUE(renderer->BindPBufferTexture(static_cast<unsigned>(id), nullptr));
    EXPECT_TRUE(renderer->DeletePBuffer(static_cast<unsigned>(id)));
    EXPECT_EQ(renderer->GetRenderTarget(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class LargeOffscreenRenderer : public OffscreenRenderer {
protected:
    void SetUp() override
    {
        // The base SetUp reads both sizes when it opens the window, so they are set before it is
        // called.
        width = 800;
        height = 600;
        OffscreenRenderer::SetUp();
    }
};

TEST_F(LargeOffscreenRenderer, TheFrameBufferCopiesIntoTheLowerLeftCorner)
{
    OCamera camera = Camera(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
    renderer->SetCamera(&camera);
    renderer->SetMaterial(nullptr);
    Square(0.5f, 0.0f, 1.0f, 0.0f, 0.0f);
    OScissorTest region(0, 0, 800, 600);
    region.Apply();
    OTexture copy(3, 1);
    // With false the copy stays in GL and no pixel block is kept in memory.
    renderer->CopyFrameBufferToTexture(2, &copy, false);
    OTexObject* image = copy.GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 1024);
    EXPECT_EQ(image->pixels, nullptr);
    const unsigned int name = image->textureName;
    ASSERT_NE(name, 0u);
    GLint size[2] = {};
    // These queries address the bound texture and so rely on the copy leaving its texture bound.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size[0]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size[1]);
    EXPECT_EQ(size[0], 1024);
    EXPECT_EQ(size[1], 1024);
    std::vector<unsigned char> texels(1024 * 1024 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const auto texel = [&](int x, int y) {
        // Rows are 1024 texels apart, the width of the texture and not of the 800-pixel region.
        const unsigned char* p = texels.data() + (static_cast<size_t>(y) * 1024 + x) * 4;
        return Pixel{p[0], p[1], p[2]};
    };
    EXPECT_EQ(texel(400, 300), (Pixel{255, 0, 0}));
    EXPECT_EQ(texel(10, 10), (Pixel{0, 0, 255}));
    // The last pixel of the region, at its upper right corner, shows that the copy reaches its
    // full extent.
    EXPECT_EQ(texel(799, 599), ReadPixel(799, 599));

    renderer->CopyFrameBufferToTexture(2, &copy, false);
    EXPECT_EQ(copy.GetImage(), image);
    // A second copy of the same size reuses the image and its GL name, so repeated copies do not
    // pile up textures.
    EXPECT_EQ(image->textureName, name);
    EXPECT_EQ(g_TextureNames.size(), 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
}
