/*
 * Checks a projected texture by sending world points through the planes that Apply computes and
 * looking at where they land in the image. Apply combines the projector's frame, its projection
 * and the viewport measured against the image size, and writes the result to the generation planes
 * or, without them, to the texture matrix. With a renderer present it also fetches a matrix and
 * sets the texture, and the recording renderer lists those calls in order. Further tests cover the
 * cases where the planes must stay as they were, and destruction and copying.
 */
#include "render/OProjTexture.h"

#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {
// s / q and t / q of a world point under the texture's generation planes.
std::pair<float, float> Project(const OProjTexture& t, const OVector3& p)
{
    // The planes lie one after another: plane c takes entries 4c to 4c + 3, so q comes from
    // entries 12 to 15. The point must not give a q of 0, as the result is divided by it.
    const float* planes = t.genPlanes->m;
    float coordinates[4];
    for (int c = 0; c < 4; ++c) {
        coordinates[c] = planes[4 * c] * p.x + planes[4 * c + 1] * p.y + planes[4 * c + 2] * p.z + planes[4 * c + 3];
    }
    return {coordinates[0] / coordinates[3], coordinates[1] / coordinates[3]};
}

bool SameMatrix(const OMatrix4& a, const OMatrix4& b)
{
    // Compares exactly, without a tolerance, because it is used to show that Apply wrote nothing.
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}
}

TEST(OProjTexture, Construction)
{
    OProjTexture t;
    EXPECT_EQ(t.enabled, 1);
    EXPECT_EQ(t.flagsLow, 0x00F00030u);
    EXPECT_EQ(t.flagsHigh, 0x10u);
    EXPECT_EQ(t.unit, 0);
    EXPECT_EQ(t.eyeMatrixFromCamera, 1);
    EXPECT_EQ(t.pbufferId, 0);
    EXPECT_FLOAT_EQ(t.planeWidth, 16.0f);
    EXPECT_FLOAT_EQ(t.planeHeight, 16.0f);
    EXPECT_FLOAT_EQ(t.nearDistance, 60.0f);
    EXPECT_FLOAT_EQ(t.farDistance, 120.0f);
    EXPECT_EQ(t.orthographic, 0);
    ASSERT_TRUE(t.genPlanes);
    ASSERT_TRUE(t.eyeMatrix);
    EXPECT_FALSE(t.textureMatrix);
    EXPECT_FLOAT_EQ(t.genPlanes->m[5], 1.0f);
    t.Create(2, 512, 512, 9, false);
    EXPECT_EQ(t.GetImage()->filterMode, 1);
    EXPECT_EQ(t.GetImage()->pixels, nullptr);
}

TEST(OProjTexture, WithoutImageApplyDoesNothing)
{
    RecordingRenderer r;
    OProjTexture t;
    // A copy of the values; a copied pointer would compare the planes with themselves.
    const OMatrix4 before = *t.genPlanes;
    t.Apply();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(SameMatrix(before, *t.genPlanes));
}

TEST(OProjTexture, PointsOnTheAxisLandInTheImageCentre)
{
    RecordingRenderer r;
    // A marker: finding 42 in eyeMatrix after Apply shows that it was filled from the renderer's
    // view matrix.
    r.matrix[ORenderer::MATRIX_VIEW][0] = 42.0f;
    OProjTexture t;
    t.Create(2, 512, 512, 9, false);
    t.SetViewport(0, 0, 512, 512);
    t.frame.m[12] = 3; // the projector at (3, -2, 10), looking down -z
    t.frame.m[13] = -2;
    t.frame.m[14] = 10;
    t.Apply();
    // From the projector at z = 10 these points are 60, 80, 120 and 10 away. The last is nearer
    // than the near distance of 60 and still lands in the centre, since depth plays no part in s /
    // q and t / q.
    for (float z : {-50.0f, -70.0f, -110.0f, 0.0f}) {
        const auto [s, tq] = Project(t, OVector3(3, -2, z));
        EXPECT_NEAR(s, 0.5f, 1e-5f) << z;
        EXPECT_NEAR(tq, 0.5f, 1e-5f) << z;
    }
    // The view plane's corner at the near distance maps to the image's corner.
    const auto [s, tq] = Project(t, OVector3(3 + 8, -2 + 8, -50));
    // The view plane is 16 wide, so its edge is 8 from the axis. That is 1 in a range of -1 to 1,
    // and 0.5 * 1 + 0.5 = 1.
    EXPECT_NEAR(s, 1.0f, 1e-5f);
    EXPECT_NEAR(tq, 1.0f, 1e-5f);
    EXPECT_EQ(r.calls, std::vector<std::string>({"GetMatrix(3)", "SetTexture"}));
    EXPECT_FLOAT_EQ(t.eyeMatrix->m[0], 42.0f);

    // With the flag off, Apply asks the renderer for matrix 2 instead of 3.
    t.eyeMatrixFromCamera = 0;
    r.calls.clear();
    t.Apply();
    EXPECT_EQ(r.calls, std::vector<std::string>({"GetMatrix(2)", "SetTexture"}));
}

