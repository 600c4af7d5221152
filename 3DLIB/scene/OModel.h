#pragma once

#include "core/O3D.h"
#include "core/OArrayPtr.h"
#include "core/OMatrix4.h"
#include "core/OPtr.h"
#include "core/OVector3.h"
#include "render/O3DState.h"
#include "render/OMaterial.h"
#include "scene/OAni.h"
#include "scene/OMesh.h"

#include "platform/PPath.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class OAni;
struct OGLFunctions;

// A scene node with a triangle mesh, one material per mesh part, attached
// render states applied before drawing, cached bounds, a name and a path.
// Models are read once as prototypes and cloned; the flags word decides what
// a clone shares with its prototype and what it copies.
class OModel : public O3D {
public:
    // What CloneFrom shares or copies, read from the clone after it took the
    // prototype's flags.
    static constexpr uint32_t MODEL_SHARE_MATERIALS = 0x01;
    static constexpr uint32_t MODEL_SHARE_MESH = 0x02;
    static constexpr uint32_t MODEL_SHARE_TEXTURES = 0x04;
    static constexpr uint32_t MODEL_COPY_MATERIALS = 0x08;
    static constexpr uint32_t MODEL_COPY_MESH = 0x10;
    static constexpr uint32_t MODEL_COPY_TEXTURES = 0x20;
    static constexpr uint32_t MODEL_SHARE_STATES = 0x40;
    static constexpr uint32_t MODEL_GROUP = 0x400;
    static constexpr uint32_t MODEL_SHARE_CHILDREN = 0x800;
    static constexpr uint32_t MODEL_FLAGS_TO_CHILDREN = 0x1000;
    // The model chunk and the part chunks nested in its field 13.
    static constexpr uint32_t CHUNK_ID = 30;
    static constexpr uint32_t PART_CHUNK_ID = 31;
    static constexpr uint32_t FIELD_VERTICES = 10;
    static constexpr uint32_t FIELD_NORMALS = 11;
    static constexpr uint32_t FIELD_TEX_COORDS = 12;
    static constexpr uint32_t FIELD_PARTS = 13;
    static constexpr uint32_t FIELD_MATERIALS = 14;
    static constexpr uint32_t FIELD_VERTEX_INDICES = 15;
    static constexpr uint32_t FIELD_NORMAL_INDICES = 16;
    static constexpr uint32_t FIELD_TEX_COORD_INDICES = 17;
    static constexpr uint32_t FIELD_TRACKS = 18;
    static constexpr uint32_t FIELD_NAME = 20;
    static constexpr uint32_t FIELD_PATH = 21;
    // Name and path as read from a file, with their NUL.
    static constexpr uint32_t MAX_TEXT_BYTES = 1024;
    // The raw model file.
    static constexpr size_t RAW_HEADER_SIZE = 96;
    static constexpr size_t RAW_PART_SIZE = 136;
    static constexpr size_t RAW_FACE_SIZE = 18;
    static constexpr int RAW_MAX_COUNT = 65535;

    // Clones share the geometry and the states and own their materials.
    static constexpr uint32_t DEFAULT_FLAGS = MODEL_SHARE_MESH | MODEL_COPY_MATERIALS | MODEL_SHARE_STATES;
    // What a caller sets on a prototype for clones with their own geometry.
    static constexpr uint32_t OWN_MESH_FLAGS = MODEL_COPY_MESH | MODEL_COPY_MATERIALS | MODEL_SHARE_STATES;

    // A clone of prototype when one is given.
    explicit OModel(const OModel* prototype = nullptr);
    ~OModel() override;
    OModel(const OModel&) = delete;
    OModel& operator=(const OModel&) = delete;

    // Chunk 30 with the scene node's fields, the mesh, the parts (chunks 31),
    // one material per part, the tracks, the name and the path.
    void Write(OChunkWriter& writer, const char* name) override;
    // Empties the model first. False, with a log line, when the chunk cannot
    // be entered or holds an index outside its array or an array that cannot
    // be read; the model is then empty.
    [[nodiscard]] bool Read(OChunkReader& reader, int index) override;

    // Nothing for an inactive model: the countdown runs down by dt (ms).
    void Update(float dt) override;
    // The matrix, the attached states, and per part its material and its
    // triangles (display list, vertex arrays or immediate mode). Nothing for
    // an inactive model or without a renderer.
    void Draw() override;

