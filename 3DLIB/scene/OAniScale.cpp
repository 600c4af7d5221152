/*
 * Plays scale keys, with optional orientation keys beside them, into the 3 x 3 part of a borrowed
 * matrix. The two arrays have separate counts but run on the one clock of the base class, so a
 * single key index and fraction serve both. Keys arrive through Read or the two setters, and the
 * target through SetTarget. Apply needs the scale keys and a target, while missing rotation keys
 * just mean an unrotated scale.
 */
#include "scene/OAniScale.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/OMatrix4.h"

namespace {
constexpr uint32_t TYPE_SCALE_KEYS = OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | OChunkReader::CODE_VECTOR3;
constexpr uint32_t TYPE_ROTATION_KEYS =
    OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | OChunkReader::CODE_QUATERNION;
}

OAniScale::OAniScale() = default;

OAniScale::OAniScale(const OAniScale& other)
    : OAni(other),
      scaleKeys(other.scaleKeys),
      scaleKeyCount(other.scaleKeyCount),
      rotationKeys(other.rotationKeys),
      rotationKeyCount(other.rotationKeyCount),
      target(other.target)
{
}

OAniScale& OAniScale::operator=(const OAniScale& other)
{
    OAni::operator=(other);
    scaleKeys = other.scaleKeys;
    scaleKeyCount = other.scaleKeyCount;
    rotationKeys = other.rotationKeys;
    rotationKeyCount = other.rotationKeyCount;
    target = other.target;
    return *this;
}

OAniScale::~OAniScale()
{
    OAniScale::Clear();
}

void OAniScale::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    // The base fields go inside this track's own chunk. The target is not stored, so the chunk
    // cannot restore it and SetTarget has to bind it.
    OAni::Write(writer, name);
    writer.WriteField(TYPE_SCALE_KEYS, FIELD_SCALE_KEYS, scaleKeys.Get(), static_cast<uint32_t>(scaleKeyCount));
    writer.WriteField(TYPE_ROTATION_KEYS, FIELD_ROTATION_KEYS, rotationKeys.Get(),
                      static_cast<uint32_t>(rotationKeyCount));
    writer.EndChunk();
}

bool OAniScale::Read(OChunkReader& reader, int index)
{
    if (!BeginRead(reader, CHUNK_ID, index)) {
        return false;
    }
    scaleKeyCount = ReadArray(reader, TYPE_SCALE_KEYS, FIELD_SCALE_KEYS, scaleKeys);
    // An absent array gives 0 and skips the limit; the track then still reads as valid, and Apply
    // finds nothing to play.
    if (scaleKeyCount != 0) {
        LimitKeyCount(scaleKeyCount, "OAniScale::Read: field 41");
    }
    // An absent or empty field 42 is the track without rotation keys.
    rotationKeyCount = ReadArray(reader, TYPE_ROTATION_KEYS, FIELD_ROTATION_KEYS, rotationKeys);
    if (rotationKeyCount != 0) {
        LimitKeyCount(rotationKeyCount, "OAniScale::Read: field 42");
    }
    return reader.EndChunk();
}

void OAniScale::Clear()
{
    OAni::Clear();
    scaleKeys.Reset(nullptr);
    scaleKeyCount = 0;
    rotationKeys.Reset(nullptr);
    rotationKeyCount = 0;
    target = nullptr;
}

void OAniScale::Dump(FILE* out) const
{
    std::fprintf(out, "OAniScale:\n");
    OAni::Dump(out);
    std::fprintf(out, "frames[] = { ");
    std::fprintf(out, "   x, y, z\n");
    DumpValues(out, scaleKeys.Get(), ShownKeys(scaleKeyCount));
    std::fprintf(out, "   x, y, z, w\n");
    DumpValues(out, rotationKeys.Get(), ShownKeys(rotationKeyCount));
    std::fprintf(out, " }\n");
}

void OAniScale::Apply()
{
    // Both keys k - 1 and k are read below, so the count has to cover the pair, not just one key.
    if (!scaleKeys || target == nullptr || !HasKeyPair(scaleKeyCount)) {
        return;
    }
    const int k = GetUpperKey();
    const float f = GetFraction();
    const OVector3& a = scaleKeys[k - 1];
    // Linear blend per axis: from (1, 1, 1) to (3, 1, 1) at f = 0.25 gives (1.5, 1, 1).
    const OVector3 s = a + (scaleKeys[k] - a) * f;
    OMatrix4 rotation;
    rotation.SetIdentity();
    // Rotation keys only count when they cover the same pair of keys.
    if (rotationKeys && HasKeyPair(rotationKeyCount)) {
        OQuaternion::ToMatrix(rotation, OQuaternion::Slerp(rotationKeys[k - 1], rotationKeys[k], f));
    }
    // Scaling columns, not rows, applies the scale before the rotation, so the model stretches
    // along the rotated axes.
    target->SetColumn(0, rotation.GetColumn(0) * s.x);
    target->SetColumn(1, rotation.GetColumn(1) * s.y);
    target->SetColumn(2, rotation.GetColumn(2) * s.z);
}

void OAniScale::SetScaleKeys(int count, OArrayPtr<OVector3> keys)
{
    scaleKeys = keys;
    // Tested after the assignment, so a null handle forces the count to 0 whatever the caller
    // passed.
    scaleKeyCount = scaleKeys && count > 0 ? count : 0;
}

void OAniScale::SetRotationKeys(int count, OArrayPtr<OQuaternion> keys)
{
    rotationKeys = keys;
    rotationKeyCount = rotationKeys && count > 0 ? count : 0;
}
