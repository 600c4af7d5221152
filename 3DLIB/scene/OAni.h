#pragma once

#include "core/OArrayPtr.h"

#include <cstdint>
#include <cstdio>

class O3D;
class OChunkReader;
class OChunkWriter;
class OQuaternion;
class OVector3;

// The clock of a keyframe track. Track time is in units, one unit lasting the
// time scale in milliseconds; key times lie in [0, 1] and the clock wraps after
// one unit, so a track loops unless its range ends it. The kinds hold the key
// values and a target they write into; the target is never owned.
class OAni {
public:
    // The base part of every kind's chunk; 37 is also the type code of a
    // model's track field.
    static constexpr uint32_t CHUNK_ID = 37;
    static constexpr uint32_t FIELD_TIME_SCALE = 1;
    static constexpr uint32_t FIELD_PAUSED = 2;
    static constexpr uint32_t FIELD_TIMES = 3;

    // Longer steps (a stalled frame) are cut to this, in milliseconds.
    static constexpr float MAX_STEP = 20000.0f;
    // Slightly above 1, so that the folded clock still reaches a key at 1.0.
    static constexpr float WRAP_PERIOD = 1.000001f;
    // Smaller time scales (0 of a new or malformed track) become 1.
    static constexpr float MIN_TIME_SCALE = 0.9999999f;

    OAni();
    // Copies the clock, the range and the key count; the key times are shared.
    OAni(const OAni& other);
    OAni& operator=(const OAni& other);
    virtual ~OAni();

    // Writes (reads) the base fields into (from) the kind's chunk, which the
    // kind has opened for this object; the base part re-enters it.
    virtual void Write(OChunkWriter& writer, const char* name);
    // Clears the track first; false only when the chunk cannot be entered.
    [[nodiscard]] virtual bool Read(OChunkReader& reader, int index);
    // Range [0, 1], no key times. The kinds also drop their keys and target.
    virtual void Clear();
    virtual void Dump(FILE* out) const;
    // dt in milliseconds: moves the clock and applies the pose.
    virtual void Advance(float dt);
    // Writes the value at the current keys and fraction into the target.
    virtual void Apply() = 0;
    // Plays from `from` to `to` in units: to < 0 plays without end, to < from
    // wraps into the next unit. from < 0 only clears finished.
    virtual void SetRange(float from, float to);
    // Back to the range start; applies nothing and keeps finished.
    virtual void Rewind();
    // The time becomes key time i (clamped) and the pose of the last Advance
    // is applied again.
    virtual void SetKey(int i);
    virtual void FirstKey();
    virtual void NextKey();
    virtual void PreviousKey();
    // The upper key from the wrapped time: the first key not before it, and 1
    // before the first key or past the last.
    virtual void FindKey();
    // Moves the keys into the node's frame; nothing for most kinds.
    virtual void TransformKeys(const O3D& node);

    // Clears the track (the kind's Clear), takes n key times and plays the
    // whole unit without end. A null array gives no keys.
    void SetTimes(int n, OArrayPtr<float> times);

    float GetTimeScale() const { return timeScale; }
    void SetTimeScale(float msPerUnit) { timeScale = msPerUnit; }
    float GetTime() const { return time; }
    float GetWrappedTime() const { return wrappedTime; }
    float GetFraction() const { return fraction; }
    int GetUpperKey() const { return upperKey; }
    bool IsPaused() const { return paused != 0; }
    void SetPaused(bool on) { paused = on ? 1 : 0; }
    bool IsFinished() const { return finished != 0; }
    int GetKeyCount() const { return keyCount; }
    const OArrayPtr<float>& GetKeyTimes() const { return keyTimes; }
    float GetRangeStart() const { return rangeStart; }
    float GetRangeEnd() const { return rangeEnd; }

protected:
    // True when keys k - 1 and k lie below the key count and below count, the
    // number of values the kind holds: what Apply may read.
    bool HasKeyPair(int count) const { return upperKey >= 1 && upperKey < keyCount && upperKey < count; }
    // A kind read another number of key values than key times: the smaller
    // count is used, with one log line naming the kind and the field.
    void LimitKeyCount(int count, const char* where);

    // Enters the kind's chunk and reads the base fields; false, with the chunk
    // left and the track cleared, when it cannot be entered.
    [[nodiscard]] bool BeginRead(OChunkReader& reader, uint32_t chunkId, int index);
    // Reads the array field into a new array: its count, or 0 (out untouched)
    // when it is absent or cannot be read.
    static int ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<float>& out);
    static int ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<int>& out);
    static int ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<OVector3>& out);
    static int ReadArray(OChunkReader& reader, uint32_t type, uint32_t fieldId, OArrayPtr<OQuaternion>& out);
    // One "   x, y, z[, w]" line per value.
    static void DumpValues(FILE* out, const OVector3* values, int count);
    static void DumpValues(FILE* out, const OQuaternion* values, int count);
    // The values the dump shows: no more than there are keys.
    int ShownKeys(int valueCount) const { return valueCount < keyCount ? valueCount : keyCount; }

private:
    void CopyClock(const OAni& other);

    float timeScale = 1.0f;
    float time = 0.0f;
    float fraction = 0.0f;
    int upperKey = 0;
    int paused = 0;
    int finished = 0;
    int keyCount = 0;
    OArrayPtr<float> keyTimes;
    float rangeStart = 0.0f;
    float rangeEnd = 0.0f;
    float wrappedTime = 0.0f;
};
