/*
 * Checks the chunk writer at two levels: the tree it keeps in memory, through byte sizes, counts
 * and parent links, and the saved form, by reading it back with the chunk reader or by expecting
 * the save to be refused. Fields go to the innermost open chunk, and a chunk opened inside another
 * hangs under the field written last. BeginChunk and EndChunk must balance before saving.
 */
#include "core/OChunkWriter.h"

#include "core/OChunkField.h"
#include "core/OChunkReader.h"
#include "core/OMatrix4.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {
using R = OChunkReader;

TEST(OChunkWriter, SizesOfFieldsChunksAndNestedFields)
{
    OChunkWriter writer;
    OMatrix4 frame;
    int active = 1;
    int node = 0;
    EXPECT_EQ(writer.WriteField(R::CODE_INTEGER, 1, &active, 1), 0u); // no open chunk
    ASSERT_TRUE(writer.BeginChunk(29, "node", &node));
    EXPECT_EQ(writer.WriteField(R::CODE_MATRIX, 1, &frame, 1), 64u);
    EXPECT_EQ(writer.WriteField(R::CODE_INTEGER, 2, &active, 1), 4u);
    // A reference field is skipped: it returns 0 and adds no entry, so the chunk below counts only
    // two fields.
    EXPECT_EQ(writer.WriteField(R::CODE_INTEGER | R::FLAG_REFERENCE, 3, &active, 1), 0u);
    ASSERT_TRUE(writer.EndChunk());
    ASSERT_EQ(writer.GetChunks().size(), 1u);
    const OChunkWriter::Chunk& chunk = *writer.GetChunks()[0];
    // Eight bytes of chunk header, then a 20-byte entry plus the data for each field: 20 + 64 for
    // the matrix and 20 + 4 for the integer.
    EXPECT_EQ(chunk.size, 116u); // 8 + 84 + 24
    EXPECT_EQ(chunk.fieldCount, 2u);
    EXPECT_EQ(*chunk.name, "node");

    int group = 0;
    int children[2] = {};
    writer.BeginChunk(40, nullptr, &group);
    // With null data the field adds no bytes yet. Its size comes from the two child chunks of 32
    // bytes, 64 in all, and not from 8 times 2.
    EXPECT_EQ(writer.WriteFieldBytes(30 | R::FLAG_ARRAY | R::FLAG_HANDLE, 7, nullptr, 8, 2), 0u);
    for (int& child : children) {
        writer.BeginChunk(30, nullptr, &child);
        writer.WriteField(R::CODE_INTEGER, 2, &active, 1); // 8 + 24 = 32 bytes
        writer.EndChunk();
    }
    writer.EndChunk();
    const OChunkWriter::Chunk& parent = *writer.GetChunks()[1];
    EXPECT_EQ(parent.name, nullptr);
    ASSERT_EQ(parent.fields.size(), 1u);
    EXPECT_EQ(parent.fields[0]->size, 64u);
    EXPECT_EQ(parent.fields[0]->chunks.size(), 2u);
    EXPECT_EQ(parent.fields[0]->chunks[0]->parentField, parent.fields[0].get());
    EXPECT_EQ(parent.size, 8u + 20u + 64u);
    EXPECT_TRUE(writer.EndChunk()); // nothing open
}

TEST(OChunkWriter, BaseClassesShareTheChunkOfTheSameObject)
{
    OChunkWriter writer;
    int model = 0;
    int value = 7;
    writer.BeginChunk(30, "model", &model);
    writer.WriteField(R::CODE_INTEGER, 10, &value, 1);
    writer.BeginChunk(29, "model", &model); // the node base re-enters
    writer.WriteField(R::CODE_INTEGER, 2, &value, 1);
    writer.EndChunk();
    EXPECT_EQ(writer.GetDepth(), 1u);
    writer.EndChunk();
    ASSERT_EQ(writer.GetChunks().size(), 1u);
    // The outer call decides the id: the 29 of the re-entry leaves no trace, while its field joins
    // the first one in the same chunk.
    EXPECT_EQ(writer.GetChunks()[0]->chunkId, 30u);
    EXPECT_EQ(writer.GetChunks()[0]->fieldCount, 2u);
}

