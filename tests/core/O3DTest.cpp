/*
 * Tests the O3D node, whose frame is three axes that carry the scale in their lengths, plus a
 * position. Moves, turns and scales are applied to fresh nodes and the resulting axes compared
 * with frames worked out by hand or copied beforehand. The later tests write nodes to a chunk file
 * and read them back, with a subclass that shares its chunk with the base part, and call the
 * drawing functions while no renderer is set.
 */
#include "core/O3D.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/ONodeRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
constexpr float PI = 3.14159265358979f;

// The tolerance is absolute and per component. It absorbs the rounding of a float quarter turn,
// whose cosine comes out near 1e-7 instead of 0.
void ExpectNear(const OVector3& actual, const OVector3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The member order matters, as the tables fill it by position: x, y and z axis, then the position.
// An axis of {0, 3, 0} means direction y at scale 3.
struct Frame {
    OVector3 x, y, z, position;
};

void ExpectFrame(const O3D& node, const Frame& f, const char* name)
{
    ExpectNear(node.GetAxis(0), f.x, name);
    ExpectNear(node.GetAxis(1), f.y, name);
    ExpectNear(node.GetAxis(2), f.z, name);
    ExpectNear(node.GetPosition(), f.position, name);
}

TEST(O3D, TransformTable)
{
    // The act runs on a new node, which starts with unit axes at the origin, so each expected
    // frame is the whole effect of the calls in its row.
    struct Case {
        const char* name;
        std::function<void(O3D&)> act;
        Frame expected;
    };
    const OVector3 o(0, 0, 0);
    // Some rows pin down differences that are easy to miss. Scale sets lengths and doesn't
    // multiply: 5 and then 2 gives 2, not 10. RotateY sends the x axis to (0, 0, -1), but
    // RotateWorldY by the same angle sends it to (0, 0, 1), the opposite sense, and moves the
    // position along. TurnTo keeps the lengths, so z becomes (2, 0, 0) at scale 2, while LookAt
    // after a scale of 3 leaves unit axes.
    const Case cases[] = {
        {"translate twice", [](O3D& n) { n.Translate(1, 2, 3); n.Translate(1, 2, 3); },
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 4, 6}}},
        {"scale sets lengths", [](O3D& n) { n.Scale(5, 5, 5); n.Scale(2, 3, 4); },
         {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}, o}},
        {"rotate about z", [](O3D& n) { n.Rotate(PI / 2, 0, 0, 1); }, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, o}},
        {"rotate about a zero axis", [](O3D& n) { n.Translate(1, 0, 0); n.Rotate(1.0f, 0, 0, 0); },
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
        {"rotate about an unnormalised x keeps the position",
         [](O3D& n) { n.Translate(0, 0, 7); n.Rotate(PI / 2, 3, 0, 0); },
         {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, 7}}},
        {"own x", [](O3D& n) { n.RotateX(PI / 2); }, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, o}},
        {"own y", [](O3D& n) { n.RotateY(PI / 2); }, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, o}},
        {"own z", [](O3D& n) { n.RotateZ(PI / 2); }, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, o}},
        {"world y turns the position too", [](O3D& n) { n.Translate(1, 0, 0); n.RotateWorldY(PI / 2); },
         {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {"world z", [](O3D& n) { n.Translate(1, 0, 0); n.RotateWorldZ(PI / 2); },
         {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {"euler keeps the position", [](O3D& n) { n.Translate(1, 2, 3); n.RotateEuler({PI / 2, 0, 0}); },
         {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 2, 3}}},
        {"turn z onto the direction of a point",
         [](O3D& n) { n.Scale(2, 2, 2); n.TurnTo({5, 0, 0}, {0, 0, 1}); },
         {{0, 0, -2}, {0, 2, 0}, {2, 0, 0}, o}},
        {"turn to the own position does nothing", [](O3D& n) { n.TurnTo({0, 0, 0}, {1, 0, 0}); },
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, o}},
        {"turn with a zero direction does nothing", [](O3D& n) { n.TurnTo({1, 1, 0}, {0, 0, 0}); },
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, o}},
        {"look at a point with world z up", [](O3D& n) { n.Scale(3, 3, 3); n.LookAt(0, 5, 0); },
         {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, o}},
        {"look straight up negates y", [](O3D& n) { n.LookAt(0, 0, 4); },
         {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, o}},
        {"look straight down negates y", [](O3D& n) { n.LookAt(0, 0, -4); },
         {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}, o}},
        {"look at the own position does nothing", [](O3D& n) { n.LookAt(0, 0, 0); },
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, o}},
        {"look at a target with up", [](O3D& n) { n.LookAt(OVector3(0, 0, -2), OVector3(0, 1, 0)); },
         {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, o}},
        {"up along the view falls back to the y axis",
         [](O3D& n) { n.LookAt(OVector3(3, 0, 0), OVector3(2, 0, 0)); },
         {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, o}},
        {"a zero up does nothing", [](O3D& n) { n.LookAt(OVector3(3, 0, 0), OVector3(0, 0, 0)); },
         {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, o}},
        {"scaled to zero grows back along the axes it had",
         [](O3D& n) { n.RotateZ(PI / 2); n.SetScale(0); n.SetScale3(1, 2, 3); },
         {{0, 1, 0}, {-2, 0, 0}, {0, 0, 3}, o}},
        {"a turn while at zero counts when it grows",
         [](O3D& n) { n.SetScale(0); n.RotateX(PI / 2); n.SetScale(2); },
         {{2, 0, 0}, {0, 0, 2}, {0, -2, 0}, o}},
    };
    for (const Case& c : cases) {
        O3D node;
        c.act(node);
        ExpectFrame(node, c.expected, c.name);
        // Zero axes, zero directions and zero scales invite a division by zero, so NaN is looked
        // for explicitly under the case's name.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(std::isnan(node.GetAxis(i).x)) << c.name;
        }
    }
}

