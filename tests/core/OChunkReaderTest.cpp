/*
 * Exercises the chunk reader on files built in memory by the writer, or damaged by hand, and
 * checks values, nesting, refusals and log text. The usual path runs from the writer through Save
 * to OpenFromMemory, then BeginChunk, FindField and ReadField, closed by EndChunk. FindField makes
 * a field current and ReadField converts from that one, so the order of these calls matters. The
 * object pointer given to BeginChunk is an identity: the open chunk's own object re-enters it,
 * while another address asks for a child, so nested chunks here need variables of their own.
 */
#include "core/OChunkReader.h"

#include "core/OChunkWriter.h"
#include "core/OLog.h"
#include "core/OMatrix4.h"
#include "core/OQuaternion.h"
#include "core/OVector3.h"
#include "core/OVector4.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {
using R = OChunkReader;

// The engine log goes to the test's own folder while the test runs.
class LogCapture {
public:
    LogCapture() { g_Log.Close(); }
    // This body runs before the folder member is destroyed, so the log file is closed by the time
    // its folder goes away.
    ~LogCapture() { g_Log.Close(); }
    std::string Text()
    {
        g_Log.Close();
        return folder.Read("Report.html");
    }
    TempFolder folder;
};

std::vector<uint8_t> Save(const OChunkWriter& writer)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(writer.SaveToBuffer(bytes));
    return bytes;
}

// Overwrites four bytes in place, lowest byte first, without growing the vector, so at + 4 must
// not exceed its size. PutU32(b, 16, 0xFFFFFFF0) leaves F0 FF FF FF in bytes 16 to 19.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

TEST(OChunkReader, OpenFailuresAreLoggedAndReturnZero)
{
    LogCapture log;
    std::string header(12, 'x');
    // The count promises two entries of four bytes but only one follows, so the file ends at byte
    // 20 where 24 are needed. The explicit length of 4 keeps the zero bytes, which would otherwise
    // end the literal.
    std::string twoEntries = header + std::string("\x02\0\0\0", 4) + std::string("\x14\0\0\0", 4);
    log.folder.Write("short.yrn", "0123456789");
    log.folder.Write("cut.yrn", twoEntries);
    log.folder.Write("empty.yrn", header + std::string(4, '\0'));

    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"missing.yrn", "Could not open file missing.yrn"},
        {"short.yrn", "Could not read file header from short.yrn"},
        {"cut.yrn", "Could not read table of contents from cut.yrn"},
        {"empty.yrn", "Table of contents is empty in empty.yrn"},
    };
    for (const Case& c : cases) {
        OChunkReader reader;
        EXPECT_EQ(reader.Open(c.name), 0) << c.name;
        int object = 0;
        EXPECT_FALSE(reader.BeginChunk(29, 0, &object)) << c.name;
        EXPECT_EQ(reader.GetDepth(), 0u);
    }
    std::string text = log.Text();
    for (const Case& c : cases) {
        EXPECT_NE(text.find(c.message), std::string::npos) << c.message;
    }
    EXPECT_EQ(text.find("Error:"), std::string::npos); // plain lines, not errors
}

// One chunk holding a field of every stored form the conversion table knows.
class Conversions : public ::testing::Test {
protected:
    // Writes the chunk, loads it back and leaves it open, so each test can start at FindField. A
    // failed ASSERT here makes the test framework skip the test body. WriteField takes the element
    // size from the array's type, while WriteFieldBytes is told it, which lets a vector be stored
    // as 24 bytes of doubles.
    void SetUp() override
    {
        for (int i = 0; i < 16; ++i) {
            matrixDoubles[i] = i * 0.5;
        }
        writer.BeginChunk(50, nullptr, this);
        writer.WriteField(R::CODE_FLOAT, 1, doubles, 2);
        writer.WriteField(R::CODE_INTEGER, 2, bytes, 2);
        writer.WriteField(R::CODE_INTEGER, 3, shorts, 2);
        writer.WriteField(R::CODE_INTEGER, 4, longs, 2);
        writer.WriteField(R::CODE_FLOAT, 5, floats, 2);
        writer.WriteFieldBytes(R::CODE_VECTOR3, 6, vector3Doubles, 24, 2);
        writer.WriteField(R::CODE_VECTOR3, 7, vector4s, 1);
        writer.WriteFieldBytes(R::CODE_QUATERNION, 8, quaternionDoubles, 32, 1);
        writer.WriteFieldBytes(R::CODE_MATRIX, 9, matrixDoubles, 128, 1);
        writer.WriteFieldBytes(R::CODE_INTEGER, 10, big, sizeof(big), 1);
        writer.WriteField(R::CODE_FLOAT, 11, extremes, 4);
        writer.WriteFieldBytes(R::CODE_COLOR, 12, colourFloats, 16, 1);
        writer.WriteFieldBytes(5, 13, big, 4, 2);
        writer.WriteField(R::CODE_INTEGER, 14, ints, 2);
        writer.EndChunk();
        ASSERT_GT(reader.OpenFromMemory("conversions.yrn", Save(writer)), 0);
        ASSERT_TRUE(reader.BeginChunk(50, 0, this));
    }