TEST(OChunkWriter, SavedNestedTreeReadsBack)
{
    TempFolder folder;
    OChunkWriter writer;
    int root = 0;
    int children[2] = {};
    int grandchild = 0;
    const int rootValue = 11;
    const float childValues[2] = {1.25f, -8.5f};
    const char name[] = "inner";
    writer.BeginChunk(40, "root", &root);
    writer.WriteField(R::CODE_INTEGER, 1, &rootValue, 1);
    writer.WriteFieldBytes(30, 2, nullptr, 8, 2);
    for (int i = 0; i < 2; ++i) {
        writer.BeginChunk(i == 0 ? 30 : 40, nullptr, &children[i]);
        writer.WriteField(R::CODE_FLOAT, 1, &childValues[i], 1);
        if (i == 1) {
            writer.WriteFieldBytes(31, 3, nullptr, 8, 1);
            writer.BeginChunk(31, nullptr, &grandchild);
            writer.WriteField(R::CODE_INTEGER, 4, name, sizeof(name));
            writer.EndChunk();
        }
        writer.EndChunk();
    }
    writer.EndChunk();
    writer.BeginChunk(29, nullptr, &grandchild); // a second top-level chunk
    // Reusing the grandchild's address is fine here: its earlier chunk is closed, so the call
    // above starts a new one.
    writer.WriteField(R::CODE_INTEGER, 1, &rootValue, 1);
    writer.EndChunk();
    folder.Write("DATA/other.txt", "");
    ASSERT_TRUE(writer.SaveToFile("DATA/tree.yrn"));

    OChunkReader reader;
    // Open returns the number of top-level chunks, here the 40 at index 0 and the 29 at index 1.
    ASSERT_EQ(reader.Open("data/TREE.yrn"), 2); // names resolve without regard to case
    int readRoot = 0;
    ASSERT_TRUE(reader.BeginChunk(40, 0, &readRoot));
    int value = 0;
    ASSERT_EQ(reader.FindField(R::CODE_INTEGER, 1), 1u);
    ASSERT_TRUE(reader.ReadField(&value, 1));
    EXPECT_EQ(value, 11);
    ASSERT_EQ(reader.FindField(30, 2), 2u);
    const uint32_t ids[2] = {30, 40};
    int readChildren[2] = {};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(reader.GetFieldType(), ids[i]);
        ASSERT_TRUE(reader.BeginChunk(ids[i], 0, &readChildren[i]));
        float f = 0;
        ASSERT_EQ(reader.FindField(R::CODE_FLOAT, 1), 1u);
        ASSERT_TRUE(reader.ReadField(&f, 1));
        EXPECT_EQ(f, childValues[i]);
        if (i == 1) {
            ASSERT_EQ(reader.FindField(31, 3), 1u);
            int readGrandchild = 0;
            ASSERT_TRUE(reader.BeginChunk(31, 0, &readGrandchild));
            char text[16] = {};
            // Six elements are stored, five letters and the terminator; the read below asks for 16
            // and gets those six.
            ASSERT_EQ(reader.FindField(R::CODE_INTEGER, 4), sizeof(name));
            ASSERT_TRUE(reader.ReadField(text, sizeof(text)));
            EXPECT_STREQ(text, "inner");
            reader.EndChunk();
        }
        reader.EndChunk();
    }
    reader.EndChunk();
    ASSERT_TRUE(reader.BeginChunk(29, 1, &readRoot));
    EXPECT_EQ(reader.FindField(R::CODE_INTEGER, 1), 1u);
    reader.EndChunk();
}

TEST(OChunkWriter, SavingRefusesOpenChunksAndMissingData)
{
    TempFolder folder;
    OChunkWriter open;
    int object = 0;
    open.BeginChunk(29, nullptr, &object);
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(open.SaveToBuffer(bytes));

    OChunkWriter missing;
    missing.BeginChunk(29, nullptr, &object);
    missing.WriteFieldBytes(R::CODE_INTEGER, 1, nullptr, 4, 1);
    missing.EndChunk();
    folder.Write("old.yrn", "old");
    // No child chunk follows to supply the content, so the null data makes the save fail, and the
    // file already on disk must survive that.
    EXPECT_FALSE(missing.SaveToFile("old.yrn"));
    EXPECT_EQ(folder.Read("old.yrn"), "old");

    // A child opened after a plain field hangs under that field, whose size
    // then counts the child too: saving must not copy that many value bytes.
    OChunkWriter misplaced;
    int value = 1;
    int child = 0;
    misplaced.BeginChunk(30, nullptr, &object);
    misplaced.WriteField(R::CODE_INTEGER, 1, &value, 1);
    misplaced.BeginChunk(29, nullptr, &child);
    misplaced.WriteField(R::CODE_INTEGER, 2, &value, 1);
    misplaced.EndChunk();
    misplaced.EndChunk();
    // The field's size is 4 for the value plus 32 for the child, 36 in all, while only 4 bytes
    // stand behind the value pointer.
    EXPECT_FALSE(misplaced.SaveToBuffer(bytes));
    EXPECT_TRUE(bytes.empty());
}
} // namespace
