/*
 * Plays position keys into three consecutive floats owned by someone else. The base class supplies
 * the clock and key times, Read or SetKeys the positions, and SetTarget the floats; Apply then
 * interpolates linearly between the two keys around the current time. Copies share the key array,
 * so editing keys through one copy changes them for the others.
 */
#include "scene/OAniVector.h"

#include "core/O3D.h"
#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"

namespace {
constexpr uint32_t TYPE_KEYS = OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | OChunkReader::CODE_VECTOR3;
}

OAniVector::OAniVector() = default;

OAniVector::OAniVector(const OAniVector& other)
    : OAni(other), keys(other.keys), keyValueCount(other.keyValueCount), target(other.target)
{
}

OAniVector& OAniVector::operator=(const OAniVector& other)
{
    OAni::operator=(other);
    keys = other.keys;
    keyValueCount = other.keyValueCount;
    target = other.target;
    return *this;
}

OAniVector::~OAniVector()
{
    OAniVector::Clear();
}

void OAniVector::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    OAni::Write(writer, name);
    // An empty track stores no key field; Read then gets a count of 0 and still succeeds.
    if (keys && keyValueCount > 0) {
        writer.WriteField(TYPE_KEYS, FIELD_KEYS, keys.Get(), static_cast<uint32_t>(keyValueCount));
    }
    writer.EndChunk();
}

bool OAniVector::Read(OChunkReader& reader, int index)
{
    if (!BeginRead(reader, CHUNK_ID, index)) {
        return false;
    }
    keyValueCount = ReadArray(reader, TYPE_KEYS, FIELD_KEYS, keys);
    if (keyValueCount != 0) {
        LimitKeyCount(keyValueCount, "OAniVector::Read: field 11");
    }
    return reader.EndChunk();
}

void OAniVector::Clear()
{
    OAni::Clear();
    keys.Reset(nullptr);
    keyValueCount = 0;
    target = nullptr;
}

void OAniVector::Dump(FILE* out) const
{
    std::fprintf(out, "OAniVector:\n");
    OAni::Dump(out);
    std::fprintf(out, "frames[] = { ");
    DumpValues(out, keys.Get(), ShownKeys(keyValueCount));
    std::fprintf(out, " }\n");
}

void OAniVector::Apply()
{
    if (!keys || target == nullptr || !HasKeyPair(keyValueCount)) {
        return;
    }
    const int k = GetUpperKey();
    const OVector3& a = keys[k - 1];
    // With x going from 2 to 6 and a fraction of 0.25, the written x is 3.
    const OVector3 value = a + (keys[k] - a) * GetFraction();
    target[0] = value.x;
    target[1] = value.y;
    target[2] = value.z;
}

void OAniVector::TransformKeys(const O3D& node)
{
    for (int i = 0; i < keyValueCount; ++i) {
        // Works in place on the shared array: call it once per array, not once per copy, or the
        // node's frame is applied repeatedly.
        keys[i] = node.frame.TransformPoint(keys[i]);
    }
}

void OAniVector::SetKeys(int count, OArrayPtr<OVector3> newKeys)
{
    keys = newKeys;
    keyValueCount = keys && count > 0 ? count : 0;
}