    // Selects the field, asking for the given type.
    void Select(uint32_t type, uint32_t id) { ASSERT_GT(reader.FindField(type, id), 0u) << id; }

    const double doubles[2] = {2.9, -2.9};
    const signed char bytes[2] = {-1, 0x7F};
    const int16_t shorts[2] = {-2, 300};
    const int64_t longs[2] = {-5, int64_t{1} << 40};
    const float floats[2] = {1.5f, -2.5f};
    const double vector3Doubles[6] = {1, 2, 3, 4, 5, 6};
    const OVector4 vector4s[1] = {{1, 2, 3, 4}};
    const double quaternionDoubles[4] = {0.1, 0.2, 0.3, 0.9}; // x, y, z, w
    double matrixDoubles[16] = {};
    const unsigned char big[136] = {};
    // NaN, two values far outside the 64-bit range and a fraction just above -1. A plain cast of
    // the first three to an integer would be undefined behaviour.
    const double extremes[4] = {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, -0.99};
    const float colourFloats[4] = {1, 0.5f, 0.25f, 0};
    const int32_t ints[2] = {-7, 1 << 20};
    OChunkWriter writer;
    OChunkReader reader;
};

// Each row selects a field with the asked type, then reads it into the variable its lambda
// declares. The stored form comes from the field, the wanted form from the variable's type. The
// rows share one reader and one open chunk, and ids go back from 14 to 6, so each FindField must
// search from the start.
TEST_F(Conversions, EachStoredFormIntoEachAskedForm)
{
    struct Case {
        const char* name;
        uint32_t type;
        uint32_t id;
        std::function<bool(OChunkReader&)> check;
    };
    const Case cases[] = {
        {"doubles as ints truncate toward zero", R::CODE_INTEGER, 1,
         [](OChunkReader& r) {
             // 2.9 becomes 2 and -2.9 becomes -2; rounding down would give -3 for the second.
             int32_t v[2] = {};
             return r.ReadField(v, 2) && v[0] == 2 && v[1] == -2;
         }},
        {"doubles as floats", R::CODE_FLOAT, 1,
         [](OChunkReader& r) {
             float v[2] = {};
             return r.ReadField(v, 2) && v[0] == 2.9f && v[1] == -2.9f;
         }},
        {"byte 0xFF sign-extends", R::CODE_INTEGER, 2,
         [](OChunkReader& r) {
             int32_t v[2] = {};
             return r.ReadField(v, 2) && v[0] == -1 && v[1] == 127;
         }},
        {"bytes as 64-bit", R::CODE_INTEGER, 2,
         [](OChunkReader& r) {
             int64_t v[2] = {};
             return r.ReadField(v, 2) && v[0] == -1 && v[1] == 127;
         }},
        {"shorts as doubles", R::CODE_FLOAT, 3,
         [](OChunkReader& r) {
             double v[2] = {};
             return r.ReadField(v, 2) && v[0] == -2.0 && v[1] == 300.0;
         }},
        {"shorts narrowed keep the low byte", R::CODE_INTEGER, 3,
         [](OChunkReader& r) {
             // 300 is 0x012C, so keeping the low byte 0x2C gives 44.
             signed char v[2] = {};
             return r.ReadField(v, 2) && v[0] == -2 && v[1] == 44;
         }},
        {"64-bit narrowed to 32", R::CODE_INTEGER, 4,
         [](OChunkReader& r) {
             // 2^40 has only zeros in its low 32 bits. Starting from 1 shows that this zero was
             // really written.
             int32_t v[2] = {1, 1};
             return r.ReadField(v, 2) && v[0] == -5 && v[1] == 0;
         }},
        {"floats as doubles", R::CODE_FLOAT, 5,
         [](OChunkReader& r) {
             double v[2] = {};
             return r.ReadField(v, 2) && v[0] == 1.5 && v[1] == -2.5;
         }},
        {"floats as 16-bit ints", R::CODE_INTEGER, 5,
         [](OChunkReader& r) {
             int16_t v[2] = {};
             return r.ReadField(v, 2) && v[0] == 1 && v[1] == -2;
         }},
        {"ints read straight", R::CODE_INTEGER, 14,
         [](OChunkReader& r) {
             int32_t v[2] = {};
             return r.ReadField(v, 2) && v[0] == -7 && v[1] == 1 << 20;
         }},
        {"ints as floats", R::CODE_FLOAT, 14,
         [](OChunkReader& r) {
             float v[2] = {};
             return r.ReadField(v, 2) && v[0] == -7.0f && v[1] == 1048576.0f;
         }},
        {"double vectors component by component", R::CODE_VECTOR3, 6,
         [](OChunkReader& r) {
             OVector3 v[2];
             return r.ReadField(v, 2) && v[0] == OVector3(1, 2, 3) && v[1] == OVector3(4, 5, 6);
         }},
        {"16-byte elements are no 3-vector", R::CODE_VECTOR3, 7,
         [](OChunkReader& r) {
             // The stored element is neither 12 bytes of floats nor 24 of doubles, so the read
             // fails instead of dropping the fourth component.
             OVector3 v[1];
             return !r.ReadField(v, 1);
         }},
        {"double quaternion keeps x, y, z, w", R::CODE_QUATERNION, 8,
         [](OChunkReader& r) {
             OQuaternion q;
             return r.ReadField(&q, 1) && q.x == 0.1f && q.y == 0.2f && q.z == 0.3f && q.w == 0.9f;
         }},
        {"double matrix rounded", R::CODE_MATRIX, 9,
         [](OChunkReader& r) {
             OMatrix4 m;
             return r.ReadField(&m, 1) && m.m[0] == 0.0f && m.m[3] == 1.5f && m.m[15] == 7.5f;
         }},
        {"136-byte element fails as int", R::CODE_INTEGER, 10,
         [](OChunkReader& r) {
             int32_t v = 0;
             return !r.ReadField(&v, 1);
         }},
        {"136-byte element fails as matrix", R::CODE_INTEGER, 10,
         [](OChunkReader& r) {
             OMatrix4 m;
             return !r.ReadField(&m, 1);
         }},
        {"NaN and huge doubles saturate as ints", R::CODE_INTEGER, 11,
         [](OChunkReader& r) {
             // NaN gives 0, the huge values stop at the ends of the 64-bit range, and -0.99
             // truncates to 0.
             int64_t v[4] = {};
             return r.ReadField(v, 4) && v[0] == 0 && v[1] == INT64_MAX && v[2] == INT64_MIN && v[3] == 0;
         }},
        {"colour from floats", R::CODE_COLOR, 12,
         [](OChunkReader& r) {
             OVector4 c;
             return r.ReadField(&c, 1) && c == OVector4(1, 0.5f, 0.25f, 0);
         }},
        {"colour into a smaller destination fails", R::CODE_COLOR, 12,
         [](OChunkReader& r) {
             OVector3 c;
             return !r.ReadField(&c, 1);
         }},
        {"plain code copies only at the same size", 5, 13,
         [](OChunkReader& r) {
             // A read leaves the field current, so both calls use the same one: its 4-byte
             // elements fit int32_t but not int64_t.
             int32_t same[2] = {};
             int64_t other = 0;
             return r.ReadField(same, 2) && !r.ReadField(&other, 1);
         }},
        {"flag bits do not take part", R::CODE_INTEGER | R::FLAG_ARRAY | R::FLAG_HANDLE, 14,
         [](OChunkReader& r) {
             int32_t v[2] = {};
             return r.ReadField(v, 2) && v[0] == -7;
         }},
    };
    for (const Case& c : cases) {
        Select(c.type, c.id);
        EXPECT_TRUE(c.check(reader)) << c.name;
    }
}

