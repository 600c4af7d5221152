/*
 * Builds raw model files in memory, with faults where a test wants them, and checks what
 * OModel::LoadFromFile makes of them. RawModel holds the fields of a file and Bytes lays them out
 * in order; Square gives a valid file that the tests change one field at a time. The RawFile
 * fixture writes the bytes into the folder of its LogCapture and loads them by relative name.
 * Valid files are checked down to the pointers of their faces, bad ones by the failed load and its
 * log line.
 */
#include "scene/OModel.h"

#include "LogCapture.h"
#include "ModelFixture.h"
#include "render/OTexture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
void Put(std::string& s, const void* data, size_t size)
{
    s.append(static_cast<const char*>(data), size);
}

// Appends the value's bytes as they lie in memory, so the type decides how much is written. This
// is why constants are given as int32_t{0} or uint16_t{2}: a plain 2 would take up four bytes and
// move what follows.
template <class T>
void Put(std::string& s, T value)
{
    Put(s, &value, sizeof value);
}

// A raw model file: the header, the arrays, and per part its record and faces.
struct RawModel {
    struct Face {
        uint16_t v[3];
        uint16_t n[3];
        uint16_t t[3];
    };
    struct Part {
        std::string texture; // up to 64 bytes, written without a NUL at 64
        float diffuse[4] = {0.5f, 0.25f, 1.0f, 1.0f};
        float shininess = 12.0f;
        std::vector<Face> faces;
        // Wider than the 32 bits stored in the file, so that a test can ask for 0xFFFFFFFF without
        // meeting the -1 that stands for the real number.
        int64_t faceCount = -1; // -1: the number of faces
    };
    int32_t vertexCount = 4;
    int32_t normalCount = 4;
    int32_t texCoordCount = 4;
    // The marker is INT32_MIN and not -1, which leaves other negative counts free as test input,
    // such as -5.
    int32_t partCount = INT32_MIN; // INT32_MIN: the number of parts
    std::vector<Part> parts;

    // Writes 12 filler bytes, four counts, a zero and a matrix of 16 floats: 12 + 16 + 4 + 64 = 96
    // bytes before the arrays. Each part record takes 4 + 64 + 4 * 16 + 4 = 136 bytes and is
    // followed by its faces at 18 bytes each.
    std::string Bytes() const
    {
        std::string s(12, 'x');
        Put(s, vertexCount);
        Put(s, normalCount);
        Put(s, texCoordCount);
        Put(s, partCount != INT32_MIN ? partCount : static_cast<int32_t>(parts.size()));
        Put(s, int32_t{0});
        for (int i = 0; i < 16; ++i) {
            // An identity matrix except for element 12, the x of the position, so a model that
            // took over the matrix stands at (7, 0, 0).
            Put(s, i % 5 == 0 ? 1.0f : (i == 12 ? 7.0f : 0.0f));
        }
        // The count in the header may be negative or huge on purpose. The data stops at 1000
        // entries and is left out for a negative count, which keeps the test files small.
        for (int i = 0; i < std::max(vertexCount, 0) && i < 1000; ++i) {
            Put(s, OVector3(static_cast<float>(i), 1.0f, 2.0f));
        }
        for (int i = 0; i < std::max(normalCount, 0) && i < 1000; ++i) {
            Put(s, OVector3(0.0f, 0.0f, 1.0f));
        }
        for (int i = 0; i < std::max(texCoordCount, 0) && i < 1000; ++i) {
            Put(s, OVector2(0.25f * static_cast<float>(i), 0.5f));
        }
        for (const Part& part : parts) {
            Put(s, static_cast<uint32_t>(part.faceCount >= 0 ? part.faceCount : static_cast<int64_t>(part.faces.size())));
            char name[64] = {};
            // Copies at most 64 bytes into a zeroed buffer: shorter names end in NULs, and one of
            // 64 bytes fills the field without any.
            std::memcpy(name, part.texture.data(), std::min<size_t>(part.texture.size(), 64));
            Put(s, name, 64);
            const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
            const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            Put(s, ambient, 16);
            Put(s, part.diffuse, 16);
            Put(s, black, 16);
            Put(s, black, 16);
            Put(s, part.shininess);
            for (const Face& face : part.faces) {
                Put(s, &face, sizeof face);
            }
        }
        return s;
    }
};
// Bytes appends each face as a whole struct, so padding inside it would end up in the file.
static_assert(sizeof(RawModel::Face) == 18, "a raw face is 18 bytes");

RawModel Square()
{
    RawModel raw;
    RawModel::Part part;
    // Two triangles over four vertices, 0 1 2 and 1 3 2. Normals and texture coordinates use the
    // same numbers as the vertices.
    part.faces = {{{0, 1, 2}, {0, 1, 2}, {0, 1, 2}}, {{1, 3, 2}, {1, 3, 2}, {1, 3, 2}}};
    raw.parts.push_back(part);
    return raw;
}

