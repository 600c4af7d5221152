/*
 * Runs the clock of a keyframe track and reads and writes its base fields. Advance moves the time,
 * folds it into one unit, finds the pair of keys around it and the fraction between them, then has
 * the kind's Apply write the pose. SetKey applies that same stored pair and fraction again. New
 * key times, also those read from a chunk, go through SetTimes, which clears the track and
 * restarts its range.
 */
#include "scene/OAni.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/OLog.h"
#include "core/OQuaternion.h"
#include "core/OVector3.h"

#include <cfloat>
#include <cmath>

namespace {
constexpr uint32_t TYPE_TIME_SCALE = OChunkReader::CODE_FLOAT;
constexpr uint32_t TYPE_PAUSED = OChunkReader::CODE_INTEGER;
constexpr uint32_t TYPE_TIMES = OChunkReader::FLAG_ARRAY | OChunkReader::FLAG_HANDLE | OChunkReader::CODE_FLOAT;
}

OAni::OAni()
{
    // SetRange calls Advance, which could reach the pure virtual Apply; during construction there
    // are no keys yet, so Advance returns first.
    SetRange(0.0f, -1.0f);
}

OAni::OAni(const OAni& other)
{
    CopyClock(other);
}

OAni& OAni::operator=(const OAni& other)
{
    if (this != &other) {
        CopyClock(other);
    }
    return *this;
}

OAni::~OAni() = default;

// Copy constructor and assignment both rely on this list, so a new clock field must be added here
// or copies will lose it.
void OAni::CopyClock(const OAni& other)
{
    timeScale = other.timeScale;
    time = other.time;
    fraction = other.fraction;
    upperKey = other.upperKey;
    paused = other.paused;
    finished = other.finished;
    keyCount = other.keyCount;
    keyTimes = other.keyTimes;
    rangeStart = other.rangeStart;
    rangeEnd = other.rangeEnd;
    wrappedTime = other.wrappedTime;
}

void OAni::Write(OChunkWriter& writer, const char* name)
{
    writer.BeginChunk(CHUNK_ID, name, this);
    writer.WriteField(TYPE_TIME_SCALE, FIELD_TIME_SCALE, &timeScale, 1);
    writer.WriteField(TYPE_PAUSED, FIELD_PAUSED, &paused, 1);
    // A track without keys gets no times field; Read then finds a count of 0 and leaves the track
    // cleared.
    if (keyTimes && keyCount > 0) {
        writer.WriteField(TYPE_TIMES, FIELD_TIMES, keyTimes.Get(), static_cast<uint32_t>(keyCount));
    }
    writer.EndChunk();
}

bool OAni::Read(OChunkReader& reader, int index)
{
    Clear();
    if (!reader.BeginChunk(CHUNK_ID, index, this)) {
        return false;
    }
    if (reader.FindField(TYPE_TIME_SCALE, FIELD_TIME_SCALE) != 0) {
        // Reading into a local first keeps the current time scale when the field cannot be read.
        float stored = 0.0f;
        if (reader.ReadField(&stored, 1)) {
            timeScale = stored;
        }
    }
    if (reader.FindField(TYPE_PAUSED, FIELD_PAUSED) != 0) {
        int32_t stored = 0;
        if (reader.ReadField(&stored, 1)) {
            paused = stored;
        }
    }
    OArrayPtr<float> times;
    const int count = ReadArray(reader, TYPE_TIMES, FIELD_TIMES, times);
    if (count != 0) {
        SetTimes(count, times);
    }
    return reader.EndChunk();
}

bool OAni::BeginRead(OChunkReader& reader, uint32_t chunkId, int index)
{
    if (!reader.BeginChunk(chunkId, index, this)) {
        Clear();
        return false;
    }
    // The qualified name runs the base version; a virtual call would enter the kind's own Read
    // instead. On success the kind's chunk stays open, so the kind can read its fields and must
    // then end the chunk.
    if (!OAni::Read(reader, index)) {
        reader.EndChunk();
        return false;
    }
    return true;
}

namespace {
template <class T>
int ReadArrayOf(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<T>& out)
{
    const uint32_t count = reader.FindField(type, fieldId);
    // The reader bounds counts by the file size; this only guards the int.
    if (count == 0 || count > static_cast<uint32_t>(INT32_MAX)) {
        return 0;
    }
    OArrayPtr<T> read(new T[count]);
    if (!reader.ReadField(read.Get(), count)) {
        return 0;
    }
    out = read;
    return static_cast<int>(count);
}
}

int OAni::ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<float>& out)
{
    return ReadArrayOf(reader, type, fieldId, out);
}

int OAni::ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<int>& out)
{
    return ReadArrayOf(reader, type, fieldId, out);
}

int OAni::ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<OVector3>& out)
{
    return ReadArrayOf(reader, type, fieldId, out);
}

int OAni::ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<OQuaternion>& out)
{
    return ReadArrayOf(reader, type, fieldId, out);
}

void OAni::DumpValues(FILE* out, const OVector3* values, int count)
{
    for (int i = 0; i < count; ++i) {
        std::fprintf(out, "   %g, %g, %g\n", static_cast<double>(values[i].x), static_cast<double>(values[i].y),
                     static_cast<double>(values[i].z));
    }
}

void OAni::DumpValues(FILE* out, const OQuaternion* values, int count)
{
    for (int i = 0; i < count; ++i) {
        const OQuaternion& q = values[i];
        std::fprintf(out, "   %g, %g, %g, %g\n", static_cast<double>(q.x), static_cast<double>(q.y),
                     static_cast<double>(q.z), static_cast<double>(q.w));
    }
}