TEST_F(Conversions, FindFieldMatchesCodesAndReadsAtMostTheStoredCount)
{
    uint32_t count = 99;
    EXPECT_EQ(reader.FindField(R::CODE_VECTOR2, 1, &count), 0u); // no such code under id 1
    EXPECT_EQ(count, 0u);
    int32_t value = 5;
    EXPECT_FALSE(reader.ReadField(&value, 1)); // the miss leaves no field current
    EXPECT_EQ(reader.GetFieldType(), 0u);
    EXPECT_EQ(reader.FindField(R::CODE_INTEGER, 99), 0u);

    // Float is asked and integer is stored. FindField accepts the pair because ReadField can
    // convert it, and GetFieldType reports the stored code.
    EXPECT_EQ(reader.FindField(R::CODE_FLOAT, 14, &count), 2u);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(reader.GetFieldType(), R::CODE_INTEGER);
    float values[4] = {0, 0, 42, 42};
    ASSERT_TRUE(reader.ReadField(values, 4)); // asks for 4, two are stored
    EXPECT_EQ(values[1], 1048576.0f);
    EXPECT_EQ(values[2], 42.0f);
    EXPECT_FALSE(reader.ReadField(static_cast<float*>(nullptr), 1));
}

TEST(OChunkReader, FirstCompatibleFieldInFileOrderAndTerminatedStrings)
{
    OChunkWriter writer;
    int owner = 0;
    const OVector3 position(1, 2, 3);
    const float scale = 4.5f;
    const char name[] = "abc";
    const char unterminated[3] = {'x', 'y', 'z'};
    writer.BeginChunk(60, "top", &owner);
    writer.WriteField(R::CODE_VECTOR3, 1, &position, 1);
    writer.WriteField(R::CODE_FLOAT, 1, &scale, 1);
    writer.WriteField(R::CODE_INTEGER, 2, name, sizeof(name));
    writer.WriteField(R::CODE_INTEGER, 3, unterminated, 3);
    writer.EndChunk();
    OChunkReader reader;
    ASSERT_EQ(reader.OpenFromMemory("order.yrn", Save(writer)), 1);
    ASSERT_TRUE(reader.BeginChunk(60, 0, &owner));
    ASSERT_EQ(reader.FindField(R::CODE_INTEGER, 1), 1u); // skips the vector, takes the float
    int32_t truncated = 0;
    ASSERT_TRUE(reader.ReadField(&truncated, 1));
    EXPECT_EQ(truncated, 4);

    char text[8];
    // The filler shows how far the read goes: four bytes are stored, terminator included, so
    // text[4] keeps its '#' although eight were asked for.
    std::memset(text, '#', sizeof(text));
    ASSERT_EQ(reader.FindField(R::CODE_INTEGER, 2), 4u);
    ASSERT_TRUE(reader.ReadField(text, sizeof(text)));
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(text[4], '#');
    ASSERT_EQ(reader.FindField(R::CODE_INTEGER, 3), 3u);
    // Three characters fill the three places asked for, so the last gives way to the terminator
    // and the 'z' is lost.
    ASSERT_TRUE(reader.ReadField(text, 3));
    EXPECT_STREQ(text, "xy");
    unsigned char raw[3] = {};
    ASSERT_TRUE(reader.ReadField(raw, 3)); // bytes are not strings
    EXPECT_EQ(raw[2], 'z');
    EXPECT_TRUE(reader.EndChunk());
    EXPECT_EQ(reader.GetDepth(), 0u);
}