// One axis or all of them at 0 on a turned node: growing again gives back
// the frame exactly, whichever way the node was turned.
TEST(O3D, ScalingToZeroAndBackKeepsTheFrame)
{
    struct Case {
        const char* name;
        std::function<void(O3D&)> turn;
    };
    const Case turns[] = {
        {"own axes", [](O3D& n) { n.RotateX(0.7f); n.RotateY(-0.4f); n.RotateZ(1.9f); }},
        {"about an axis", [](O3D& n) { n.Rotate(2.2f, 1, 2, -1); }},
        {"world and euler", [](O3D& n) { n.RotateWorldY(0.3f); n.RotateWorldZ(-2.5f); n.RotateEuler({0.2f, 0.9f, -0.6f}); }},
        {"look at", [](O3D& n) { n.LookAt(OVector3(2, -3, 1), OVector3(0, 0, 1)); }},
    };
    // Factors for the scale of 1.5 used below: 0 collapses an axis and 1 keeps it. {1, 0, 1} thus
    // calls Scale(1.5, 0, 1.5), which leaves the y axis without a length to recover its direction
    // from.
    const OVector3 shrinks[] = {{1, 0, 1}, {0, 1, 1}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : turns) {
        for (const OVector3& shrink : shrinks) {
            O3D node;
            c.turn(node);
            node.SetScale(1.5f);
            // A copy taken at full size, since the expected axes have no simple closed values at
            // these angles.
            const O3D before = node;
            node.Scale(shrink.x * 1.5f, shrink.y * 1.5f, shrink.z * 1.5f);
            // Sets all three lengths to 1.5 again, so a collapsed axis must return along the
            // direction it had before.
            node.SetScale(1.5f);
            for (int i = 0; i < 3; ++i) {
                ExpectNear(node.GetAxis(i), before.GetAxis(i), c.name);
            }
        }
    }
}

