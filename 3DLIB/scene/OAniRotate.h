#pragma once

#include "core/OArrayPtr.h"
#include "core/OQuaternion.h"
#include "scene/OAni.h"

class OMatrix4;

// Turns a model: one orientation per key time, interpolated along the shorter
// arc and written into the rotation part of a frame matrix.
class OAniRotate : public OAni {
public:
    static constexpr uint32_t CHUNK_ID = 39;
    static constexpr uint32_t FIELD_TARGET = 20;
    static constexpr uint32_t FIELD_KEYS = 21;

    OAniRotate();
    // Copies the clock and the target; the key times and keys are shared.
    OAniRotate(const OAniRotate& other);
    OAniRotate& operator=(const OAniRotate& other);
    ~OAniRotate() override;

    void Write(OChunkWriter& writer, const char* name) override;
    [[nodiscard]] bool Read(OChunkReader& reader, int index) override;
    void Clear() override;
    void Dump(FILE* out) const override;
    // Replaces the upper-left 3 x 3 of the target; its position and fourth
    // row stay.
    void Apply() override;
    // Every key becomes the node's rotation followed after the key's own. The
    // keys are shared with every copy of the track, which all see the change.
    void TransformKeys(const O3D& node) override;

    // count values; call after SetTimes, which drops them.
    void SetKeys(int count, OArrayPtr<OQuaternion> keys);
    const OArrayPtr<OQuaternion>& GetKeys() const { return keys; }
    int GetKeyValueCount() const { return keyValueCount; }

    void SetTarget(OMatrix4* matrix) { target = matrix; }
    OMatrix4* GetTarget() const { return target; }

private:
    OArrayPtr<OQuaternion> keys;
    int keyValueCount = 0;
    OMatrix4* target = nullptr;
};