// A group (40) with children 30, 40, 30; the inner group holds one child 31.
struct Tree {
    int group = 0;
    int children[3] = {};
    int grandchild = 0;
    int values[4] = {10, 20, 30, 40};
    float extra = 2.0f;

    // Children hang under the field written last, so field 7 must come directly before the loop,
    // and the middle child's integer before its field 8. Field 7 has no data of its own; its three
    // elements are the chunks that follow. Each member's address is the identity of its chunk, and
    // the values 10, 20, 30 and 40 tell the chunks apart.
    void Write(OChunkWriter& writer) const
    {
        writer.BeginChunk(40, "group", &group);
        writer.WriteField(R::CODE_INTEGER, 1, &values[0], 1);
        writer.WriteFieldBytes(30 | R::FLAG_ARRAY | R::FLAG_HANDLE, 7, nullptr, 8, 3);
        const uint32_t ids[3] = {30, 40, 30};
        for (int i = 0; i < 3; ++i) {
            writer.BeginChunk(ids[i], nullptr, &children[i]);
            writer.WriteField(R::CODE_INTEGER, 1, &values[i + 1], 1);
            if (i == 1) {
                writer.WriteFieldBytes(31, 8, nullptr, 0, 1);
                writer.BeginChunk(31, nullptr, &grandchild);
                writer.WriteField(R::CODE_FLOAT, 2, &extra, 1);
                writer.EndChunk();
            }
            writer.EndChunk();
        }
        writer.WriteField(R::CODE_FLOAT, 9, &extra, 1);
        writer.EndChunk();
    }
};