// A 2 x 2 uncompressed 24-bit TGA.
std::string Tga()
{
    // The length is given because the text contains NULs; without it the string would end at the
    // first one and be empty.
    std::string s("\0\0\2\0\0\0\0\0\0\0\0\0", 12);
    Put(s, uint16_t{2});
    Put(s, uint16_t{2});
    s += static_cast<char>(24);
    s += '\0';
    s += std::string(12, '\x40');
    return s;
}

class RawFile : public ::testing::Test {
protected:
    bool Load(const std::string& bytes, const char* name = "model.raw")
    {
        log.Folder().Write(name, bytes);
        // Loading by bare name works because the log's folder is the working directory, which the
        // plain fopen in a later test relies on too.
        return model.LoadFromFile(name);
    }
    LogCapture log;
    OModel model;
};

TEST_F(RawFile, AModelReadsWithItsMatrixPartsAndMaterials)
{
    ASSERT_TRUE(Load(Square().Bytes()));
    const OMesh& mesh = model.GetMesh();
    EXPECT_EQ(model.GetPosition(), OVector3(7.0f, 0.0f, 0.0f));
    ASSERT_EQ(mesh.vertexCount, 4);
    // Bytes writes vertex i as (i, 1, 2) and texture coordinate i as (0.25 * i, 0.5), so each
    // value tells which entry was read.
    EXPECT_EQ(mesh.vertices[3], OVector3(3.0f, 1.0f, 2.0f));
    EXPECT_EQ(mesh.texCoords[2], OVector2(0.5f, 0.5f));
    ASSERT_EQ(mesh.partCount, 1);
    const OModelPart& part = mesh.parts[0];
    ASSERT_EQ(part.faceCount, 2);
    EXPECT_EQ(part.faces[1].vertices[1], &mesh.vertices[3]);
    EXPECT_EQ(part.faces[1].normals[2], &mesh.normals[2]);
    EXPECT_EQ(part.faces[1].texCoords[0], &mesh.texCoords[1]);
    ASSERT_NE(model.GetMaterial(0), nullptr);
    EXPECT_EQ(model.GetMaterial(0)->GetDiffuse().z, 1.0f);
    EXPECT_EQ(model.GetMaterial(0)->GetShininess(), 12.0f);
    EXPECT_EQ(model.GetMaterial(0)->GetTextureCount(), 0);
}

TEST_F(RawFile, TexturesAreLookedUpInTheModelsFolder)
{
    RawModel raw = Square();
    // The capital letter differs from the file on disk, which the lookup has to bridge.
    raw.parts[0].texture = "Skin.tga";
    log.Folder().Write("models/skin.tga", Tga());
    ASSERT_TRUE(Load(raw.Bytes(), "models/a.raw"));
    EXPECT_EQ(model.GetMaterial(0)->GetTextureCount(), 1);

    // Only '/' ends the folder: without one the name is taken as it is,
    // although the file itself is found through the backslash.
    log.Folder().Write("models/b.raw", raw.Bytes());
    ASSERT_TRUE(model.LoadFromFile("models\\b.raw", nullptr, PPathOrigin::USER));
    // A texture that isn't found leaves the material without one but does not fail the load.
    EXPECT_EQ(model.GetMaterial(0)->GetTextureCount(), 0);
    log.Folder().Write("skin.tga", Tga());
    ASSERT_TRUE(model.LoadFromFile("models\\b.raw", nullptr, PPathOrigin::USER));
    EXPECT_EQ(model.GetMaterial(0)->GetTextureCount(), 1);
}

TEST_F(RawFile, AnOpenFileIsReadWhereItStandsAndLeftOpen)
{
    const std::string bytes = "prefix" + Square().Bytes() + "after";
    log.Folder().Write("both.bin", bytes);
    FILE* file = std::fopen("both.bin", "rb");
    ASSERT_NE(file, nullptr);
    // Steps over the 6 bytes of "prefix". The load has to begin at this position and not at the
    // start of the file.
    ASSERT_EQ(std::fseek(file, 6, SEEK_SET), 0);
    EXPECT_TRUE(model.LoadFromFile("both.bin", file));
    char rest[6] = {};
    // Reading exactly "after" shows that the load stopped behind the last face and did not close
    // the caller's file.
    EXPECT_EQ(std::fread(rest, 1, 5, file), 5u);
    EXPECT_STREQ(rest, "after");
    std::fclose(file);
}

TEST_F(RawFile, ZeroNormalsIgnoreTheNormalIndices)
{
    RawModel raw = Square();
    raw.normalCount = 0;
    // The faces in the file keep their normal indices even when there are no normals. With a count
    // of 0 they must not be checked, or 999 would fail the load.
    raw.parts[0].faces[0].n[0] = 999;
    ASSERT_TRUE(Load(raw.Bytes()));
    EXPECT_EQ(model.GetMesh().parts[0].faces[0].normals[0], nullptr);
    EXPECT_EQ(model.GetMesh().parts[0].faces[1].texCoords[2], &model.GetMesh().texCoords[2]);
}

