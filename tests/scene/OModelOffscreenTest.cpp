/*
 * Draws models into a 96 x 96 offscreen window and judges them by the pixels read back. The
 * fixture opens window, renderer, camera and light before each test; a test then builds a model,
 * calls Frame to draw it and Read to fetch the picture, and looks up points with At. The view is 2
 * units wide and high with the origin in the middle, so one unit is 48 pixels and a point (x, y)
 * lands at pixel (48 + 48x, 48 + 48y), counted from the lower left.
 */
#include "scene/OModel.h"

#include "LogCapture.h"
#include "ModelFixture.h"
#include "OffscreenWindow.h"
#include "render/OCamera.h"
#include "render/OGLRenderer.h"
#include "render/OLight.h"
#include "render/OTexture.h"
#include "scene/BuildGridMesh.h"
#include "scene/OGroupModel.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {
using Picture = std::vector<unsigned char>;

// Models drawn lit and textured on a real offscreen Mesa context.
class ModelOffscreen : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the window, renderer, camera and light and
    // destroyed after them.
    DriverAllocations driver;
    void SetUp() override
    {
        window = OpenOffscreenWindow(request, SIZE, SIZE);
        if (window == nullptr) {
            // Skipping in SetUp keeps the test body from running. TearDown still runs, with both
            // pointers null, which reset accepts.
            GTEST_SKIP() << "no offscreen OpenGL context";
        }
        renderer = std::make_unique<OGLRenderer>();
        ASSERT_TRUE(renderer->Open(window.get(), &request));
        camera.enabled = 1;
        camera.frame.SetIdentity();
        camera.SetPosition(OVector3(0.0f, 0.0f, 5.0f));
        camera.SetViewport(0, 0, SIZE, SIZE);
        camera.SetProjection(2.0f, 2.0f, 0.5f, 10.0f, false);
        camera.SetClearFlags(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
        // A blue of 0.25 * 255 = 63.75 reads back as 64, so (0, 0, 64) marks a pixel where nothing
        // was drawn.
        camera.SetClearColor(0.0f, 0.0f, 0.25f, 1.0f);
        // From the upper left, in front.
        light.enabled = 1;
        light.frame.SetIdentity();
        OVector3 direction(0.5f, -0.6f, -1.0f);
        light.SetAxis(2, direction.Normalize());
        light.SetAmbient(0.2f, 0.2f, 0.2f, 1.0f);
    }
    void TearDown() override
    {
        // The renderer was opened on the window, so it has to go while the window still exists.
        renderer.reset();
        window.reset();
    }

    // An 8 x 8 checker of orange and white, nearest filtered.
    static OPtr<OTexture> Checker()
    {
        OPtr<OTexture> texture(new OTexture(3, 1));
        texture->Create(2, 8, 8, 9, true);
        OTexObject& image = *texture->GetImage();
        image.filterMode = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Rows are pitch bytes apart, which may be more than the 24 bytes of eight texels.
                // The first byte is 255 in both colours, so the checker shows in the other two.
                unsigned char* texel = image.pixels.get() + y * image.pitch + 3 * x;
                const bool light = (x + y) % 2 == 0;
                texel[0] = 255;
                texel[1] = light ? 255 : 128;
                texel[2] = light ? 255 : 0;
            }
        }
        return texture;
    }

    // Sets camera and light before drawing. There is no clear call here: the clear flags belong to
    // the camera, so each frame starts from the clear colour.
    void Frame(OModel& model)
    {
        renderer->SetCamera(&camera);
        renderer->SetLight(&light);
        model.Draw();
        glFinish();
    }

    static Picture Read()
    {
        Picture pixels(SIZE * SIZE * 3);
        // Packs rows without padding to match the buffer size. At 96 pixels a row is 288 bytes and
        // needs none anyway, but at 97 it would be 291, padded to 292 by the default alignment of
        // 4.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, SIZE, SIZE, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // Written when GLIMMER_MODEL_SHOTS names a folder, to look at.
    static void Save(const Picture& pixels, const std::string& name)
    {
        const char* folder = std::getenv("GLIMMER_MODEL_SHOTS");
        if (folder == nullptr) {
            return;
        }
        FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "P6\n%d %d\n255\n", SIZE, SIZE);
        // OpenGL gives the bottom row first while a PPM starts with the top one, so the rows are
        // written backwards.
        for (int row = SIZE - 1; row >= 0; --row) {
            std::fwrite(pixels.data() + row * SIZE * 3, 1, SIZE * 3, file);
        }
        std::fclose(file);
    }

    // y counts upwards from the bottom row, so a larger y is higher in the picture.
    static std::array<int, 3> At(const Picture& pixels, int x, int y)
    {
        const unsigned char* p = pixels.data() + (y * SIZE + x) * 3;
        return {p[0], p[1], p[2]};
    }

    static constexpr int SIZE = 96;
    LogCapture log;
    OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window;
    std::unique_ptr<OGLRenderer> renderer;
    OCamera camera;
    OLight light{0};
};

