/*
 * Sends models through chunk files and checks what comes back, first as whole models and then as
 * chunks put together field by field. The round trip tests fill a model, pass it through
 * WriteAndRead and compare the two sides. The others use HandMadeChunk, where Begin comes first,
 * parts, materials, tracks or texts follow, and Read closes the chunk, saves it and gives the
 * bytes to OModel::Read. These cover index counts that disagree, indices out of range, too few
 * materials, an unknown track chunk and texts without a NUL.
 */
#include "scene/OModel.h"

#include "LogCapture.h"
#include "ModelFixture.h"
#include "TrackFixture.h"
#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "render/OTexObject.h"
#include "render/OTexture.h"
#include "scene/OAniRotate.h"
#include "scene/OAniScale.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr uint32_t ARRAY = OChunkReader::FLAG_ARRAY;

OPtr<OTexture> ImageTexture()
{
    OPtr<OTexture> texture(new OTexture(3, 1));
    texture->Create(2, 2, 2, 9, true);
    OTexObject& image = *texture->GetImage();
    for (int i = 0; i < image.pitch * 2; ++i) {
        // Byte i holds 10 * i, so a byte that is lost or moved on the way shows: pixels[3] has to
        // come back as 30.
        image.pixels[i] = static_cast<unsigned char>(10 * i);
    }
    return texture;
}

// Two parts of 1 and 2 faces, materials with an image texture, all four
// track kinds, a name and a path.
void BuildRichModel(OModel& model)
{
    BuildStripMesh(model, {1, 2});
    model.SetPosition(OVector3(1.0f, 2.0f, 3.0f));
    model.GetMaterial(0)->GetDiffuse().Set(1.0f, 0.5f, 0.25f, 1.0f);
    (void)model.GetMaterial(1)->AddTexture(ImageTexture());
    model.GetMaterial(1)->GetShininess() = 7.0f;

    auto* move = new OAniVector;
    move->SetTimes(2, Times({0.0f, 1.0f}));
    move->SetKeys(2, Keys<OVector3>({OVector3(0.0f, 0.0f, 0.0f), OVector3(5.0f, 0.0f, 0.0f)}));
    move->SetTimeScale(250.0f);
    auto* turn = new OAniRotate;
    turn->SetTimes(2, Times({0.0f, 1.0f}));
    OQuaternion identity;
    identity.Set(1.0f, 0.0f, 0.0f, 0.0f);
    turn->SetKeys(2, Keys<OQuaternion>({identity, identity}));
    auto* bend = new OAniVectorArray;
    bend->SetTimes(2, Times({0.0f, 1.0f}));
    bend->SetIndices(1, Keys<int>({3}));
    // One index and two times need two vectors, one position of vertex 3 per time: y is 0 at time
    // 0 and 9 at time 1.
    bend->SetFrames(2, Keys<OVector3>({OVector3(0.0f, 0.0f, 0.0f), OVector3(0.0f, 9.0f, 0.0f)}));
    auto* grow = new OAniScale;
    grow->SetTimes(2, Times({0.0f, 1.0f}));
    grow->SetScaleKeys(2, Keys<OVector3>({OVector3(1.0f, 1.0f, 1.0f), OVector3(2.0f, 2.0f, 2.0f)}));
    // None of the tracks has a target here. Reading has to choose one by track type, which the
    // round trip test checks.
    model.AddTrack(OPtr<OAni>(move));
    model.AddTrack(OPtr<OAni>(turn));
    model.AddTrack(OPtr<OAni>(bend));
    model.AddTrack(OPtr<OAni>(grow));
    model.SetName("Rich");
    model.SetPath("data/models");
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure there ends
// this helper, not the test that called it.
void WriteAndRead(OModel& written, OModel& read)
{
    OChunkWriter writer;
    written.Write(writer, "model");
    OChunkReader reader;
    Reopen(writer, reader);
    ASSERT_TRUE(read.Read(reader, 0));
    // Depth 0 means that Read has left each chunk it entered, so a caller could go on with the
    // next one.
    EXPECT_EQ(reader.GetDepth(), 0u);
}

TEST(OModelFile, AModelComesBackFieldByField)
{
    OModel written;
    BuildRichModel(written);
    OModel read;
    WriteAndRead(written, read);

    EXPECT_EQ(read.GetPosition(), OVector3(1.0f, 2.0f, 3.0f));
    const OMesh& a = written.GetMesh();
    const OMesh& b = read.GetMesh();
    ASSERT_EQ(b.vertexCount, a.vertexCount);
    ASSERT_EQ(b.normalCount, a.normalCount);
    ASSERT_EQ(b.texCoordCount, a.texCoordCount);
    for (int i = 0; i < a.vertexCount; ++i) {
        EXPECT_EQ(b.vertices[i], a.vertices[i]);
        EXPECT_EQ(b.normals[i], a.normals[i]);
        EXPECT_EQ(b.texCoords[i], a.texCoords[i]);
    }
    ASSERT_EQ(b.partCount, 2);
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(b.parts[p].faceCount, a.parts[p].faceCount);
        for (int f = 0; f < a.parts[p].faceCount; ++f) {
            for (int c = 0; c < 3; ++c) {
                // Faces hold pointers into the arrays of their own mesh, so the pointers of two
                // meshes differ. Turned back into indices they can be compared.
                EXPECT_EQ(b.IndexOfVertex(b.parts[p].faces[f].vertices[c]), a.IndexOfVertex(a.parts[p].faces[f].vertices[c]));
                EXPECT_EQ(b.IndexOfNormal(b.parts[p].faces[f].normals[c]), a.IndexOfNormal(a.parts[p].faces[f].normals[c]));
                EXPECT_EQ(b.IndexOfTexCoord(b.parts[p].faces[f].texCoords[c]),
                    a.IndexOfTexCoord(a.parts[p].faces[f].texCoords[c]));
            }
        }
    }
    ASSERT_EQ(read.GetMaterialCount(), 2);
    EXPECT_EQ(read.GetMaterial(0)->GetDiffuse().y, 0.5f);
    EXPECT_EQ(read.GetMaterial(1)->GetShininess(), 7.0f);
    ASSERT_EQ(read.GetMaterial(1)->GetTextureCount(), 1);
    const OTexObject* image = read.GetMaterial(1)->GetTextureSlot(0)->GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->pixels[3], 30) << "the image travels inside the file";

    ASSERT_EQ(read.GetTrackCount(), 4);
    auto* move = dynamic_cast<OAniVector*>(read.GetTrack(0).Get());
    ASSERT_NE(move, nullptr);
    // Element 12 of the frame is the x of its position, so this track moves the model that was
    // read, not the one that was written.
    EXPECT_EQ(move->GetTarget(), &read.frame.m[12]);
    EXPECT_EQ(move->GetTimeScale(), 250.0f);
    auto* turn = dynamic_cast<OAniRotate*>(read.GetTrack(1).Get());
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetTarget(), &read.frame);
    auto* bend = dynamic_cast<OAniVectorArray*>(read.GetTrack(2).Get());
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->GetTarget(), b.vertices.get());
    EXPECT_TRUE(bend->IsUsable());
    auto* grow = dynamic_cast<OAniScale*>(read.GetTrack(3).Get());
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->GetTarget(), &read.frame);
    EXPECT_STREQ(read.GetName(), "Rich");
    EXPECT_STREQ(read.GetPath(), "data/models");

    // A range from 1 to 1 holds the tracks at their last key. Vertex 3 reaches y = 9 only if the
    // vertex track was bound to the arrays of the model just read.
    read.PlayRange(1.0f, 1.0f, 100.0f);
    EXPECT_NEAR(read.GetMesh().vertices[3].y, 9.0f, 0.01f);
}