// One node is used throughout, so each call starts from the frame the previous one left, and the
// lengths 2, 3 and 4 have to survive all four.
TEST(O3D, FaceCameraKeepsAxisLengths)
{
    O3D camera;
    camera.Translate(0, 0, 10);
    O3D node;
    node.Scale(2, 3, 4);
    // The node sits at the origin and the camera at z = 10, so the z axis points at the camera
    // with its length of 4 and y follows the camera's y axis.
    node.FaceCamera(camera, 0);
    ExpectFrame(node, {{2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {0, 0, 0}}, "mode 0");

    // The camera's y axis lies along the line between them: the fixed fallback.
    O3D above;
    above.Translate(0, 6, 0);
    node.FaceCamera(above, 0);
    ExpectFrame(node, {{2, 0, 0}, {0, 3, 0}, {0, 4, 0}, {0, 0, 0}}, "mode 0 parallel");

    O3D tilted;
    tilted.RotateX(0.3f); // its z axis leans toward -y
    // Turning about x by 0.3 gives the camera a z axis of about (0, -0.30, 0.96). Mode 1 drops the
    // z part, which leaves the direction -y, hence (0, -4, 0), and stands the y axis up along
    // world z. Camera and node share a position here, so the result comes from the camera's axes
    // and not from the line between the two.
    node.FaceCamera(tilted, 1);
    ExpectFrame(node, {{2, 0, 0}, {0, 0, 3}, {0, -4, 0}, {0, 0, 0}}, "mode 1");
    O3D level; // z axis along world z: flattened to nothing
    node.FaceCamera(level, 1);
    // The same frame as after the previous call: a direction with no horizontal part must not
    // disturb the node.
    ExpectFrame(node, {{2, 0, 0}, {0, 0, 3}, {0, -4, 0}, {0, 0, 0}}, "mode 1 parallel");
}

// A subclass that persists itself as chunk 30, its node part re-entering it.
class Model : public O3D {
public:
    // The own chunk has to be open before the base class writes. O3D::Write then adds its fields
    // to that chunk for the same object instead of starting a chunk 29, and weight follows as the
    // last field.
    void Write(OChunkWriter& writer, const char* name) override
    {
        writer.BeginChunk(30, name, this);
        O3D::Write(writer, name);
        writer.WriteField(OChunkReader::CODE_FLOAT, 10, &weight, 1);
        writer.EndChunk();
    }
    bool Read(OChunkReader& reader, int index) override
    {
        // On failure no chunk was entered, so the early return must not call EndChunk.
        if (!reader.BeginChunk(30, index, this)) {
            return false;
        }
        bool ok = O3D::Read(reader, index);
        // The field is optional: when it is absent, weight keeps its present value and the read
        // still succeeds.
        if (reader.FindField(OChunkReader::CODE_FLOAT, 10) != 0) {
            ok = reader.ReadField(&weight, 1) && ok;
        }
        // EndChunk stands first so that it runs even when ok is false; the other way round, the
        // short circuit would leave the chunk open and the reader's depth above 0.
        return reader.EndChunk() && ok;
    }
    float weight = 0.0f;
};

TEST(O3D, FrameAndActiveFlagRoundTripThroughAFile)
{
    TempFolder folder;
    O3D node;
    node.RotateEuler({0.2f, -0.4f, 1.1f});
    node.Scale(1, 2, 3);
    node.Translate(4, 5, 6);
    node.active = 0;
    Model model;
    model.RotateWorldY(0.7f);
    // A value other than 0 or 1 shows that the number itself is stored, not just whether it is
    // set.
    model.active = 7;
    model.weight = 2.5f;
    OChunkWriter writer;
    node.Write(writer, "node");
    model.Write(writer, "model");
    ASSERT_EQ(writer.GetChunks().size(), 2u);
    EXPECT_EQ(writer.GetChunks()[0]->chunkId, 29u);
    EXPECT_EQ(writer.GetChunks()[1]->chunkId, 30u); // no chunk 29 of its own
    // Two fields from the O3D part and one for weight.
    EXPECT_EQ(writer.GetChunks()[1]->fieldCount, 3u);
    ASSERT_TRUE(writer.SaveToFile("nodes.yrn"));

    OChunkReader reader;
    ASSERT_EQ(reader.Open("nodes.yrn"), 2);
    O3D readNode;
    // Set before reading to show that Read leaves this member alone: it isn't restored from the
    // file.
    readNode.axisDisplay = 0x01020301;
    ASSERT_TRUE(readNode.Read(reader, 0));
    // Compared exactly, without a tolerance, because the floats must come back unchanged.
    EXPECT_EQ(readNode.frame, node.frame);
    EXPECT_EQ(readNode.active, 0);
    EXPECT_EQ(readNode.axisDisplay, 0x01020301u);
    Model readModel;
    ASSERT_TRUE(readModel.Read(reader, 1));
    EXPECT_EQ(readModel.frame, model.frame);
    EXPECT_EQ(readModel.active, 7);
    EXPECT_EQ(readModel.weight, 2.5f);
    // Every chunk that was entered has been left again, the one shared by Model and its base
    // included.
    EXPECT_EQ(reader.GetDepth(), 0u);
    O3D missing;
    // The file holds chunks 0 and 1, so index 2 is past the end and has to be refused.
    EXPECT_FALSE(missing.Read(reader, 2));
}

TEST(O3D, DrawingWithoutARendererDoesNothing)
{
    // The precondition of the test: with a renderer set, the calls below would reach it.
    ASSERT_EQ(CurrentNodeRenderer(), nullptr);
    O3D node;
    node.axisDisplay = 0xFF000001;
    node.Draw(); // would need a GL context if it drew
    // The free functions must cope with the missing renderer as well, and are called as a pair to
    // keep the matrix stack balanced.
    RendererPushMatrix();
    RendererPopMatrix();
}
} // namespace
