/*
 * Plays per-element vector keys into chosen elements of a borrowed array. The frames form one flat
 * table with a row per key and a column per index. Validation happens when indices, frames or
 * target are set, not while playing: the setters end in Validate, and Apply relies on the flag it
 * leaves. Read only loads the arrays, so a target must be bound afterwards for the track to run.
 */
#include "scene/OAniVectorArray.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/OLog.h"

namespace {
constexpr uint32_t TYPE_INDICES = OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | OChunkReader::CODE_INTEGER;
constexpr uint32_t TYPE_FRAMES = OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | OChunkReader::CODE_VECTOR3;
}

OAniVectorArray::OAniVectorArray() = default;

OAniVectorArray::OAniVectorArray(const OAniVectorArray& other)
    : OAni(other),
      indices(other.indices),
      indexCount(other.indexCount),
      frames(other.frames),
      frameCount(other.frameCount),
      target(other.target),
      targetCount(other.targetCount),
      usable(other.usable)
{
}

OAniVectorArray& OAniVectorArray::operator=(const OAniVectorArray& other)
{
    OAni::operator=(other);
    indices = other.indices;
    indexCount = other.indexCount;
    frames = other.frames;
    frameCount = other.frameCount;
    target = other.target;
    targetCount = other.targetCount;
    // The result of the check travels with the arrays and target it was made for, so a copy can
    // play without binding again.
    usable = other.usable;
    return *this;
}

OAniVectorArray::~OAniVectorArray()
{
    OAniVectorArray::Clear();
}

void OAniVectorArray::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    OAni::Write(writer, name);
    if (indices && indexCount != 0) {
        writer.WriteField(TYPE_INDICES, FIELD_INDICES, indices.Get(), static_cast<uint32_t>(indexCount));
    }
    if (frames && frameCount != 0) {
        writer.WriteField(TYPE_FRAMES, FIELD_FRAMES, frames.Get(), static_cast<uint32_t>(frameCount));
    }
    writer.EndChunk();
}

bool OAniVectorArray::Read(OChunkReader& reader, int index)
{
    if (!BeginRead(reader, CHUNK_ID, index)) {
        return false;
    }
    indexCount = ReadArray(reader, TYPE_INDICES, FIELD_INDICES, indices);
    // Frames belong to indices: without them they could not be placed.
    if (indexCount != 0) {
        frameCount = ReadArray(reader, TYPE_FRAMES, FIELD_FRAMES, frames);
    }
    return reader.EndChunk();
}

void OAniVectorArray::Clear()
{
    OAni::Clear();
    indices.Reset(nullptr);
    indexCount = 0;
    frames.Reset(nullptr);
    frameCount = 0;
    target = nullptr;
    targetCount = 0;
    // The flag must fall together with the pointers, because Apply tests it in place of the
    // handles and the target.
    usable = false;
}

void OAniVectorArray::Dump(FILE* out) const
{
    std::fprintf(out, "OAniVectorArray:\n");
    OAni::Dump(out);
    std::fprintf(out, "nIndices = %d\n", indexCount);
    std::fprintf(out, "indices[]= { ");
    for (int i = 0; i < indexCount; ++i) {
        std::fprintf(out, "%d, ", indices[i]);
    }
    std::fprintf(out, " }\n");
    std::fprintf(out, "frames[] = { ");
    DumpValues(out, frames.Get(), ShownKeys(frameCount));
    std::fprintf(out, " }\n");
}

void OAniVectorArray::Apply()
{
    // The flag already covers null handles, the frame count and the index range; only the clock's
    // position is left to test.
    if (!usable || !HasKeyPair(GetKeyCount())) {
        return;
    }
    const int k = GetUpperKey();
    const float f = GetFraction();
    // Row k - 1 of the table. With 3 indices and k = 2, before covers frames 3 to 5 and after
    // covers 6 to 8. The casts widen the product before it is formed.
    const OVector3* before = frames.Get() + static_cast<size_t>(k - 1) * static_cast<size_t>(indexCount);
    const OVector3* after = before + indexCount;
    for (int i = 0; i < indexCount; ++i) {
        const OVector3& a = before[i];
        // Position i in the row goes to element indices[i]. If an index is listed twice, the later
        // entry wins.
        target[indices[i]] = a + (after[i] - a) * f;
    }
}

void OAniVectorArray::SetIndices(int count, OArrayPtr<int> newIndices)
{
    indices = newIndices;
    indexCount = indices && count > 0 ? count : 0;
    Validate();
}

void OAniVectorArray::SetFrames(int count, OArrayPtr<OVector3> newFrames)
{
    frames = newFrames;
    frameCount = frames && count > 0 ? count : 0;
    Validate();
}

void OAniVectorArray::SetTarget(OVector3* array, int count)
{
    target = array;
    targetCount = array != nullptr && count > 0 ? count : 0;
    Validate();
}

void OAniVectorArray::Validate()
{
    usable = false;
    // Silent, because this is the normal state while the setters are called one after another.
    if (target == nullptr || !indices || !frames) {
        return;
    }
    // Computed in 64 bits so that large counts cannot overflow: 3 indices and 4 keys need 12
    // frames. Surplus frames are accepted and not played.
    const int64_t needed = int64_t{indexCount} * GetKeyCount();
    if (frameCount < needed) {
        g_Log.Print("OAniVectorArray::Validate: %d frames for %d indices and %d keys; track disabled", frameCount,
                    indexCount, GetKeyCount());
        return;
    }
    for (int i = 0; i < indexCount; ++i) {
        // With a target of 10 elements, 0 to 9 pass. One bad index disables the whole track.
        if (indices[i] < 0 || indices[i] >= targetCount) {
            g_Log.Print("OAniVectorArray::Validate: index %d is %d, outside the target of %d; track disabled", i,
                        indices[i], targetCount);
            return;
        }
    }
    usable = true;
}