TEST_F(RawFile, CountsOfOneOrTwoAreSkipped)
{
    RawModel raw = Square();
    // Two normals and one texture coordinate still take 24 + 8 bytes in the file. They are not
    // kept, but the reader has to move past them to find the part record.
    raw.normalCount = 2;
    raw.texCoordCount = 1;
    raw.parts[0].texture = std::string(64, 'k'); // no NUL within the 64 bytes
    ASSERT_TRUE(Load(raw.Bytes()));
    const OMesh& mesh = model.GetMesh();
    EXPECT_EQ(mesh.normalCount, 0);
    EXPECT_EQ(mesh.texCoordCount, 0);
    EXPECT_EQ(mesh.parts[0].faceCount, 2);
    EXPECT_EQ(mesh.parts[0].faces[1].vertices[1], &mesh.vertices[3]);
    EXPECT_EQ(model.GetMaterial(0)->GetShininess(), 12.0f) << "the record after the skipped bytes";
}

TEST_F(RawFile, WithoutVerticesOnlyTheMatrixIsRead)
{
    RawModel raw = Square();
    raw.vertexCount = 0;
    // Cut right behind the matrix. With no vertices nothing more is read, so the missing arrays
    // and parts are no error.
    ASSERT_TRUE(Load(raw.Bytes().substr(0, 96)));
    EXPECT_EQ(model.GetMesh().partCount, 0);
    EXPECT_EQ(model.GetMaterialCount(), 0);
    EXPECT_EQ(model.GetPosition(), OVector3(7.0f, 0.0f, 0.0f));
}

TEST_F(RawFile, MalformedFilesFailWithALogLine)
{
    const std::string good = Square().Bytes();
    // Offset of the part record: 96 + 48 + 48 + 32 = 224. The cut at record + 70 falls two bytes
    // into the first colour, after the face count (4) and the name (64).
    const size_t record = 96 + 4 * 12 + 4 * 12 + 4 * 8;
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;
    };
    std::vector<Case> cases = {
        {"cut at 50", good.substr(0, 50), "OModel ::LoadFromFile: can't read from model.raw"},
        {"cut after the header", good.substr(0, 101), "OModel ::LoadFromFile: can't read from model.raw"},
        {"cut in a part record", good.substr(0, record + 70), "OModel ::LoadFromFile: can't read from model.raw"},
        {"cut in a face", good.substr(0, good.size() - 5), "OModel ::LoadFromFile: can't read from model.raw"},
    };
    // Changes one thing in a fresh square, so a case can fail for that reason alone.
    const auto variant = [](const char* what, auto change, const char* line) {
        RawModel raw = Square();
        change(raw);
        return Case{what, raw.Bytes(), line};
    };
    cases.push_back(variant("vertex index past the array", [](RawModel& r) { r.parts[0].faces[1].v[1] = 4; },
        "OModel::LoadFromFile: face 1 of part 0 of model.raw has an index outside the mesh"));
    cases.push_back(variant("texture index past the array", [](RawModel& r) { r.parts[0].faces[0].t[2] = 60000; },
        "OModel::LoadFromFile: face 0 of part 0 of model.raw has an index outside the mesh"));
    // The part count is not refused up front: the load runs into the end of the file and reports
    // that, as it does for -5 and for the huge face count.
    cases.push_back(variant("huge part count", [](RawModel& r) { r.partCount = 0x7FFFFFFF; },
        "OModel ::LoadFromFile: can't read from model.raw"));
    cases.push_back(variant("negative part count", [](RawModel& r) { r.partCount = -5; },
        "OModel ::LoadFromFile: can't read from model.raw"));
    cases.push_back(variant("huge face count", [](RawModel& r) { r.parts[0].faceCount = 0xFFFFFFFF; },
        "OModel ::LoadFromFile: can't read from model.raw"));
    cases.push_back(variant("negative vertex count", [](RawModel& r) { r.vertexCount = -1; },
        "OModel ::LoadFromFile: wrong numbers: -1, 4, 4"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Log and model are new for each case, so a line logged by an earlier case can't satisfy
        // this one.
        LogCapture caseLog;
        OModel fresh;
        caseLog.Folder().Write("model.raw", c.bytes);
        EXPECT_FALSE(fresh.LoadFromFile("model.raw"));
        EXPECT_TRUE(caseLog.Contains(c.line));
    }
}

TEST_F(RawFile, TooManyNormalsLeaveTheModelAsItWas)
{
    BuildStripMesh(model, {2});
    RawModel raw = Square();
    // More than a uint16_t face index can reach. The counts are refused before the arrays are
    // read, so the strip built above stays whole.
    raw.normalCount = 70000;
    EXPECT_FALSE(Load(raw.Bytes()));
    EXPECT_TRUE(log.Contains("OModel ::LoadFromFile: wrong numbers: 4, 70000, 4"));
    EXPECT_EQ(model.GetMesh().vertexCount, 4);
    EXPECT_EQ(model.GetMesh().parts[0].faceCount, 2);

    EXPECT_FALSE(model.LoadFromFile("missing.raw"));
    EXPECT_TRUE(log.Contains("OModel ::LoadFromFile: can't open missing.raw"));
}
}
