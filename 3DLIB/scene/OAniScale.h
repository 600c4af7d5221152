#pragma once

#include "core/OArrayPtr.h"
#include "core/OQuaternion.h"
#include "core/OVector3.h"
#include "scene/OAni.h"

class OMatrix4;

// Scales a model: one scale vector per key time and, optionally, one
// orientation per key time. Writes the rotation part of a frame matrix, so it
// overrides what a rotation track wrote into the same matrix before it.
class OAniScale : public OAni {
public:
    static constexpr uint32_t CHUNK_ID = 43;
    static constexpr uint32_t FIELD_TARGET = 40;
    static constexpr uint32_t FIELD_SCALE_KEYS = 41;
    static constexpr uint32_t FIELD_ROTATION_KEYS = 42;

    OAniScale();
    // Copies the clock and the target; the key times and keys are shared.
    OAniScale(const OAniScale& other);
    OAniScale& operator=(const OAniScale& other);
    ~OAniScale() override;

    void Write(OChunkWriter& writer, const char* name) override;
    [[nodiscard]] bool Read(OChunkReader& reader, int index) override;
    void Clear() override;
    void Dump(FILE* out) const override;
    // The upper-left 3 x 3 of the target becomes R * diag(s): the axes of the
    // interpolated orientation R (the identity without rotation keys), scaled
    // by s. Its position and fourth row stay.
    void Apply() override;

    // count values each; call after SetTimes, which drops them. No rotation
    // keys (count 0) is a valid track: it scales along the parent's axes.
    void SetScaleKeys(int count, OArrayPtr<OVector3> keys);
    void SetRotationKeys(int count, OArrayPtr<OQuaternion> keys);
    const OArrayPtr<OVector3>& GetScaleKeys() const { return scaleKeys; }
    const OArrayPtr<OQuaternion>& GetRotationKeys() const { return rotationKeys; }
    int GetScaleKeyCount() const { return scaleKeyCount; }
    int GetRotationKeyCount() const { return rotationKeyCount; }

    void SetTarget(OMatrix4* matrix) { target = matrix; }
    OMatrix4* GetTarget() const { return target; }

private:
    OArrayPtr<OVector3> scaleKeys;
    int scaleKeyCount = 0;
    OArrayPtr<OQuaternion> rotationKeys;
    int rotationKeyCount = 0;
    OMatrix4* target = nullptr;
};