TEST(OModelFile, ReadingEmptiesTheModelFirst)
{
    OModel empty;
    OModel read;
    BuildRichModel(read);
    // The rich model is the target this time, so its parts, tracks and materials have to go
    // although the chunk names none to replace them.
    WriteAndRead(empty, read);
    EXPECT_EQ(read.GetMesh().vertexCount, 0);
    EXPECT_EQ(read.GetMesh().partCount, 0);
    EXPECT_EQ(read.GetTrackCount(), 0);
    EXPECT_EQ(read.GetMaterialCount(), 0);
    EXPECT_STREQ(read.GetName(), "Rich") << "no name in the file keeps the name";

    LogCapture log;
    // A reader that has opened nothing has no chunk 0 to enter, so Read returns false and logs it.
    OChunkReader reader;
    ASSERT_FALSE(read.Read(reader, 0));
    EXPECT_TRUE(log.Contains("OModel::Read: can't enter model chunk 0 of "));
}

// A model chunk written by hand over four vertices with normals.
class HandMadeChunk {
public:
    // Opens the model chunk and leaves it open, so that a test can add fields before Read closes
    // it. The same four vectors serve as vertices and normals, which makes 0 to 3 the valid
    // indices for both.
    void Begin()
    {
        writer.BeginChunk(OModel::CHUNK_ID, "hand", this);
        writer.WriteField(OChunkReader::CODE_VECTOR3 | ARRAY, OModel::FIELD_VERTICES, vertices, 4);
        writer.WriteField(OChunkReader::CODE_VECTOR3 | ARRAY, OModel::FIELD_NORMALS, vertices, 4);
    }
    void Part(const std::vector<int32_t>& v, const std::vector<int32_t>& n)
    {
        // The field carries no bytes of its own. Its count, 1 here, says how many part chunks
        // follow directly after it.
        writer.WriteFieldBytes(OModel::PART_CHUNK_ID | ARRAY, OModel::FIELD_PARTS, nullptr, 0, 1);
        writer.BeginChunk(OModel::PART_CHUNK_ID, nullptr, &v);
        writer.WriteField(OChunkReader::CODE_INTEGER | ARRAY, OModel::FIELD_VERTEX_INDICES, v.data(),
            static_cast<uint32_t>(v.size()));
        // Without normal indices the field is left out altogether, which is a different input from
        // a field with a wrong count.
        if (!n.empty()) {
            writer.WriteField(OChunkReader::CODE_INTEGER | ARRAY, OModel::FIELD_NORMAL_INDICES, n.data(),
                static_cast<uint32_t>(n.size()));
        }
        writer.EndChunk();
    }
    // Closes the chunk that Begin opened, so it can run once per object and nothing may be added
    // afterwards. It uses EXPECT checks because the ASSERT macros need a void function. The depth
    // has to be 0 after a failed read as well.
    bool Read()
    {
        writer.EndChunk();
        OChunkReader reader;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(writer.SaveToBuffer(bytes));
        // The name given here is the one that turns up in log lines, as in "track chunk 77 of
        // hand.yrn".
        EXPECT_GT(reader.OpenFromMemory("hand.yrn", bytes), 0);
        const bool read = model.Read(reader, 0);
        EXPECT_EQ(reader.GetDepth(), 0u);
        return read;
    }

