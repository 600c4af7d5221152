/*
 * Builds a tree of chunks in memory and lays it out as one file image. BeginChunk pushes a chunk
 * on a stack, the WriteField overloads funnel into WriteFieldBytes, which appends a field to the
 * chunk on top, and EndChunk computes the chunk's size and hands it to its parent field or to the
 * finished list. SaveToBuffer needs the stack empty; it writes the header and the table of
 * offsets, then AppendChunk recurses through each tree. Sizes are settled while chunks close, from
 * the innermost outwards, so saving only has to follow and check them.
 */
#include "core/OChunkWriter.h"

#include "core/OChunkField.h"
#include "core/OChunkReader.h"
#include "core/OLog.h"
#include "core/OMatrix4.h"
#include "core/OQuaternion.h"
#include "core/OVector2.h"
#include "core/OVector3.h"
#include "core/OVector4.h"
#include "platform/PFile.h"

#include <cstring>
#include <utility>

namespace {
// Least significant byte first, whatever the host's byte order. The four bytes at the offset must
// already exist in out; nothing is grown here.
void PutU32(std::vector<uint8_t>& out, uint64_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Lays the chunk out at out's end: header, entries, then each field's data
// (the values, or the children end to end).
bool AppendChunk(const OChunkWriter::Chunk& chunk, std::vector<uint8_t>& out)
{
    // Positions are kept as offsets, not pointers, because out reallocates as values and children
    // are appended. A chunk at offset 20 with one field of three 4-byte values has its entry at 28
    // and its data at 48, and ends at 60.
    uint64_t offset = out.size();
    uint64_t entriesAt = offset + OChunkReader::CHUNK_HEADER_SIZE;
    uint64_t dataAt = entriesAt + OChunkReader::ENTRY_SIZE * chunk.fields.size();
    // The size EndChunk computed covers the entries, the values and the children, so this one test
    // before anything is written keeps the offsets narrowed to 32 bits below from wrapping.
    if (offset + chunk.size > UINT32_MAX) {
        g_Log.Error("OChunkWriter::SaveToBuffer: chunk %u would end past 4 GB", chunk.chunkId);
        return false;
    }
    // Room for all entries is made first, so that field data lands after the last entry while the
    // entries are filled in one by one.
    out.resize(dataAt, 0);
    PutU32(out, offset, chunk.chunkId);
    PutU32(out, offset + 4, static_cast<uint32_t>(chunk.fields.size()));
    for (size_t i = 0; i < chunk.fields.size(); ++i) {
        const OChunkField& field = *chunk.fields[i];
        uint64_t entry = entriesAt + OChunkReader::ENTRY_SIZE * i;
        // The end of out before this field's data is where that data will start, counted from the
        // start of the file and not of the chunk.
        uint64_t fieldAt = out.size();
        PutU32(out, entry, field.fieldId);
        PutU32(out, entry + 4, field.type);
        PutU32(out, entry + 8, field.count);
        PutU32(out, entry + 12, static_cast<uint32_t>(fieldAt));
        PutU32(out, entry + 16, static_cast<uint32_t>(field.size));
        if ((field.type & OChunkReader::TYPE_CODE_MASK) < OChunkReader::CODE_NESTED_LIMIT) {
            // Its size then counts the children too, more than its values hold.
            if (!field.chunks.empty()) {
                g_Log.Error("OChunkWriter::SaveToBuffer: field %u of chunk %u holds values and nested chunks",
                            field.fieldId, chunk.chunkId);
                return false;
            }
            // A field of zero bytes may have a null pointer; its entry is still written, with the
            // offset where the next data goes.
            if (field.size != 0) {
                if (field.data == nullptr) {
                    g_Log.Error("OChunkWriter::SaveToBuffer: field %u of chunk %u has no data", field.fieldId,
                                chunk.chunkId);
                    return false;
                }
                const auto* values = static_cast<const uint8_t*>(field.data);
                out.insert(out.end(), values, values + field.size);
            }
        } else {
            // Children follow each other without an index of their own, so a reader finds the
            // second only by knowing where the first ends.
            for (const auto& child : field.chunks) {
                if (!AppendChunk(*child, out)) {
                    return false;
                }
            }
        }
        // The entry already holds the size summed by EndChunk. If the bytes appended differ, the
        // offsets would no longer match the data, so the save fails.
        if (out.size() - fieldAt != field.size) {
            g_Log.Error("OChunkWriter::SaveToBuffer: field %u of chunk %u holds %llu bytes, not %llu", field.fieldId,
                        chunk.chunkId, static_cast<unsigned long long>(out.size() - fieldAt),
                        static_cast<unsigned long long>(field.size));
            return false;
        }
    }
    return true;
}
} // namespace

// Defined here because the header only declares OChunkField, and destroying the unique_ptrs in
// fields needs the complete type.
OChunkWriter::Chunk::Chunk() = default;
OChunkWriter::Chunk::~Chunk() = default;

OChunkWriter::OChunkWriter() = default;
OChunkWriter::~OChunkWriter() = default;

bool OChunkWriter::BeginChunk(uint32_t chunkId, const char* name, const void* object)
{
    // Only the innermost open chunk is compared, and a null object never matches, so chunks begun
    // with null always nest. Each re-entry needs an EndChunk of its own.
    if (!stack.empty() && object != nullptr && stack.back()->object == object) {
        ++stack.back()->reentry;
        return true;
    }
    auto chunk = std::make_unique<Chunk>();
    if (name != nullptr) {
        chunk->name = std::make_unique<std::string>(name);
    }
    chunk->writer = this;
    // The chunk becomes a child of the field written last in the enclosing chunk, so the field
    // with the nested code must be written before its children begin. The raw pointer stays valid
    // when fields grows, since the vector holds unique_ptrs.
    if (!stack.empty() && !stack.back()->fields.empty()) {
        chunk->parentField = stack.back()->fields.back().get();
    }
    chunk->object = object;
    chunk->chunkId = chunkId;
    stack.push_back(std::move(chunk));
    return true;
}

// Without an open chunk this does nothing and still returns true.
bool OChunkWriter::EndChunk()
{
    if (stack.empty()) {
        return true;
    }
    Chunk& top = *stack.back();
    // With one re-entry the counter is 1: the first call brings it to 0 and returns, the second
    // brings it to -1 and closes the chunk.
    if (--top.reentry >= 0) {
        return true;
    }
    top.fieldCount = static_cast<uint32_t>(top.fields.size());
    // Eight bytes of header, then 20 per entry plus the field's data: one field of three 4-byte
    // values gives 8 + 20 + 12 = 40.
    top.size = OChunkReader::CHUNK_HEADER_SIZE;
    for (const auto& field : top.fields) {
        top.size += OChunkReader::ENTRY_SIZE + field->size;
    }
    std::unique_ptr<Chunk> chunk = std::move(stack.back());
    stack.pop_back();
    if (chunk->parentField != nullptr) {
        // The parent is still open, so its own total, taken when it closes, includes this growth.
        // Closing in any other order would leave the parent too small.
        chunk->parentField->size += chunk->size;
        chunk->parentField->chunks.push_back(std::move(chunk));
    } else if (stack.empty()) {
        chunks.push_back(std::move(chunk));
    } else {
        g_Log.Error("OChunkWriter::EndChunk: chunk %u was opened in a chunk without fields and is dropped",
                    chunk->chunkId);
    }
    return true;
}

// Every WriteField overload ends here. Only the pointer is stored, and count goes into the entry
// as given, also for nested chunks, where it is not compared with the children. A return of 0 does
// not by itself mean failure: nested and empty fields give it too.
uint32_t OChunkWriter::WriteFieldBytes(uint32_t type, uint32_t fieldId, const void* data, uint32_t elementSize,
                                       uint32_t count, uint32_t flags)
{
    if (stack.empty() || (type & OChunkReader::FLAG_REFERENCE) != 0) {
        return 0;
    }
    uint64_t size = 0;
    if ((type & OChunkReader::TYPE_CODE_MASK) < OChunkReader::CODE_NESTED_LIMIT) {
        // Multiplied in 64 bits: 0x40000000 elements of 4 bytes would wrap to 0 in 32 bits and
        // pass the test.
        size = uint64_t{count} * elementSize;
        if (size > UINT32_MAX) {
            g_Log.Error("OChunkWriter::WriteField: field %u of %u elements of %u bytes is too large", fieldId, count,
                        elementSize);
            return 0;
        }
    }
    auto field = std::make_unique<OChunkField>();
    field->fieldId = fieldId;
    field->type = type;
    field->count = count;
    field->size = size;
    field->data = data;
    field->flags = flags;
    stack.back()->fields.push_back(std::move(field));
    return static_cast<uint32_t>(size);
}

// The overloads differ only in the element size that follows from the pointer type. The type word
// is not checked against it, so the caller must pass a matching code.
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const char* data, uint32_t count, uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 1, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const signed char* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 1, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const unsigned char* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 1, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const int16_t* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 2, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const uint16_t* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 2, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const int32_t* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 4, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const uint32_t* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 4, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const float* data, uint32_t count, uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 4, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const int64_t* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 8, count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const double* data, uint32_t count, uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, 8, count, flags);
}
// The math types are stored as raw memory, so sizeof and the member order of these classes are
// part of the file format.
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const OVector2* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, sizeof(OVector2), count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const OVector3* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, sizeof(OVector3), count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const OVector4* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, sizeof(OVector4), count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const OQuaternion* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, sizeof(OQuaternion), count, flags);
}
uint32_t OChunkWriter::WriteField(uint32_t type, uint32_t fieldId, const OMatrix4* data, uint32_t count,
                                  uint32_t flags)
{
    return WriteFieldBytes(type, fieldId, data, sizeof(OMatrix4), count, flags);
}

