#pragma once

#include "core/OArrayPtr.h"
#include "core/OVector3.h"
#include "scene/OAni.h"

// Deforms a mesh: per key a set of vectors for the listed elements of a mesh
// array (its vertices or its normals). The vectors of key j are frames
// j * index count to (j + 1) * index count - 1.
//
// The indices and frames come from files, so the track checks them against
// its target when one is bound: with too few frames or an index outside the
// target it is disabled (one log line) and writes nothing.
class OAniVectorArray : public OAni {
public:
    static constexpr uint32_t CHUNK_ID = 42;
    static constexpr uint32_t FIELD_TARGET = 30;
    static constexpr uint32_t FIELD_INDICES = 31;
    static constexpr uint32_t FIELD_FRAMES = 32;

    OAniVectorArray();
    // Copies the clock and the target; key times, indices and frames are shared.
    OAniVectorArray(const OAniVectorArray& other);
    OAniVectorArray& operator=(const OAniVectorArray& other);
    ~OAniVectorArray() override;

    void Write(OChunkWriter& writer, const char* name) override;
    [[nodiscard]] bool Read(OChunkReader& reader, int index) override;
    void Clear() override;
    void Dump(FILE* out) const override;
    // Writes the listed target elements only.
    void Apply() override;

    // Call after SetTimes, which drops them.
    void SetIndices(int count, OArrayPtr<int> indices);
    void SetFrames(int count, OArrayPtr<OVector3> frames);
    const OArrayPtr<int>& GetIndices() const { return indices; }
    int GetIndexCount() const { return indexCount; }
    const OArrayPtr<OVector3>& GetFrames() const { return frames; }
    int GetFrameCount() const { return frameCount; }

    // A mesh array of count elements, or null. Checks the track against it.
    void SetTarget(OVector3* array, int count);
    OVector3* GetTarget() const { return target; }
    int GetTargetCount() const { return targetCount; }
    // A target is bound and the indices and frames fit it.
    bool IsUsable() const { return usable; }

private:
    // Logs once per binding why the track cannot write into its target.
    void Validate();

    OArrayPtr<int> indices;
    int indexCount = 0;
    OArrayPtr<OVector3> frames;
    int frameCount = 0;
    OVector3* target = nullptr;
    int targetCount = 0;
    bool usable = false;
};
