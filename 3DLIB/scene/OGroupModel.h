#pragma once

#include "scene/OModel.h"

#include <cstdint>
#include <vector>

// A model with an ordered list of child models drawn inside its matrix. Time,
// drawing, bounds and display lists run on the group's own mesh, then on the
// children in order (empty handles are passed over).
class OGroupModel : public OModel {
public:
    static constexpr uint32_t CHUNK_ID = 40;
    static constexpr uint32_t FIELD_CHILDREN = 19;

    OGroupModel();
    ~OGroupModel() override;

    // Chunk 40: the model fields, then one nested chunk per child.
    void Write(OChunkWriter& writer, const char* name) override;
    // A child that cannot be read is left out with a log line, as is one of
    // an unknown kind; the entries after it are still read.
    [[nodiscard]] bool Read(OChunkReader& reader, int index) override;
    void Update(float dt) override;
    void Draw() override;
    // Replaces the whole word; with MODEL_FLAGS_TO_CHILDREN the children get
    // the same value and the group keeps it without that bit.
    void SetFlags(uint32_t newFlags) override;
    // Clones the source's children too (or shares them with
    // MODEL_SHARE_CHILDREN); the children's parent links point here.
    void CloneFrom(const OModel* source) override;
    void BuildVertexArrays() override;
    void CompileDisplayLists() override;
    void FreeDisplayLists() override;
    void FreeVertexArrays() override;
    // The children's tracks only.
    void SetTimeScale(float msPerUnit) override;
    // One duration for the whole tree, by default its largest time scale.
    float PlayRange(float from, float to, float duration = -1.0f) override;
    float GetMaxTimeScale() const override;
    void MultiplyTimeScale(float factor) override;
    // Grows the own box by each child's two corners in the group's space.
    void GetBoundingBox(OVector3& min, OVector3& max) override;
    void GetBoundingSphere(float& radius, OVector3& centre) override;
    bool IntersectsPlane(const OVector3& normal, const OVector3& point) override;
    void LinkChildren() override;
    // A descendant (not the group itself) named so, without regard to case,
    // each child before its own children; an empty handle, with one log line
    // for the whole search, when there is none.
    virtual OPtr<OModel> FindModel(const char* name);

    void AddChild(OPtr<OModel> child);
    OPtr<OModel> GetChild(uint32_t i) const;
    uint32_t GetChildCount() const { return static_cast<uint32_t>(children.size()); }
    void ClearChildren();
    // The top of model's parent links; null for null.
    static OModel* GetRoot(OModel* model);

    // The sphere around the own mesh and every child, kept by GetBoundingSphere.
    float groupRadius = 0.0f;
    OVector3 groupCentre;

private:
    OPtr<OModel> FindDescendant(const char* name) const;

    std::vector<OPtr<OModel>> children;
};