// Returns -1 for a missing or unreadable field, which cannot be taken for one of Tree's values, as
// those are positive. It makes field 1 current in the open chunk, so a caller that wants children
// must select their field afterwards.
int ReadValue(OChunkReader& reader)
{
    int value = -1;
    if (reader.FindField(R::CODE_INTEGER, 1) == 0 || !reader.ReadField(&value, 1)) {
        return -1;
    }
    return value;
}

// FindField on a field of chunks prepares its first child, BeginChunk with id 0 opens whichever
// child is prepared, and after EndChunk the next sibling is ready. The current field is kept per
// level, so lookups inside a child do not lose the parent's place.
TEST(OChunkReader, NestedChildrenAndSiblingsThroughThePreparedChild)
{
    OChunkWriter writer;
    Tree tree;
    tree.Write(writer);
    OChunkReader reader;
    ASSERT_EQ(reader.OpenFromMemory("tree.yrn", Save(writer)), 1);
    int group = 0;
    ASSERT_TRUE(reader.BeginChunk(40, 0, &group));
    EXPECT_EQ(ReadValue(reader), 10);
    ASSERT_EQ(reader.FindField(30, 7), 3u);
    const uint32_t expectedIds[3] = {30, 40, 30};
    int children[3] = {};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.GetFieldType(), expectedIds[i]);
        ASSERT_TRUE(reader.BeginChunk(0, 0, &children[i]));
        EXPECT_EQ(reader.GetDepth(), 2u);
        EXPECT_EQ(ReadValue(reader), 20 + 10 * i);
        if (i == 1) {
            ASSERT_EQ(reader.FindField(31, 8), 1u);
            int grandchild = 0;
            ASSERT_TRUE(reader.BeginChunk(0, 0, &grandchild));
            float extra = 0;
            ASSERT_EQ(reader.FindField(R::CODE_FLOAT, 2), 1u);
            ASSERT_TRUE(reader.ReadField(&extra, 1));
            EXPECT_EQ(extra, 2.0f);
            // The address must differ from the grandchild's, as the same one would re-enter. The
            // refused call opens nothing, so the single EndChunk below closes the grandchild.
            EXPECT_FALSE(reader.BeginChunk(0, 0, &children[0])); // no grandchild sibling
            reader.EndChunk();
        }
        reader.EndChunk();
    }
    EXPECT_EQ(reader.GetFieldType(), 0u); // no child left, and a nested field reports 0
    int extraChild = 0;
    EXPECT_FALSE(reader.BeginChunk(0, 0, &extraChild));
    float extra = 0;
    ASSERT_EQ(reader.FindField(R::CODE_FLOAT, 9), 1u); // the parent's fields after the children
    ASSERT_TRUE(reader.ReadField(&extra, 1));
    reader.EndChunk();
    EXPECT_EQ(reader.GetDepth(), 0u);
    EXPECT_FALSE(reader.BeginChunk(40, 1, &group)); // past the table
    EXPECT_FALSE(reader.BeginChunk(40, -1, &group));
}