    // A member and not a local of Begin: the writer works with pointers to the data until Read
    // saves.
    OVector3 vertices[4] = {OVector3(0, 0, 1), OVector3(1, 0, 0), OVector3(0, 1, 0), OVector3(1, 1, 0)};
    OChunkWriter writer;
    OModel model;
};

TEST(OModelFile, ANormalCountOtherThanTheVerticesGivesNoNormals)
{
    HandMadeChunk chunk;
    OModel& model = chunk.model;
    chunk.Begin();
    const std::vector<int32_t> v = {0, 1, 2, 1, 3, 2};
    // Three normal indices against six vertex indices. The counts differ, so both faces lose their
    // normals, even face 0, for which three would have been enough.
    const std::vector<int32_t> n = {0, 1, 2};
    chunk.Part(v, n);
    ASSERT_TRUE(chunk.Read());
    const OModelPart& part = model.GetMesh().parts[0];
    ASSERT_EQ(part.faceCount, 2);
    // Corner 1 of face 1 is entry 3 * 1 + 1 = 4 of the vertex indices, which is 3.
    EXPECT_EQ(part.faces[1].vertices[1], &model.GetMesh().vertices[3]);
    EXPECT_EQ(part.faces[0].normals[0], nullptr);
    EXPECT_EQ(part.faces[1].normals[2], nullptr);
    EXPECT_EQ(model.GetMaterial(0), nullptr) << "no field 14: parts draw without materials";
}

TEST(OModelFile, AnIndexPastItsArrayFailsTheRead)
{
    struct Case {
        std::vector<int32_t> vertices;
        std::vector<int32_t> normals;
    };
    // With four vertices and four normals, 4 is the first index past the end, -1 lies before the
    // start, and 7 is a bad normal index whose count agrees with the vertex indices, so it gets
    // past the count check.
    const Case cases[] = {{{0, 1, 4}, {}}, {{0, 1, -1}, {}}, {{0, 1, 2}, {0, 1, 7}}};
    // Shared by the three cases, so the count below shows one line for each failed read.
    LogCapture log;
    for (const Case& c : cases) {
        HandMadeChunk chunk;
        chunk.Begin();
        chunk.Part(c.vertices, c.normals);
        EXPECT_FALSE(chunk.Read());
        EXPECT_EQ(chunk.model.GetMesh().partCount, 0) << "the model is left empty";
    }
    int lines = 0;
    for (const std::string& line : log.Lines()) {
        lines += line.find("lies outside the mesh arrays") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 3);
}