// Time, fraction, upper key, time scale and the paused and finished flags keep their values;
// SetTimes restarts the time and finished through SetRange.
void OAni::Clear()
{
    rangeStart = 0.0f;
    rangeEnd = 1.0f;
    keyTimes.Reset(nullptr);
    keyCount = 0;
}

void OAni::Dump(FILE* out) const
{
    std::fprintf(out, "nTimes   = %d\n", keyCount);
    std::fprintf(out, "times[]  = { ");
    for (int i = 0; i < keyCount; ++i) {
        std::fprintf(out, "%g, ", static_cast<double>(keyTimes[i]));
    }
    std::fprintf(out, " }\n");
}

void OAni::Advance(float dt)
{
    // Two keys are the least that form a pair, and the key reads below depend on it: FindKey may
    // return 1 even when no key matches.
    if (finished != 0 || paused != 0 || keyCount < 2) {
        return;
    }
    if (dt > MAX_STEP) {
        dt = MAX_STEP;
    }
    // Written as a negated test so that a NaN scale is replaced too.
    if (!(timeScale >= MIN_TIME_SCALE)) {
        timeScale = 1.0f;
    }
    // The test comes before the step: the last step may carry the clock past
    // the end, and the next call finishes the track.
    if (!(time <= rangeEnd)) {
        // A NaN time fails the comparison too, so it ends the track.
        finished = 1;
        return;
    }
    // At 500 ms a unit, a step of 50 ms adds 0.1 to the time.
    time += dt / timeScale;
    // A time of 1.0 stays 1.0 and can reach a last key there, while 2.3 folds to about 0.299998.
    wrappedTime = std::fmod(time, WRAP_PERIOD);
    FindKey();
    const float before = keyTimes[upperKey - 1];
    const float width = keyTimes[upperKey] - before;
    // Keys at 0.25 and 0.75 with a wrapped time of 0.5 give (0.5 - 0.25) / 0.5 = 0.5.
    fraction = (wrappedTime - before) / width;
    // Equal key times (0 / 0) and any NaN must not reach the target.
    if (!(fraction >= 0.0f && fraction <= 1.0f) || width == 0.0f) {
        // Times before the first key or past the last also end here: FindKey gives them the pair 0
        // and 1, and the fraction falls outside 0 to 1.
        fraction = 0.0f;
    }
    Apply();
}

void OAni::SetRange(float from, float to)
{
    // Cleared before anything else, since the Advance at the end returns at once on a finished
    // track.
    finished = 0;
    if (from < 0.0f) {
        return;
    }
    rangeStart = from;
    time = from;
    if (to < 0.0f) {
        rangeEnd = FLT_MAX;
    } else if (from <= to) {
        rangeEnd = to;
    } else {
        // From 0.7 to 0.2 the end becomes 1 + 0.2 = 1.2, so the clock passes the end of the unit
        // once and stops in the next.
        rangeEnd = std::ceil(from) + to;
    }
    // A zero step moves nothing but finds the keys and applies the pose at the new start, unless
    // the track is paused or has fewer than two keys.
    Advance(0.0f);
}

void OAni::Rewind()
{
    time = rangeStart;
    wrappedTime = 0.0f;
    fraction = 0.0f;
}

void OAni::SetKey(int i)
{
    if (keyCount < 1 || !keyTimes) {
        return;
    }
    if (i < 0) {
        i = 0;
    }
    if (i > keyCount - 1) {
        i = keyCount - 1;
    }
    time = keyTimes[i];
    // The pair of keys the last Advance found; none on a one-key track.
    if (upperKey >= 1 && upperKey < keyCount) {
        Apply();
    }
}

void OAni::FirstKey()
{
    SetKey(0);
}

void OAni::NextKey()
{
    if (keyCount < 1) {
        return;
    }
    FindKey();
    // On a one-key track FindKey gives 1, which SetKey clamps back to key 0.
    SetKey(upperKey);
}

void OAni::PreviousKey()
{
    if (keyCount < 1) {
        return;
    }
    FindKey();
    SetKey(upperKey - 1);
}

void OAni::FindKey()
{
    int k = 0;
    // The scan needs key times in ascending order, as it stops at the first one not below the
    // wrapped time.
    while (k < keyCount && keyTimes[k] < wrappedTime) {
        ++k;
    }
    // With keys 0, 0.5 and 1, a wrapped time of 0.6 gives 2, 0.5 gives 1, and 0 gives 1 instead of
    // 0, so that key upperKey - 1 exists.
    upperKey = (k == 0 || k >= keyCount) ? 1 : k;
}

void OAni::TransformKeys(const O3D&) {}

void OAni::SetTimes(int n, OArrayPtr<float> times)
{
    // This is the kind's Clear, so a kind must store its key values after this call or lose them.
    Clear();
    if (times && n > 0) {
        keyCount = n;
        keyTimes = times;
    }
    // With two or more keys this can reach Apply before the kind has its values, so Apply must
    // check HasKeyPair before reading them.
    SetRange(0.0f, -1.0f);
}

void OAni::LimitKeyCount(int count, const char* where)
{
    if (count == keyCount) {
        return;
    }
    // The count only shrinks: 5 values for 8 times leave 5 keys, while 8 values for 5 times are
    // logged and change nothing. A kind can therefore call this for several arrays, and the
    // shortest one decides.
    const int used = count < keyCount ? count : keyCount;
    g_Log.Print("%s: %d key values for %d key times; %d keys used", where, count, keyCount, used);
    keyCount = used;
}
