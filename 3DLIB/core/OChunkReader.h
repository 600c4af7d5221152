#pragma once

#include "platform/PPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OVector2;
class OVector3;
class OVector4;
class OQuaternion;
class OMatrix4;

// Reads a chunked model file: a table of top-level chunks, each a list of
// typed, numbered fields holding values or nested chunks. A class reads itself
// with BeginChunk (its id, index, this), FindField + ReadField per field, and
// EndChunk. Base classes call BeginChunk for the same object again: that is a
// re-entry, so every level of a hierarchy shares the subclass's one chunk.
//
// Model files come from outside, so every offset, size and count is checked
// against the file: a malformed file fails with a log line, never a read out
// of bounds. The whole file is held in memory while it is open.
class OChunkReader {
public:
    // Type words: bits 0-15 the code, the upper bits flags.
    static constexpr uint32_t TYPE_CODE_MASK = 0xFFFF;
    static constexpr uint32_t FLAG_ARRAY = 0x01000000;
    static constexpr uint32_t FLAG_HANDLE = 0x08000000;
    static constexpr uint32_t FLAG_REFERENCE = 0x20000000;
    static constexpr uint32_t CODE_INTEGER = 3;
    static constexpr uint32_t CODE_FLOAT = 4;
    static constexpr uint32_t CODE_VECTOR2 = 6;
    static constexpr uint32_t CODE_VECTOR3 = 7;
    static constexpr uint32_t CODE_VECTOR4 = 8;
    static constexpr uint32_t CODE_MATRIX = 9;
    static constexpr uint32_t CODE_QUATERNION = 10;
    static constexpr uint32_t CODE_COLOR = 11;
    // Codes below this hold values inline; codes above it are nested chunk ids.
    static constexpr uint32_t CODE_NESTED_LIMIT = 25;

    static constexpr size_t HEADER_SIZE = 16;
    static constexpr size_t CHUNK_HEADER_SIZE = 8;
    static constexpr size_t ENTRY_SIZE = 20;
    static constexpr size_t MAX_ELEMENT_SIZE = 128;
    // Chunks entered at once; deeper files are refused as malformed.
    static constexpr size_t MAX_NESTING = 64;

    OChunkReader();
    ~OChunkReader();

    OChunkReader(const OChunkReader&) = delete;
    OChunkReader& operator=(const OChunkReader&) = delete;

    // The number of top-level chunks; 0 on failure or for an empty table.
    int Open(const std::string& fileName, PPathOrigin origin = PPathOrigin::DATA);
    // The same on bytes already in memory; fileName only names them in the log.
    int OpenFromMemory(const std::string& fileName, std::vector<uint8_t> bytes);
    bool Close();

    // Enters the chunk at table index (top level) or the prepared nested child,
    // or re-enters the open chunk when it belongs to the same object. chunkId
    // is not checked.
    [[nodiscard]] bool BeginChunk(uint32_t chunkId, int index, const void* object);
    // The element count of the first field with this id and a compatible code
    // (equal, or integer and floating), 0 when none; also stored in outCount.
    uint32_t FindField(uint32_t type, uint32_t fieldId, uint32_t* outCount = nullptr);
    // The prepared nested child's chunk id, else the current field's type word
    // (0 for a field of nested chunks); 0 when there is neither.
    uint32_t GetFieldType(uint32_t* outType = nullptr);
    bool EndChunk();
    // The id stored in the header of the chunk entered last; 0 outside one.
    uint32_t GetChunkId() const { return stack.empty() ? 0 : stack.back()->chunkId; }

    // Reads at most count elements of the current field (never more than it
    // stores), converting from the stored form to the type asked of FindField
    // and the destination's element size. The char form is for strings: its
    // last element read is always a terminating zero.
    [[nodiscard]] bool ReadField(char* destination, uint32_t count);
    [[nodiscard]] bool ReadField(signed char* destination, uint32_t count);
    [[nodiscard]] bool ReadField(unsigned char* destination, uint32_t count);
    [[nodiscard]] bool ReadField(int16_t* destination, uint32_t count);
    [[nodiscard]] bool ReadField(uint16_t* destination, uint32_t count);
    [[nodiscard]] bool ReadField(int32_t* destination, uint32_t count);
    [[nodiscard]] bool ReadField(uint32_t* destination, uint32_t count);
    [[nodiscard]] bool ReadField(float* destination, uint32_t count);
    [[nodiscard]] bool ReadField(int64_t* destination, uint32_t count);
    [[nodiscard]] bool ReadField(double* destination, uint32_t count);
    [[nodiscard]] bool ReadField(OVector2* destination, uint32_t count);
    [[nodiscard]] bool ReadField(OVector3* destination, uint32_t count);
    [[nodiscard]] bool ReadField(OVector4* destination, uint32_t count);
    [[nodiscard]] bool ReadField(OQuaternion* destination, uint32_t count);
    [[nodiscard]] bool ReadField(OMatrix4* destination, uint32_t count);

    const std::string& GetFileName() const { return fileName; }
    size_t GetDepth() const { return stack.size(); }

private:
    struct Entry {
        uint32_t fieldId = 0;
        uint32_t type = 0;
        uint32_t count = 0;
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    struct Context {
        const void* object = nullptr;
        int reentry = 0;
        uint32_t chunkId = 0;
        uint32_t fieldCount = 0;
        std::vector<Entry> entries;
        int currentField = -1;
        uint32_t requestedType = 0;
        std::unique_ptr<Context> child;
        bool childReady = false;
        uint64_t offset = 0;
        uint64_t size = 0;
    };

    int OpenBytes();
    // Loads the chunk at offset, which must lie wholly before end.
    bool LoadChunk(Context& context, uint64_t offset, uint64_t end);
    bool ReadElements(void* destination, uint32_t elementSize, uint32_t count, bool terminate);
    uint32_t ReadU32(uint64_t at) const;

    uint8_t header[HEADER_SIZE] = {};
    std::vector<uint32_t> table;
    std::vector<std::unique_ptr<Context>> stack;
    uint64_t position = 0;
    std::vector<uint8_t> bytes;
    bool isOpen = false;
    std::string fileName;
};
