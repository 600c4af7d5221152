/*
 * Builds grids through BuildGridMesh and inspects the mesh reached through the model: exact counts
 * and coordinates, triangle winding and covered area, and the result for a grid without cells.
 * Coordinates are compared exactly, since the chosen sizes and repeats give values that floats
 * hold without rounding.
 */
#include "scene/BuildGridMesh.h"

#include "LogCapture.h"
#include "render/OBlend.h"
#include "scene/OModel.h"

#include <gtest/gtest.h>

namespace {
TEST(BuildGridMesh, CountsExtentsNormalsAndCoordinates)
{
    OModel model;
    // Present before the build so that the empty state list checked below shows that building
    // drops earlier states.
    model.AddState(OPtr<O3DState>(new OBlend));
    BuildGridMesh(model, 4.0f, 2.0f, 4, 2, 3.0f, 1.0f);
    const OMesh& mesh = model.GetMesh();
    // Cells share their corners: (4 + 1) * (2 + 1) = 15 vertices, while 4 * 2 cells of two
    // triangles give 16 faces.
    ASSERT_EQ(mesh.vertexCount, 15);
    EXPECT_EQ(mesh.normalCount, 15);
    EXPECT_EQ(mesh.texCoordCount, 15);
    ASSERT_EQ(mesh.partCount, 1);
    EXPECT_EQ(mesh.parts[0].faceCount, 16);
    EXPECT_NE(model.GetMaterial(0), nullptr);
    EXPECT_TRUE(model.GetStates().empty());

    OVector3 min;
    OVector3 max;
    model.GetBoundingBox(min, max);
    EXPECT_EQ(min, OVector3(-2.0f, -1.0f, 0.0f));
    EXPECT_EQ(max, OVector3(2.0f, 1.0f, 0.0f));
    // The first row lies at +depth/2, the last at -depth/2.
    EXPECT_EQ(mesh.vertices[0], OVector3(-2.0f, 1.0f, 0.0f));
    EXPECT_EQ(mesh.vertices[14], OVector3(2.0f, -1.0f, 0.0f));
    // With five vertices per row, index 6 is row 1, column 1: x = -2 + 1 and y = 1 - 1.
    EXPECT_EQ(mesh.vertices[6], OVector3(-1.0f, 0.0f, 0.0f));
    for (int i = 0; i < mesh.normalCount; ++i) {
        EXPECT_EQ(mesh.normals[i], OVector3(0.0f, 0.0f, 1.0f));
    }
    EXPECT_EQ(mesh.texCoords[0], OVector2(0.0f, 1.0f));
    EXPECT_EQ(mesh.texCoords[14], OVector2(3.0f, 0.0f));
    EXPECT_EQ(mesh.texCoords[6], OVector2(0.75f, 0.5f));
}

TEST(BuildGridMesh, EveryTriangleFacesUpAndTheCellsAreCovered)
{
    OModel model;
    BuildGridMesh(model, 3.0f, 3.0f, 3, 3, 1.0f, 1.0f);
    const OMesh& mesh = model.GetMesh();
    const OModelPart& part = mesh.parts[0];
    double area = 0.0;
    for (int f = 0; f < part.faceCount; ++f) {
        const OModelFace& face = part.faces[f];
        for (int c = 0; c < 3; ++c) {
            ASSERT_NE(face.vertices[c], nullptr);
            EXPECT_EQ(face.normals[c] - mesh.normals.get(), face.vertices[c] - mesh.vertices.get());
            EXPECT_EQ(face.texCoords[c] - mesh.texCoords.get(), face.vertices[c] - mesh.vertices.get());
        }
        // The z of this product is twice the triangle's area, and turns negative if the corners
        // run clockwise seen from +z.
        const OVector3 n = OVector3::Cross(*face.vertices[1] - *face.vertices[0], *face.vertices[2] - *face.vertices[0]);
        EXPECT_GT(n.z, 0.0f) << "face " << f;
        area += n.z / 2.0;
    }
    EXPECT_NEAR(area, 9.0, 1e-5);
}

TEST(BuildGridMesh, NoCellsLeaveAnEmptyMesh)
{
    LogCapture log;
    OModel model;
    BuildGridMesh(model, 1.0f, 1.0f, 2, 2, 1.0f, 1.0f);
    // Run on the model that already holds a 2 x 2 grid, so the zero counts show that a refused
    // grid also removes the old mesh.
    BuildGridMesh(model, 1.0f, 1.0f, 0, 2, 1.0f, 1.0f);
    EXPECT_EQ(model.GetMesh().vertexCount, 0);
    EXPECT_EQ(model.GetMesh().partCount, 0);
    EXPECT_TRUE(log.Contains("BuildGridMesh: bad grid of 0 x 2 cells"));
}
}