bool OChunkWriter::SaveToBuffer(std::vector<uint8_t>& out) const
{
    out.clear();
    if (!stack.empty()) {
        g_Log.Error("OChunkWriter::SaveToBuffer: %zu chunks are still open", stack.size());
        return false;
    }
    // The table holds one 32-bit offset per top-level chunk after the 16-byte header, so with two
    // chunks the first starts at 24.
    uint64_t tableEnd = OChunkReader::HEADER_SIZE + uint64_t{4} * chunks.size();
    out.resize(tableEnd, 0);
    // Twelve bytes leave out the terminating zero of FILE_MAGIC; the chunk count takes the four
    // bytes after them.
    std::memcpy(out.data(), FILE_MAGIC, 12);
    PutU32(out, 12, static_cast<uint32_t>(chunks.size()));
    for (size_t i = 0; i < chunks.size(); ++i) {
        // Must come before AppendChunk, which starts the chunk at the current end of out. An
        // offset too large for 32 bits is not kept, because AppendChunk then fails.
        PutU32(out, OChunkReader::HEADER_SIZE + 4 * i, static_cast<uint32_t>(out.size()));
        if (!AppendChunk(*chunks[i], out)) {
            // Emptied so that a caller never sees half a file.
            out.clear();
            return false;
        }
    }
    return true;
}

bool OChunkWriter::SaveToFile(const std::string& fileName, PPathOrigin origin) const
{
    // The image is complete in memory before the file is touched.
    std::vector<uint8_t> out;
    if (!SaveToBuffer(out)) {
        return false;
    }
    if (!PWriteFileAtomic(fileName, out.data(), out.size(), origin)) {
        g_Log.Error("OChunkWriter::SaveToFile: can't write %s", fileName.c_str());
        return false;
    }
    return true;
}

// An empty list may give a null pointer, which a field of count 0 accepts.
const int32_t* OChunkWriter::KeepCopy(std::vector<int32_t> values)
{
    kept.push_back(std::move(values));
    return kept.back().data();
}