TEST(OModelFile, MaterialsShorterThanThePartsLeaveTheRestWithout)
{
    HandMadeChunk chunk;
    OChunkWriter& writer = chunk.writer;
    OModel& model = chunk.model;
    chunk.Begin();
    // Announces two parts, and both chunks that follow are empty. They still count as parts, just
    // without faces.
    writer.WriteFieldBytes(OModel::PART_CHUNK_ID | ARRAY, OModel::FIELD_PARTS, nullptr, 0, 2);
    OModelPart parts[2];
    for (OModelPart& part : parts) {
        writer.BeginChunk(OModel::PART_CHUNK_ID, nullptr, &part);
        writer.EndChunk();
    }
    OMaterial material;
    material.GetDiffuse().Set(0.0f, 1.0f, 0.0f, 1.0f);
    // One material for two parts: part 0 gets it and part 1 has to answer with null, not with an
    // entry past the array.
    writer.WriteFieldBytes(OMaterial::CHUNK_ID | ARRAY, OModel::FIELD_MATERIALS, nullptr, 0, 1);
    material.Write(writer, nullptr);
    ASSERT_TRUE(chunk.Read());
    EXPECT_EQ(model.GetMesh().partCount, 2);
    ASSERT_NE(model.GetMaterial(0), nullptr);
    EXPECT_EQ(model.GetMaterial(0)->GetDiffuse().y, 1.0f);
    EXPECT_EQ(model.GetMaterial(1), nullptr);
}

TEST(OModelFile, ThreeVertexTracksTargetVerticesNormalsAndNothing)
{
    LogCapture log;
    HandMadeChunk chunk;
    OChunkWriter& writer = chunk.writer;
    OModel& model = chunk.model;
    chunk.Begin();
    OAniVectorArray tracks[3];
    const char unknown = 0;
    // Four chunks are announced and one of them has an id that is no track. It has to be skipped
    // without ending the list, so three tracks remain.
    writer.WriteFieldBytes(OAni::CHUNK_ID | ARRAY, OModel::FIELD_TRACKS, nullptr, 0, 4);
    tracks[0].Write(writer, nullptr);
    writer.BeginChunk(77, nullptr, &unknown);
    writer.WriteField(OChunkReader::CODE_INTEGER, 1, &unknown, 1);
    writer.EndChunk();
    tracks[1].Write(writer, nullptr);
    tracks[2].Write(writer, nullptr);
    ASSERT_TRUE(chunk.Read());
    ASSERT_EQ(model.GetTrackCount(), 3);
    EXPECT_EQ(static_cast<OAniVectorArray*>(model.GetTrack(0).Get())->GetTarget(), model.GetMesh().vertices.get());
    // Targets go by the order of the vertex tracks that were read: the first gets the vertices,
    // the second the normals, the third nothing. The skipped chunk in between does not use up a
    // turn.
    EXPECT_EQ(static_cast<OAniVectorArray*>(model.GetTrack(1).Get())->GetTarget(), model.GetMesh().normals.get());
    EXPECT_EQ(static_cast<OAniVectorArray*>(model.GetTrack(2).Get())->GetTarget(), nullptr);
    EXPECT_TRUE(log.Contains("OModel::Read: track chunk 77 of hand.yrn skipped"));
}

TEST(OModelFile, LongTextsAreCutAndTerminated)
{
    HandMadeChunk chunk;
    OChunkWriter& writer = chunk.writer;
    OModel& model = chunk.model;
    chunk.Begin();
    std::vector<char> name(3000, 'n');
    // 3000 characters without a NUL are cut to 1023, which leaves room for the terminator in 1024
    // bytes.
    writer.WriteField(OChunkReader::CODE_INTEGER | ARRAY, OModel::FIELD_NAME, name.data(), 3000);
    const char path[] = {'a', 'b', '/'};
    writer.WriteField(OChunkReader::CODE_INTEGER | ARRAY, OModel::FIELD_PATH, path, 3);
    ASSERT_TRUE(chunk.Read());
    EXPECT_EQ(std::string(model.GetName()), std::string(1023, 'n'));
    EXPECT_STREQ(model.GetPath(), "ab") << "without a NUL the last byte gives way to one";
}
}

TEST(OModelFile, FewerThanThreeVertexIndicesGiveAnEmptyPart)
{
    HandMadeChunk chunk;
    chunk.Begin();
    // The writer keeps pointers to the index arrays until it saves.
    const std::vector<int32_t> v = {0, 1};
    chunk.Part(v, {});
    ASSERT_TRUE(chunk.Read());
    ASSERT_EQ(chunk.model.GetMesh().partCount, 1);
    // Faces take three indices each, and 2 / 3 gives 0 faces. The part itself stays in the mesh
    // and the read succeeds.
    EXPECT_EQ(chunk.model.GetMesh().parts[0].faceCount, 0);
    EXPECT_EQ(chunk.model.GetMesh().vertexCount, 4);
}