TEST(OProjTexture, TheViewportScalesIntoTheImage)
{
    OProjTexture t; // default viewport 800 × 600
    t.Create(2, 512, 512, 9, false);
    t.Apply();
    const auto [s, tq] = Project(t, OVector3(0, 0, -90));
    // The viewport's centre is 400 across and 300 up, so s is 400 / 512 = 0.78125 and t is 300 /
    // 512 = 0.5859375.
    EXPECT_NEAR(s, 0.5f * 800.0f / 512.0f, 1e-5f);
    EXPECT_NEAR(tq, 0.5f * 600.0f / 512.0f, 1e-5f);
}

TEST(OProjTexture, AZeroViewportIsFilledFromTheImage)
{
    OProjTexture t;
    t.Create(2, 512, 256, 9, false);
    // The offsets start nonzero to show that filling in a zero size also puts the offset on that
    // axis back to 0.
    t.viewportX = 7;
    t.viewportWidth = 0;
    t.viewportY = 9;
    t.viewportHeight = 0;
    t.Apply();
    EXPECT_FLOAT_EQ(t.viewportX, 0.0f);
    EXPECT_FLOAT_EQ(t.viewportWidth, 512.0f);
    EXPECT_FLOAT_EQ(t.viewportY, 0.0f);
    EXPECT_FLOAT_EQ(t.viewportHeight, 256.0f);
    const auto [s, tq] = Project(t, OVector3(0, 0, -90));
    EXPECT_NEAR(s, 0.5f, 1e-5f);
    EXPECT_NEAR(tq, 0.5f, 1e-5f);
}

TEST(OProjTexture, WithoutPlanesTheTextureMatrixTakesTheProjection)
{
    OProjTexture t;
    t.Create(2, 512, 512, 9, false);
    t.genPlanes.Reset(nullptr);
    t.textureMatrix.Reset(new OMatrix4);
    t.SetViewport(0, 0, 512, 512);
    t.Apply();
    const OVector4 p(0, 0, -80, 1);
    const float* m = t.textureMatrix->m;
    // Here a row is spread over entries 0, 4, 8 and 12, unlike the planes, which keep their four
    // numbers side by side.
    const float s = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float q = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    EXPECT_NEAR(s / q, 0.5f, 1e-5f);
}

TEST(OProjTexture, DisabledOrDegenerateProjectorsLeaveThePlanes)
{
    RecordingRenderer r;
    OProjTexture disabled;
    disabled.Create(2, 64, 64, 9, false);
    disabled.enabled = 0;
    const OMatrix4 before = *disabled.genPlanes;
    disabled.Apply();
    // A disabled projector still sets its texture but fetches no matrix.
    EXPECT_EQ(r.calls, std::vector<std::string>({"SetTexture"}));
    EXPECT_TRUE(SameMatrix(before, *disabled.genPlanes));

    r.calls.clear();
    OProjTexture flat;
    flat.Create(2, 64, 64, 9, false);
    // Near and far are both 60, so the depth range is 0. Apply then stops before it calls the
    // renderer at all.
    flat.SetProjection(16, 16, 60, 60, 1);
    flat.Apply();
    EXPECT_TRUE(r.calls.empty());
    // The planes saved from the other object will do, as both start with the same ones.
    EXPECT_TRUE(SameMatrix(before, *flat.genPlanes));
}

TEST(OProjTexture, DestructionDeletesOnlyAnOwnedTarget)
{
    RecordingRenderer r;
    {
        OProjTexture none;
    }
    EXPECT_TRUE(r.calls.empty());
    {
        OProjTexture owner;
        // An id of 0 stands for no target, which is why the block above deletes nothing.
        owner.pbufferId = 3;
    }
    EXPECT_EQ(r.calls, std::vector<std::string>({"DeletePBuffer(3)"}));
}

TEST(OProjTexture, CopiesShareTheImageAndMatrices)
{
    OProjTexture a;
    a.Create(2, 64, 64, 9, false);
    a.pbufferId = 0;
    a.frame.m[12] = 4;
    a.list.push_back(&a);
    OProjTexture b;
    // Assigned to an existing object, so this runs the assignment and not the copy constructor.
    b = a;
    EXPECT_EQ(b.GetImage(), a.GetImage());
    EXPECT_EQ(b.genPlanes.Get(), a.genPlanes.Get());
    EXPECT_FLOAT_EQ(b.frame.m[12], 4.0f);
    EXPECT_EQ(b.list.size(), 1u);
}