// Re-entry is decided by the object's address and not by the id: 30 and 29 both succeed although
// the chunk is a 40. Depth stays at 1, yet the calls are counted, so three BeginChunk calls need
// three EndChunk calls before it falls to 0.
TEST(OChunkReader, BaseClassesReEnterTheChunkOfTheSameObject)
{
    OChunkWriter writer;
    Tree tree;
    tree.Write(writer);
    OChunkReader reader;
    ASSERT_EQ(reader.OpenFromMemory("tree.yrn", Save(writer)), 1);
    int object = 0;
    ASSERT_TRUE(reader.BeginChunk(40, 0, &object));
    ASSERT_TRUE(reader.BeginChunk(30, 0, &object)); // the model base
    ASSERT_TRUE(reader.BeginChunk(29, 0, &object)); // the node base
    EXPECT_EQ(reader.GetDepth(), 1u);
    EXPECT_EQ(ReadValue(reader), 10); // every level sees the one chunk's fields
    reader.EndChunk();
    reader.EndChunk();
    EXPECT_EQ(reader.GetDepth(), 1u);
    EXPECT_EQ(ReadValue(reader), 10);
    reader.EndChunk();
    EXPECT_EQ(reader.GetDepth(), 0u);
    EXPECT_TRUE(reader.EndChunk()); // nothing open: still true
    // A null object never re-enters: it asks for a child, and there is none.
    ASSERT_TRUE(reader.BeginChunk(40, 0, nullptr));
    EXPECT_FALSE(reader.BeginChunk(40, 0, nullptr));
}

// Loads everything the tree holds; false at the first failure.
bool LoadTree(OChunkReader& reader)
{
    int group = 0;
    if (!reader.BeginChunk(40, 0, &group)) {
        return false;
    }
    bool ok = ReadValue(reader) == 10;
    uint32_t count = reader.FindField(30, 7);
    int children[3] = {};
    // The count comes from the file and may be damaged, for instance 0x7FFFFFFF, so the second
    // test keeps i inside the array of three. The check on count at the end still rejects such a
    // file.
    for (uint32_t i = 0; i < count && i < 3; ++i) {
        if (!reader.BeginChunk(0, 0, &children[i])) {
            ok = false;
            // A refused BeginChunk opened nothing, so EndChunk is skipped; calling it here would
            // close the group instead.
            continue;
        }
        ok = ReadValue(reader) == static_cast<int>(20 + 10 * i) && ok;
        reader.EndChunk();
    }
    reader.EndChunk();
    return ok && count == 3 && reader.GetDepth() == 0;
}