    virtual void SetFlags(uint32_t newFlags) { flags = newFlags; }
    virtual uint32_t GetFlags() const { return flags; }
    // Makes the model a clone of source by the flags; null changes nothing.
    virtual void CloneFrom(const OModel* source);
    // A raw model file, from file when one is given (the caller keeps it
    // open), else from path. Texture names are looked up in the folder of
    // path. False, with a log line, on a file that cannot be read whole or
    // holds an index outside its array; the model keeps what was read.
    [[nodiscard]] virtual bool LoadFromFile(const char* path, FILE* file = nullptr,
        PPathOrigin origin = PPathOrigin::DATA);
    virtual OModel* AsModel() { return this; }
    // One vertex per face corner and an index list per part; the faces go.
    virtual void BuildVertexArrays();
    // The parts' geometry into display lists (needs an OpenGL renderer).
    virtual void CompileDisplayLists();
    virtual void FreeDisplayLists();
    virtual void FreeVertexArrays();
    // The local matrix becomes a copy of the node's frame.
    virtual void SetLocalMatrix(const O3D& node);
    // ms per unit of track time, for every track.
    virtual void SetTimeScale(float msPerUnit);
    // Plays [from, to] of every track so that one unit lasts duration ms (by
    // default the largest time scale of the tracks); to <= 0 plays without
    // end. Returns the duration used.
    virtual float PlayRange(float from, float to, float duration = -1.0f);
    // The countdown of the last range has run out (the tracks may still run).
    virtual bool IsPlayFinished() const { return countdown <= 0.0f; }
    // 0 without tracks.
    virtual float GetMaxTimeScale() const;
    virtual void MultiplyTimeScale(float factor);
    // Box of the vertices in model space; (0, 0, 0) twice without any.
    virtual void GetBoundingBox(OVector3& min, OVector3& max);
    // Centre of the box and half its largest extent (corners of a box that
    // is not a cube lie outside).
    virtual void GetBoundingSphere(float& radius, OVector3& centre);
    // The cached sphere, its centre moved by the model matrix, against the
    // plane; the radius is not scaled.
    virtual bool IntersectsPlane(const OVector3& normal, const OVector3& point);
    // Every attached state in order, unless states are disabled.
    virtual void ApplyStates();
    virtual void LinkChildren() {}
    virtual void CopyMeshFrom(const OModel* source);
    virtual void ShareMeshFrom(const OModel* source);

    // A fresh mesh of these counts (none without vertices) with one default
    // material per part; the caller fills the arrays and the parts.
    void CreateMesh(int vertexCount, int normalCount, int texCoordCount, int partCount);
    // A fresh empty mesh; the states, tracks, materials and local matrix go.
    void ReleaseMesh();
    void ResetDefaults();

    // Null without a material array or for i past it.
    OMaterial* GetMaterial(int i) const;
    int GetMaterialCount() const { return materialCount; }
    // count default materials, or none for count below 1.
    void SetMaterials(OArrayPtr<OMaterial> array, int count);

    void AddTrack(OPtr<OAni> track);
    // An empty handle for i out of range.
    OPtr<OAni> GetTrack(int i) const;
    // Later tracks move down; nothing for i out of range.
    void RemoveTrack(int i);
    void ClearTracks();
    int GetTrackCount() const { return static_cast<int>(tracks.size()); }

    void AddState(OPtr<O3DState> state);
    void ClearStates() { states.clear(); }
    const std::vector<OPtr<O3DState>>& GetStates() const { return states; }

    void GetModelMatrix(OMatrix4& out) const;
    // Parents' model matrices on the left: root ... parent * own.
    void GetWorldMatrix(OMatrix4& out) const;
    const OMatrix4* GetLocalMatrix() const { return localMatrix.get(); }

    // Null keeps the old name; an empty text leaves none.
    void SetName(const char* text);
    // One final slash or backslash is dropped; null or empty leaves none.
    void SetPath(const char* text);
    const char* GetName() const { return name.Get(); }
    const char* GetPath() const { return path.Get(); }
    // Case-insensitive; false without a name.
    bool HasName(const char* text) const;

    OMesh& GetMesh() const { return *mesh; }
    const OPtr<OMesh>& GetMeshHandle() const { return mesh; }

    // 0: drawing leaves the part materials alone.
    int useMaterials = 1;
    float sphereRadius = 0.0f;
    OVector3 sphereCentre;
    OVector3 boxMin;
    OVector3 boxMax;
    // Not owned; set by groups.
    OModel* parent = nullptr;
    // 1 only while the display lists are compiled.
    unsigned char compiling = 0;
    // ms of the current play range still to run.
    float countdown = 0.0f;
    // While set, ApplyStates does nothing (a group has applied them).
    int statesDisabled = 0;

protected:
    // A vertex or normal track: it rewrites the mesh arrays every frame.
    bool HasVectorArrayTrack() const;
    void RemoveVectorArrayTracks();
    // Position, rotation and scale tracks retargeted at this model's frame.
    void CloneTracksFrom(const OModel& source);
    // The source's vertex and normal tracks retargeted at this model's arrays.
    void CopyVectorArrayTracksFrom(const OModel& source);
    bool ReadMesh(OChunkReader& reader);
    bool ReadPart(OChunkReader& reader, OModelPart& part, int partIndex);
    void ReadMaterials(OChunkReader& reader);
    bool ReadTracks(OChunkReader& reader);
    void WritePart(OChunkWriter& writer, const OModelPart& part) const;
    bool ReadRaw(FILE* file, const std::string& path, const std::string& folder);
    // Replaces the mesh record (the old one goes when its last holder does).
    void TakeMesh(OPtr<OMesh> record);
    void DrawPart(const OGLFunctions& gl, OModelPart& part, int textureCount) const;
    void DrawImmediate(const OGLFunctions& gl, const OModelPart& part, int textureCount) const;
    void DrawArrays(const OGLFunctions& gl, const OModelPart& part, int textureCount) const;

    OPtr<OMesh> mesh;
    OArrayPtr<OMaterial> materials;
    int materialCount = 0;
    std::unique_ptr<OMatrix4> localMatrix;
    OArrayPtr<char> name;
    OArrayPtr<char> path;
    std::vector<OPtr<OAni>> tracks;
    std::vector<OPtr<O3DState>> states;
    uint32_t flags = DEFAULT_FLAGS;
};
