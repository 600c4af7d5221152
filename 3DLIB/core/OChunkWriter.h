#pragma once

#include "platform/PPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OChunkField;
class OVector2;
class OVector3;
class OVector4;
class OQuaternion;
class OMatrix4;

// Builds a chunk tree in memory with the calling pattern of OChunkReader
// (BeginChunk, WriteField per field, EndChunk; a base class re-enters the
// chunk of the same object), then stores it in the layout the reader reads.
// Field values are not copied: the data must live until the tree is saved.
class OChunkWriter {
public:
    struct Chunk {
        Chunk();
        ~Chunk();
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;

        std::unique_ptr<std::string> name; // null when none was given
        OChunkWriter* writer = nullptr;
        OChunkField* parentField = nullptr; // null at top level
        const void* object = nullptr;
        int reentry = 0;
        uint32_t chunkId = 0;
        uint32_t fieldCount = 0;
        std::vector<std::unique_ptr<OChunkField>> fields;
        uint64_t size = 0;
    };

    // The first 12 bytes of every file this writer stores.
    static constexpr char FILE_MAGIC[13] = "GLIMMERCHUNK";

    OChunkWriter();
    ~OChunkWriter();

    OChunkWriter(const OChunkWriter&) = delete;
    OChunkWriter& operator=(const OChunkWriter&) = delete;

    bool BeginChunk(uint32_t chunkId, const char* name, const void* object);
    bool EndChunk();

    // Adds a field to the open chunk and returns its byte size: count x element
    // size for a plain code, 0 for a nested-chunk code (its children grow it).
    // Adds nothing and returns 0 without an open chunk or for a reference type.
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const char* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const signed char* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const unsigned char* data, uint32_t count,
                        uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const int16_t* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const uint16_t* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const int32_t* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const uint32_t* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const float* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const int64_t* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const double* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const OVector2* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const OVector3* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const OVector4* data, uint32_t count, uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const OQuaternion* data, uint32_t count,
                        uint32_t flags = 0);
    uint32_t WriteField(uint32_t type, uint32_t fieldId, const OMatrix4* data, uint32_t count, uint32_t flags = 0);
    // Any other element size (records of the owners' own layout); also the
    // field that holds nested chunks, where data and elementSize do not matter.
    uint32_t WriteFieldBytes(uint32_t type, uint32_t fieldId, const void* data, uint32_t elementSize,
                             uint32_t count, uint32_t flags = 0);

    // A copy the writer keeps until it is destroyed: the data of a field made
    // only for the write (indices computed from pointers, say).
    const int32_t* KeepCopy(std::vector<int32_t> values);

    // The finished top-level chunks, in the order they were closed.
    const std::vector<std::unique_ptr<Chunk>>& GetChunks() const { return chunks; }
    size_t GetDepth() const { return stack.size(); }

    // The whole file: header, table of contents and every finished top-level
    // chunk. False (with a log line) when a chunk is still open or the file
    // would pass the 32-bit offsets of the layout.
    [[nodiscard]] bool SaveToBuffer(std::vector<uint8_t>& out) const;
    // The same, written atomically: the old file is untouched on failure.
    [[nodiscard]] bool SaveToFile(const std::string& fileName, PPathOrigin origin = PPathOrigin::DATA) const;

private:
    std::vector<std::unique_ptr<Chunk>> stack;
    std::vector<std::unique_ptr<Chunk>> chunks;
    // Moving a vector keeps its buffer, so the pointers handed out stay valid.
    std::vector<std::vector<int32_t>> kept;
};
