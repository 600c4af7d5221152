/*
 * Plays orientation keys into a borrowed matrix. The base class holds the key times and the clock;
 * Read or SetKeys supplies the quaternions, SetTarget binds the matrix, and Apply then blends the
 * two keys around the current time. Until keys and target are both there, Apply leaves everything
 * alone.
 */
#include "scene/OAniRotate.h"

#include "core/O3D.h"
#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/OMatrix4.h"

namespace {
// Write and Read share this type word, so the field is looked up under the flags it was stored
// with.
constexpr uint32_t TYPE_KEYS = OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | OChunkReader::CODE_QUATERNION;
}

OAniRotate::OAniRotate() = default;

OAniRotate::OAniRotate(const OAniRotate& other)
    : OAni(other), keys(other.keys), keyValueCount(other.keyValueCount), target(other.target)
{
}

OAniRotate& OAniRotate::operator=(const OAniRotate& other)
{
    OAni::operator=(other);
    keys = other.keys;
    keyValueCount = other.keyValueCount;
    target = other.target;
    return *this;
}

OAniRotate::~OAniRotate()
{
    OAniRotate::Clear();
}

void OAniRotate::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    OAni::Write(writer, name);
    writer.WriteField(TYPE_KEYS, FIELD_KEYS, keys.Get(), static_cast<uint32_t>(keyValueCount));
    writer.EndChunk();
}

bool OAniRotate::Read(OChunkReader& reader, int index)
{
    if (!BeginRead(reader, CHUNK_ID, index)) {
        return false;
    }
    keyValueCount = ReadArray(reader, TYPE_KEYS, FIELD_KEYS, keys);
    if (keyValueCount != 0) {
        LimitKeyCount(keyValueCount, "OAniRotate::Read: field 21");
    }
    return reader.EndChunk();
}

void OAniRotate::Clear()
{
    OAni::Clear();
    // Drops this track's handle only; copies that share the array keep their keys. The target is
    // borrowed, so it is forgotten, not deleted.
    keys.Reset(nullptr);
    keyValueCount = 0;
    target = nullptr;
}

void OAniRotate::Dump(FILE* out) const
{
    std::fprintf(out, "OAniRotate:\n");
    OAni::Dump(out);
    std::fprintf(out, "frames[] = { ");
    std::fprintf(out, "   x, y, z, w\n");
    DumpValues(out, keys.Get(), ShownKeys(keyValueCount));
    std::fprintf(out, " }\n");
}

void OAniRotate::Apply()
{
    if (!keys || target == nullptr || !HasKeyPair(keyValueCount)) {
        return;
    }
    const int k = GetUpperKey();
    OQuaternion::ToMatrix(*target, OQuaternion::Slerp(keys[k - 1], keys[k], GetFraction()));
}

void OAniRotate::TransformKeys(const O3D& node)
{
    for (int i = 0; i < keyValueCount; ++i) {
        OMatrix4 rotation;
        // ToMatrix fills just the 3 x 3 part, so the rest must be the identity before the product.
        rotation.SetIdentity();
        OQuaternion::ToMatrix(rotation, keys[i]);
        keys[i] = OQuaternion::FromMatrix(node.frame * rotation);
    }
}

void OAniRotate::SetKeys(int count, OArrayPtr<OQuaternion> newKeys)
{
    keys = newKeys;
    // A null handle or a count of -3 both give 0, which lets TransformKeys loop without testing
    // the handle.
    keyValueCount = keys && count > 0 ? count : 0;
}