TEST(OChunkReader, MalformedFilesFailCleanly)
{
    LogCapture log;
    OChunkWriter writer;
    Tree tree;
    tree.Write(writer);
    const std::vector<uint8_t> valid = Save(writer);
    {
        OChunkReader reader;
        ASSERT_EQ(reader.OpenFromMemory("valid.yrn", valid), 1);
        ASSERT_TRUE(LoadTree(reader));
    }
    // Layout of the valid file: header, one table entry, the group at 20 with
    // three entries (field 7 the children) at 28 + 20 i.
    constexpr size_t GROUP = 20;
    // The entry at 28 is field 1 and the one at 48 holds the children. Within an entry the element
    // count is at +8, the data offset at +12 and the byte size at +16. Offsets count from the
    // start of the file.
    constexpr size_t CHILDREN_ENTRY = GROUP + 8 + 20;
    uint32_t childrenOffset = valid[CHILDREN_ENTRY + 12] | valid[CHILDREN_ENTRY + 13] << 8;

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // Several values aim at 32-bit arithmetic. 0x40000000 table entries of 4 bytes make 2^32,
    // which wraps to 0; offset 0xFFFFFFFC plus 4 bytes also wraps to 0; a size of 0xFFFFFFFF turns
    // offset plus size into offset - 1, which looks in range. A child placed at GROUP would make
    // the group its own child.
    const Case cases[] = {
        {"table entry past the end", [](std::vector<uint8_t>& b) { PutU32(b, 16, 0xFFFFFFF0u); }},
        {"huge table count", [](std::vector<uint8_t>& b) { PutU32(b, 12, 0x40000000u); }},
        {"huge field count", [](std::vector<uint8_t>& b) { PutU32(b, GROUP + 4, 0x0FFFFFFFu); }},
        {"field data past the end",
         [](std::vector<uint8_t>& b) { PutU32(b, GROUP + 8 + 12, 0xFFFFFFFCu); }},
        {"field size wraps 32 bits",
         [](std::vector<uint8_t>& b) { PutU32(b, GROUP + 8 + 16, 0xFFFFFFFFu); }},
        {"huge element count",
         [](std::vector<uint8_t>& b) { PutU32(b, GROUP + 8 + 8, 0x7FFFFFFFu); }},
        {"huge child count", [](std::vector<uint8_t>& b) { PutU32(b, CHILDREN_ENTRY + 8, 0x7FFFFFFFu); }},
        {"child inside its parent's header",
         [](std::vector<uint8_t>& b) { PutU32(b, CHILDREN_ENTRY + 12, GROUP); }},
        {"child field count past its field",
         [=](std::vector<uint8_t>& b) { PutU32(b, childrenOffset + 4, 1000); }},
        {"elements that do not divide the size",
         [](std::vector<uint8_t>& b) { PutU32(b, GROUP + 8 + 8, 3); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = valid;
        c.damage(bytes);
        OChunkReader reader;
        // A file may be refused at opening or only when its chunks are reached, so both outcomes
        // pass. The case name doubles as the file name, which is how it turns up in the log text
        // below.
        if (reader.OpenFromMemory(c.name, bytes) > 0) {
            EXPECT_FALSE(LoadTree(reader)) << c.name;
        }
        EXPECT_EQ(reader.GetDepth(), 0u) << c.name;
    }
    // Every cut of the file fails (or, at the ends of whole chunks, loads less).
    for (size_t size = 0; size < valid.size(); ++size) {
        OChunkReader reader;
        if (reader.OpenFromMemory("cut.yrn", std::vector<uint8_t>(valid.begin(), valid.begin() + size)) > 0) {
            EXPECT_FALSE(LoadTree(reader)) << size;
        }
    }
    std::string text = log.Text();
    EXPECT_NE(text.find("lies outside its container"), std::string::npos);
    EXPECT_NE(text.find("is malformed in field data past the end"), std::string::npos);
    EXPECT_NE(text.find("do not fit the chunk"), std::string::npos);
    EXPECT_NE(text.find("has 3 elements in 4 bytes"), std::string::npos);
}

TEST(OChunkReader, AnEmptyFieldMayPointAnywhere)
{
    OChunkWriter writer;
    int object = 0;
    const int value = 3;
    writer.BeginChunk(40, nullptr, &object);
    writer.WriteFieldBytes(30, 1, nullptr, 8, 0); // a group without children
    writer.WriteField(R::CODE_INTEGER, 2, &value, 1);
    writer.EndChunk();
    std::vector<uint8_t> bytes = Save(writer);
    // Byte 40 is +12 of the first entry, which starts at 28. With no elements there is no data to
    // reach, so this offset must not make the whole chunk malformed.
    PutU32(bytes, 20 + 8 + 12, 0xFFFFFFFFu); // the empty field's offset
    OChunkReader reader;
    ASSERT_EQ(reader.OpenFromMemory("empty-field.yrn", bytes), 1);
    ASSERT_TRUE(reader.BeginChunk(40, 0, &object));
    EXPECT_EQ(reader.FindField(30, 1), 0u);
    EXPECT_FALSE(reader.BeginChunk(30, 0, &value));
    EXPECT_EQ(reader.FindField(R::CODE_INTEGER, 2), 1u);
    reader.EndChunk();
}

TEST(OChunkReader, NestingDeeperThanTheCapIsRefused)
{
    LogCapture log;
    constexpr int LEVELS = 70;
    OChunkWriter writer;
    int objects[LEVELS] = {};
    // Each level needs an object of its own, since a repeated address would re-enter the open
    // chunk instead of nesting. The field written after each BeginChunk gives the next level a
    // place to hang.
    for (int i = 0; i < LEVELS; ++i) {
        writer.BeginChunk(30, nullptr, &objects[i]);
        writer.WriteFieldBytes(30, 1, nullptr, 0, 1);
    }
    for (int i = 0; i < LEVELS; ++i) {
        writer.EndChunk();
    }
    OChunkReader reader;
    ASSERT_EQ(reader.OpenFromMemory("deep.yrn", Save(writer)), 1);
    int depth = 0;
    // The loop ends at the refused call, so depth counts the chunks really opened. FindField
    // selects the field whose child the next pass opens; without it no child would be prepared.
    while (reader.BeginChunk(30, 0, &objects[depth])) {
        ++depth;
        ASSERT_EQ(reader.FindField(30, 1), 1u);
    }
    EXPECT_EQ(depth, static_cast<int>(R::MAX_NESTING));
    while (depth-- > 0) {
        reader.EndChunk();
    }
    EXPECT_EQ(reader.GetDepth(), 0u);
    EXPECT_NE(log.Text().find("chunks nested deeper than 64 in deep.yrn"), std::string::npos);
}
} // namespace
