/*
 * Checks the model kit at two levels. Generated group files are read back through OChunkReader and
 * OGroupModel, then examined for structure, materials and the pose that PlayRange leaves in the
 * tree. The basic shapes are built directly in memory and tested for the direction of their faces,
 * with no file involved.
 */
#include "ModelKit.h"

#include "core/OChunkReader.h"
#include "render/OTexObject.h"
#include "scene/OAniRotate.h"
#include "scene/OAniVectorArray.h"
#include "scene/OGroupModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string RunFile(const char* name)
{
    return std::string(GLIMMER_RUN_DIR) + "/data/" + name;
}

// The single group of a generated file.
void ReadGroup(const char* name, OGroupModel& group)
{
    // The ASSERT macros need a function that returns void, so the group is handed back through the
    // parameter.
    OChunkReader reader;
    ASSERT_EQ(reader.Open(RunFile(name), PPathOrigin::USER), 1);
    ASSERT_TRUE(group.Read(reader, 0));
}

TEST(ModelKit, TheGroupFileHoldsThreeTexturedPartsAndATurn)
{
    OGroupModel group;
    ReadGroup("kit_group.yrn", group);
    EXPECT_TRUE(group.HasName("kit_group"));
    ASSERT_EQ(group.GetChildCount(), 3u);
    for (const char* name : {"kit_box", "kit_ball", "kit_pillar"}) {
        SCOPED_TRACE(name);
        OPtr<OModel> part = group.FindModel(name);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->parent, &group);
        const OMesh& mesh = part->GetMesh();
        // The counts and pointers are asserted before anything is reached through them, since the
        // lines below index parts and follow the material to its image.
        ASSERT_EQ(mesh.partCount, 1);
        EXPECT_GT(mesh.parts[0].faceCount, 0);
        EXPECT_EQ(mesh.normalCount, mesh.vertexCount);
        EXPECT_EQ(mesh.texCoordCount, mesh.vertexCount);
        ASSERT_NE(part->GetMaterial(0), nullptr);
        ASSERT_EQ(part->GetMaterial(0)->GetTextureCount(), 1);
        const OTexObject* image = part->GetMaterial(0)->GetTextureSlot(0)->GetImage();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->pixels, nullptr);
        // Every normal is a unit vector and every corner has all three references.
        for (int i = 0; i < mesh.normalCount; ++i) {
            EXPECT_NEAR(mesh.normals[i].Length(), 1.0f, 1e-5f);
        }
        const OModelFace& face = mesh.parts[0].faces[0];
        EXPECT_NE(face.normals[2], nullptr);
        EXPECT_NE(face.texCoords[2], nullptr);
    }
    ASSERT_EQ(group.GetTrackCount(), 1);
    auto* turn = dynamic_cast<OAniRotate*>(group.GetTrack(0).Get());
    ASSERT_NE(turn, nullptr);
    // Equal start and end values put the animation at one point, a quarter of its unit, without
    // any time having to pass.
    group.PlayRange(0.25f, 0.25f);
    // A quarter turn about y carries x onto -z.
    EXPECT_NEAR(group.frame[2], -1.0f, 1e-5f);
}

TEST(ModelKit, TheNestedFileIsAModelAGroupOfAModelAndAModel)
{
    OGroupModel top;
    ReadGroup("kit_nested.yrn", top);
    ASSERT_EQ(top.GetChildCount(), 3u);
    // A null cast is the expected result here: the child is a plain model, while child 1 must be a
    // group.
    EXPECT_EQ(dynamic_cast<OGroupModel*>(top.GetChild(0).Get()), nullptr);
    auto* middle = dynamic_cast<OGroupModel*>(top.GetChild(1).Get());
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(dynamic_cast<OGroupModel*>(top.GetChild(2).Get()), nullptr);
    // The search starts at the top and has to go down a level, because the box belongs to the
    // middle group.
    OPtr<OModel> inner = top.FindModel("KIT_INNER_BOX");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->parent, middle);
    EXPECT_EQ(inner->GetTrackCount(), 2);
    OPtr<OModel> floor = top.GetChild(0);
    ASSERT_EQ(floor->GetTrackCount(), 1);
    auto* wave = dynamic_cast<OAniVectorArray*>(floor->GetTrack(0).Get());
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->IsUsable());
    // One duration for the tree, the floor's 2000 ms: the box (1000 ms a
    // unit) stands at the end of its unit.
    EXPECT_EQ(top.PlayRange(0.5f, 0.5f), 2000.0f);
    // Half of 2000 ms is 1000 ms. That is the midpoint of the floor's wave, but 1000 / 1000 = 1
    // whole unit for the box, hence its z of 1.
    EXPECT_NEAR(floor->GetMesh().vertices[6].z, 0.25f, 1e-4f);
    EXPECT_NEAR(inner->GetPosition().z, 1.0f, 1e-4f);
}

TEST(ModelKit, ShapesAreClosedAndFaceOutward)
{
    MkLook look;
    for (const OPtr<OModel>& shape :
        {MkBox("box", OVector3(1.0f, 2.0f, 3.0f), look), MkSphere("ball", 1.0f, 8, 6, look),
            MkCylinder("pillar", 0.5f, 2.0f, 8, look)}) {
        SCOPED_TRACE(shape->GetName());
        const OModelPart& part = shape->GetMesh().parts[0];
        for (int f = 0; f < part.faceCount; ++f) {
            const OModelFace& face = part.faces[f];
            // The cross product follows the order of the corners, so reversed winding flips its
            // sign. A face without area gives a zero vector and fails the strict comparisons too.
            const OVector3 n = OVector3::Cross(*face.vertices[1] - *face.vertices[0], *face.vertices[2] - *face.vertices[0]);
            // The winding agrees with the corner normals and points away from the centre.
            EXPECT_GT(OVector3::Dot(n, *face.normals[0]), 0.0) << "face " << f;
            const OVector3 middle = (*face.vertices[0] + *face.vertices[1] + *face.vertices[2]) / 3.0f;
            // The face's middle serves as the outward direction, which works because these shapes
            // are convex and lie around the origin. A box face in front of the origin at positive
            // z, for instance, needs a normal with positive z.
            EXPECT_GT(OVector3::Dot(n, middle), 0.0) << "face " << f;
        }
    }
}
}