TEST_F(ModelOffscreen, AllThreePathsGiveTheSamePixels)
{
    const auto makeSphere = [](OModel& model) {
        BuildSphereMesh(model, 0.8f, 16, 10);
        ASSERT_EQ(model.GetMaterial(0)->AddTexture(Checker()), 0);
        model.GetMaterial(0)->GetDiffuse().Set(1.0f, 1.0f, 1.0f, 1.0f);
        model.RotateX(0.4f);
        model.RotateY(0.3f);
    };
    OModel immediate;
    makeSphere(immediate);
    Frame(immediate);
    const Picture first = Read();
    Save(first, "sphere_immediate");

    immediate.CompileDisplayLists();
    // Without a list or, further down, without indices, the pictures could match although the path
    // under test was never taken.
    ASSERT_NE(immediate.GetMesh().parts[0].displayList, 0u);
    Frame(immediate);
    const Picture listed = Read();

    // A second model built the same way, because BuildVertexArrays replaces the faces that the
    // first one is drawn from.
    OModel arrays;
    makeSphere(arrays);
    arrays.BuildVertexArrays();
    ASSERT_GT(arrays.GetMesh().parts[0].indexCount, 0);
    Frame(arrays);
    const Picture drawn = Read();
    Save(drawn, "sphere_arrays");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    EXPECT_TRUE(first == listed) << "display list";
    EXPECT_TRUE(first == drawn) << "vertex arrays";
    // Something was drawn: the centre is lit texture, the corner the clear colour.
    const auto centre = At(first, SIZE / 2, SIZE / 2);
    EXPECT_GT(centre[0], 100);
    // The sphere reaches 0.8 * 48 = 38 pixels from the centre, so pixel (1, 1) lies well outside
    // it.
    EXPECT_EQ(At(first, 1, 1), (std::array<int, 3>{0, 0, 64}));
    // Lit from the upper left: that side is brighter than the lower right.
    const auto upperLeft = At(first, SIZE / 2 - 20, SIZE / 2 + 20);
    const auto lowerRight = At(first, SIZE / 2 + 20, SIZE / 2 - 20);
    EXPECT_GT(upperLeft[0] + upperLeft[1] + upperLeft[2], lowerRight[0] + lowerRight[1] + lowerRight[2]);
}

TEST_F(ModelOffscreen, AGridFloorCoversItsRectangle)
{
    OModel floor;
    BuildGridMesh(floor, 1.5f, 1.0f, 6, 4, 3.0f, 2.0f);
    ASSERT_EQ(floor.GetMaterial(0)->AddTexture(Checker()), 0);
    floor.GetMaterial(0)->GetDiffuse().Set(1.0f, 1.0f, 1.0f, 1.0f);
    // Light straight down the view.
    light.SetAxis(2, OVector3(0.0f, 0.0f, -1.0f));
    Frame(floor);
    const Picture pixels = Read();
    Save(pixels, "grid_floor");
    // 1.5 x 1.0 of the 2 x 2 view: x from 12 to 84, y from 24 to 72.
    const std::array<int, 3> clear = {0, 0, 64};
    // The points lie two pixels inside or outside the edges, which leaves room for rounding at the
    // border.
    EXPECT_NE(At(pixels, 14, 26), clear);
    EXPECT_NE(At(pixels, 82, 70), clear);
    EXPECT_EQ(At(pixels, 10, 48), clear);
    EXPECT_EQ(At(pixels, 48, 22), clear);
    EXPECT_EQ(At(pixels, 48, 74), clear);
    // Three checkers across (repeat 3 of an 8-texel checker): a texel is 3 pixels.
    int changes = 0;
    for (int x = 13; x < 84; ++x) {
        changes += At(pixels, x, 48) != At(pixels, x - 1, 48) ? 1 : 0;
    }
    // 72 pixels at 3 per texel are 24 texels, with 23 borders between them. The repeats add no
    // exception: a row has an even 8 texels, so the last one differs from the first of the next
    // repeat.
    EXPECT_EQ(changes, 23);
}

TEST_F(ModelOffscreen, GroupChildrenDrawInTheGroupsSpace)
{
    OGroupModel group;
    const auto ball = [](float x, float r, float g, float b) {
        OPtr<OModel> model(new OModel);
        BuildSphereMesh(*model, 0.25f, 12, 8);
        model->GetMaterial(0)->GetDiffuse().Set(r, g, b, 1.0f);
        model->GetMaterial(0)->GetAmbient().Set(r, g, b, 1.0f);
        model->SetPosition(OVector3(x, 0.0f, 0.0f));
        return model;
    };
    group.AddChild(ball(-0.5f, 1.0f, 0.0f, 0.0f));
    group.AddChild(ball(0.5f, 0.0f, 1.0f, 0.0f));
    // The group moves both up and shrinks them to half.
    group.SetScale(0.5f);
    group.SetPosition(OVector3(0.0f, 0.5f, 0.0f));
    Frame(group);
    const Picture pixels = Read();
    Save(pixels, "group");
    // Centres at x = 0.5 * -0.5 and 0.5 * 0.5, y = 0.5 in the 2 x 2 view.
    const auto left = At(pixels, 36, 72);
    const auto right = At(pixels, 60, 72);
    EXPECT_GT(left[0], 100);
    EXPECT_LT(left[1], 40);
    EXPECT_GT(right[1], 100);
    EXPECT_LT(right[0], 40);
    // Each ball is 6 pixels in radius: the left one ends near x = 42 and the right one begins near
    // 54.
    EXPECT_EQ(At(pixels, 48, 72), (std::array<int, 3>{0, 0, 64})) << "the balls of radius 0.125 leave a gap";
    // The left ball would be here if the group's own position were not applied to its children.
    EXPECT_EQ(At(pixels, 36, 48), (std::array<int, 3>{0, 0, 64}));
}
}
