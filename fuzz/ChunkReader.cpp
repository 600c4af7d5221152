// Opens arbitrary bytes as a chunked model file and walks everything in it the
// way the engine's classes read themselves: every field id and type code of a
// small range, every destination element size, nested children, re-entry.
#include "core/OChunkReader.h"
#include "core/OMatrix4.h"
#include "core/OQuaternion.h"
#include "core/OVector2.h"
#include "core/OVector3.h"
#include "core/OVector4.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr uint32_t MAX_ELEMENTS = 4096;
constexpr uint32_t PLAIN_CODES[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint32_t NESTED_CODES[] = {29, 30, 31, 32, 33, 40, 41};

template <class T>
void ReadAs(OChunkReader& reader, uint32_t count)
{
    std::vector<T> values(std::min(count, MAX_ELEMENTS));
    (void)reader.ReadField(values.data(), static_cast<uint32_t>(values.size()));
}

void Walk(OChunkReader& reader, int index)
{
    char object = 0; // a distinct identity per level
    if (!reader.BeginChunk(0, index, &object)) {
        return;
    }
    // A base class re-entering the same chunk.
    if (reader.BeginChunk(0, index, &object)) {
        reader.EndChunk();
    }
    for (uint32_t id = 0; id < 12; ++id) {
        for (uint32_t code : PLAIN_CODES) {
            uint32_t count = 0;
            if (reader.FindField(code | OChunkReader::FLAG_ARRAY, id, &count) == 0) {
                continue;
            }
            uint32_t type = 0;
            reader.GetFieldType(&type);
            ReadAs<char>(reader, count);
            ReadAs<unsigned char>(reader, count);
            ReadAs<int16_t>(reader, count);
            ReadAs<int32_t>(reader, count);
            ReadAs<float>(reader, count);
            ReadAs<int64_t>(reader, count);
            ReadAs<double>(reader, count);
            ReadAs<OVector2>(reader, count);
            ReadAs<OVector3>(reader, count);
            ReadAs<OVector4>(reader, count);
            ReadAs<OQuaternion>(reader, count);
            ReadAs<OMatrix4>(reader, count);
        }
        for (uint32_t code : NESTED_CODES) {
            uint32_t count = reader.FindField(code, id);
            for (uint32_t i = 0; i < std::min(count, MAX_ELEMENTS); ++i) {
                reader.GetFieldType();
                Walk(reader, 0);
            }
        }
    }
    reader.EndChunk();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OChunkReader reader;
    int count = reader.OpenFromMemory("fuzz.yrn", std::vector<uint8_t>(data, data + size));
    for (int i = 0; i < std::min(count, 64); ++i) {
        Walk(reader, i);
        if (reader.GetDepth() != 0) {
            __builtin_trap(); // every entry must be balanced by its EndChunk
        }
    }
    return 0;
}
