/*
 * Checks the camera's arithmetic against numbers worked out by hand: how view plane, field of view
 * and aspect follow from each other, which ray a window pixel gives, and where a world point lands
 * in the window. Most tests start from a fresh camera, which has an 800 by 600 viewport and looks
 * down -z, change it and read back its fields, frame columns or window matrix. The others look at
 * the global cameras or at the calls that a recording renderer receives.
 */
#include "render/OCamera.h"

#include "RecordingRenderer.h"
#include "render/OVideoBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
constexpr float PI = 3.1415927f;

// The window position (x, y, depth) of a world point.
OVector3 ToWindow(const OMatrix4& w, const OVector3& p)
{
    // The matrix is column-major: m[12] to m[14] hold the translation, and the point's fourth
    // component counts as 1.
    const float x = w.m[0] * p.x + w.m[4] * p.y + w.m[8] * p.z + w.m[12];
    const float y = w.m[1] * p.x + w.m[5] * p.y + w.m[9] * p.z + w.m[13];
    const float z = w.m[2] * p.x + w.m[6] * p.y + w.m[10] * p.z + w.m[14];
    const float q = w.m[3] * p.x + w.m[7] * p.y + w.m[11] * p.z + w.m[15];
    // An all-zero matrix would give 0 / 0 here, so the degenerate camera's matrix has to be
    // checked element by element.
    return OVector3(x / q, y / q, z / q);
}

OVector3 Axis(const OCamera& c, int i)
{
    // Column i of the frame is the camera's x, y or z axis in world space; the view direction is
    // minus column 2.
    return OVector3(c.frame.m[4 * i], c.frame.m[4 * i + 1], c.frame.m[4 * i + 2]);
}

void ExpectNear(const OVector3& a, const OVector3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
}

TEST(OCamera, ProjectionTable)
{
    {
        OCamera c; // orthographic with a fixed view plane
        c.SetProjection(1024, 768, 0.5f, 1000, 0);
        EXPECT_EQ(c.orthographic, 1);
        EXPECT_EQ(c.aspectFromViewport, 0);
        EXPECT_FLOAT_EQ(c.aspect, 1024.0f / 768.0f);
        // The angle follows from the plane: 768 / (2 * 0.5) = 768, whose arc tangent doubled is
        // about 179.85 degrees.
        EXPECT_FLOAT_EQ(c.fov, std::atan(768.0f / 1.0f) * 360.0f / PI);
        // This viewport's aspect is 3.2, yet the plane must stay as it is because its height was
        // given.
        c.SetViewport(0, 0, 640, 200);
        EXPECT_FLOAT_EQ(c.planeWidth, 1024.0f);
        EXPECT_FLOAT_EQ(c.planeHeight, 768.0f);
        unsigned char perspective = 9;
        float pw, ph, n, f;
        c.GetProjection(pw, ph, n, f, perspective);
        EXPECT_EQ(perspective, 0);
        EXPECT_FLOAT_EQ(n, 0.5f);
    }
    {
        OCamera c; // height follows the viewport's aspect
        c.SetProjection(4, 0, 1, 100, 1);
        EXPECT_EQ(c.aspectFromViewport, 1);
        EXPECT_FLOAT_EQ(c.planeHeight, 4.0f / (800.0f / 600.0f));
        // The height is 3 and the near distance 1, so the angle is 2 * atan(1.5), about 112.6
        // degrees.
        EXPECT_FLOAT_EQ(c.fov, std::atan(c.planeHeight / 2.0f) * 360.0f / PI);
        c.SetViewport(0, 0, 400, 400);
        EXPECT_FLOAT_EQ(c.planeHeight, 4.0f);
        c.SetFov(90); // the plane follows the fov again
        EXPECT_EQ(c.fovDriven, 1);
        // 2 * near * tan(45 degrees) = 2, and the square viewport makes the width equal to it.
        EXPECT_NEAR(c.planeHeight, 2.0f, 1e-5f);
        EXPECT_NEAR(c.planeWidth, 2.0f, 1e-5f);
    }
}

