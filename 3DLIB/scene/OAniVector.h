#pragma once

#include "core/OArrayPtr.h"
#include "core/OVector3.h"
#include "scene/OAni.h"

// Moves a model: one position per key time, written into three floats (a
// model's position, the fourth column of its frame).
class OAniVector : public OAni {
public:
    static constexpr uint32_t CHUNK_ID = 38;
    static constexpr uint32_t FIELD_TARGET = 10;
    static constexpr uint32_t FIELD_KEYS = 11;

    OAniVector();
    // Copies the clock and the target; the key times and keys are shared.
    OAniVector(const OAniVector& other);
    OAniVector& operator=(const OAniVector& other);
    ~OAniVector() override;

    void Write(OChunkWriter& writer, const char* name) override;
    [[nodiscard]] bool Read(OChunkReader& reader, int index) override;
    void Clear() override;
    void Dump(FILE* out) const override;
    void Apply() override;
    // Every key becomes the node's frame applied to it as a point. The keys
    // are shared with every copy of the track, which all see the change.
    void TransformKeys(const O3D& node) override;

    // count values; call after SetTimes, which drops them.
    void SetKeys(int count, OArrayPtr<OVector3> keys);
    const OArrayPtr<OVector3>& GetKeys() const { return keys; }
    int GetKeyValueCount() const { return keyValueCount; }

    // Three floats x, y, z, or null.
    void SetTarget(float* xyz) { target = xyz; }
    float* GetTarget() const { return target; }

private:
    OArrayPtr<OVector3> keys;
    int keyValueCount = 0;
    float* target = nullptr;
};