TEST(OCamera, AZeroHeightViewportKeepsTheAspect)
{
    OCamera c;
    // Taking 0 / 0 as the aspect would spread NaN to the plane. The old 4 / 3 stays and still
    // gives a height of 4 / (4 / 3) = 3 below.
    c.SetViewport(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(c.aspect, 800.0f / 600.0f);
    EXPECT_FALSE(std::isnan(c.planeWidth));
    c.SetProjection(4, 0, 1, 100, 1);
    EXPECT_FLOAT_EQ(c.planeHeight, 3.0f);
}

TEST(OCamera, ViewportIsReadBackExactly)
{
    OCamera c;
    c.SetViewport(3, 4, 1023, 767);
    int x, y, w, h;
    c.GetViewport(x, y, w, h);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_EQ(w, 1023);
    EXPECT_EQ(h, 767);
}

TEST(OCamera, PickRay)
{
    OCamera c;
    ExpectNear(c.GetPickRay(400, 300), OVector3(0, 0, -1));
    // Window y grows downward: above the centre is +y.
    const OVector3 up = c.GetPickRay(400, 0);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    // The top edge is half the field of view away from the axis.
    EXPECT_NEAR(std::atan2(up.y, -up.z), 30.0f * PI / 180.0f, 1e-5f);
    // Pixels count from the window's origin, not the viewport's: the centre is (100 + 200 / 2, 50
    // + 100 / 2) = (200, 100).
    c.SetViewport(100, 50, 200, 100);
    ExpectNear(c.GetPickRay(200, 100), OVector3(0, 0, -1));
}

// A minimised window: no NaN, the centre ray of the turned camera.
TEST(OCamera, PickRayOnAnEmptyViewportIsTheCentreRay)
{
    const int sizes[][2] = {{0, 0}, {0, 600}, {800, 0}};
    for (const auto& size : sizes) {
        OCamera c;
        c.Rotate(PI / 2, 0, 1, 0); // z turns onto +x
        c.SetViewport(0, 0, size[0], size[1]);
        ExpectNear(c.GetPickRay(10, 20), OVector3(-1, 0, 0));
    }
}

TEST(OCamera, WindowMatrixMapsTheAxisToTheCentre)
{
    for (unsigned char perspective : {1, 0}) {
        OCamera c;
        c.SetProjection(perspective ? 2.0f : 20.0f, 0, 2, 50, perspective);
        c.SetViewport(10, 20, 640, 480);
        c.frame.m[12] = 5; // the camera at (5, 1, 3) looking down -z
        c.frame.m[13] = 1;
        c.frame.m[14] = 3;
        const OMatrix4& w = c.ComputeWindowMatrix();
        // Seen from z = 3, the near distance 2 lies at z = 1 and the far distance 50 at z = -47;
        // they must map to depth 0 and 1. The viewport's centre is (10 + 320, 20 + 240) = (330,
        // 260).
        const OVector3 atNear = ToWindow(w, OVector3(5, 1, 1));
        const OVector3 atFar = ToWindow(w, OVector3(5, 1, -47));
        ExpectNear(atNear, OVector3(330, 260, 0), 1e-3f);
        ExpectNear(atFar, OVector3(330, 260, 1), 1e-3f);
        EXPECT_EQ(&w, &c.windowMatrix);
    }
}

TEST(OCamera, DegenerateCameraGivesAZeroWindowMatrix)
{
    OCamera c;
    // Near equals far, so the depth range that a projection divides by is zero.
    c.SetProjection(2, 2, 5, 5, 1);
    const OMatrix4& w = c.ComputeWindowMatrix();
    for (float v : w.m) {
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(OCamera, LookAt)
{
    OCamera c;
    c.frame.m[14] = 10;
    c.LookAt(0, 0, 0); // straight down along world z
    ExpectNear(Axis(c, 0), OVector3(1, 0, 0));
    ExpectNear(Axis(c, 1), OVector3(0, 1, 0));
    ExpectNear(Axis(c, 2), OVector3(0, 0, 1));

    OCamera d;
    d.LookAt(0, 5, 0); // level: up stays world z, the camera looks down -z onto the target
    ExpectNear(Axis(d, 2), OVector3(0, -1, 0));
    ExpectNear(Axis(d, 1), OVector3(0, 0, 1));
    ExpectNear(Axis(d, 0), OVector3(1, 0, 0));
    const OMatrix4 before = d.frame;
    d.LookAt(0, 0, 0); // the own position: nothing
    EXPECT_TRUE(std::equal(std::begin(before.m), std::end(before.m), std::begin(d.frame.m)));
}

TEST(OCamera, LookAtWithUpParallelToTheViewKeepsXPerpendicularToTheOldY)
{
    OCamera c;
    // Up and view lie on one line, so their cross product is zero and gives no x axis; the old y
    // axis has to supply it.
    c.LookAt(OVector3(0, 0, -5), OVector3(0, 0, 1));
    const OVector3 x = Axis(c, 0);
    EXPECT_NEAR(OVector3::Dot(x, OVector3(0, 1, 0)), 0.0, 1e-6);
    EXPECT_NEAR(x.Length(), 1.0f, 1e-6f);
    ExpectNear(Axis(c, 2), OVector3(0, 0, 1));
    ExpectNear(Axis(c, 1), OVector3::Cross(Axis(c, 2), x));
}

TEST(OCamera, ApplyAndCopy)
{
    OCamera c;
    c.Apply();
    RecordingRenderer r;
    c.SetClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    c.frame.m[12] = 7;
    c.Enable();
    // Neither the colour setter nor the write to the frame may add a call of its own.
    EXPECT_EQ(r.calls, std::vector<std::string>({"SetCamera"}));
    OCamera copy;
    copy = c;
    EXPECT_EQ(copy.enabled, 1);
    EXPECT_FLOAT_EQ(copy.frame.m[12], 7.0f);
    EXPECT_FLOAT_EQ(copy.GetClearColor().z, 0.3f);
}

TEST(OCamera, TheScreenCameraSeesTheWholeScreenSpace)
{
    OCamera c = MakeScreenCamera();
    EXPECT_EQ(c.orthographic, 1);
    EXPECT_EQ(c.GetClearFlags(), 0);
    const OMatrix4& w = c.ComputeWindowMatrix();
    // From z = 100 with near 0.5 and far 1000, the plane z = 0 has the depth (100 - 0.5) / (1000 -
    // 0.5).
    ExpectNear(ToWindow(w, OVector3(0, 0, 0)), OVector3(0, 0, 99.5f / 999.5f), 1e-3f);
    ExpectNear(ToWindow(w, OVector3(1024, 768, 0)), OVector3(1024, 768, 99.5f / 999.5f), 1e-3f);
}

TEST(OCamera, StaticCameras)
{
    EXPECT_EQ(g_UICamera.GetClearFlags(), 14);
    EXPECT_EQ(g_UICamera.orthographic, 0);
    int x, y, w, h;
    g_ScreenCamera.GetViewport(x, y, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(g_ScreenCamera.orthographic, 1);
    EXPECT_FLOAT_EQ(g_ScreenCamera.nearDistance, 0.5f);
    EXPECT_FLOAT_EQ(g_ScreenCamera.GetPosition().x, 512.0f);
    EXPECT_FLOAT_EQ(g_ScreenCamera.GetPosition().y, 384.0f);
    EXPECT_FLOAT_EQ(g_ScreenCamera.GetPosition().z, 100.0f);
    EXPECT_EQ(g_FrameBufferFormat.acceleration, 2);
}

TEST(OCamera, DrawFramesTheFrustumInRendererCalls)
{
    OCamera c;
    c.Draw(); // without a renderer: nothing, not even a GL call
    RecordingRenderer r;
    std::vector<void*> handed;
    r.onSet = [&](const std::string& name, void* s) {
        if (name == "SetTexture" || name == "SetMaterial") {
            handed.push_back(s);
        }
    };
    c.Draw();
    EXPECT_EQ(r.calls, std::vector<std::string>({"PushState(true)", "SetTexture", "SetMaterial", "ApplyStates",
                           "PushState(false)"}));
    // Both are set to null so that the frustum does not take on a texture or material left from
    // earlier drawing.
    EXPECT_EQ(handed, std::vector<void*>({nullptr, nullptr}));
}
