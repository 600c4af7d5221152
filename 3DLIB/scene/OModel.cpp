/*
 * Clones a model's state, releases it, and computes its matrices and bounds. A clone takes the
 * source's flags first; they decide whether mesh, materials, textures and states are shared,
 * copied or left alone. The mesh comes before the materials because its part count sets how many
 * are needed. The mesh handle is kept filled, if need be with an empty record, since the code
 * dereferences it without a test. Bounds are cached in the model, and IntersectsPlane reads the
 * cached sphere.
 */
#include "scene/OModel.h"

#include "core/OLog.h"
#include "render/OTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <strings.h>

namespace {
// A NUL-terminated copy; null for a null text.
OArrayPtr<char> CopyText(const char* text, size_t length)
{
    OArrayPtr<char> copy;
    char* bytes = new (std::nothrow) char[length + 1];
    if (bytes == nullptr) {
        g_Log.Error("OModel: can't copy a text of %zu bytes", length);
        return copy;
    }
    std::memcpy(bytes, text, length);
    bytes[length] = '\0';
    copy.Reset(bytes);
    return copy;
}

// A count of 0 or a failed allocation gives an empty handle, which SetMaterials turns into a
// material count of 0.
OArrayPtr<OMaterial> NewMaterials(int count)
{
    OArrayPtr<OMaterial> array;
    if (count > 0) {
        array.Reset(new (std::nothrow) OMaterial[static_cast<size_t>(count)]);
        if (!array) {
            g_Log.Error("OModel: can't allocate %d materials", count);
        }
    }
    return array;
}
}

OModel::OModel(const OModel* prototype) : mesh(new OMesh)
{
    ResetDefaults();
    // Inside a constructor this reaches OModel's own CloneFrom, not an override, so a derived
    // class must clone its additional data itself.
    CloneFrom(prototype);
    compiling = 0;
    statesDisabled = 0;
}

OModel::~OModel()
{
    ReleaseMesh();
}

void OModel::CloneFrom(const OModel* source)
{
    if (source == nullptr || source == this) {
        return;
    }
    localMatrix.reset();
    flags = source->GetFlags();
    frame = source->frame;
    if (source->localMatrix != nullptr) {
        localMatrix = std::make_unique<OMatrix4>(*source->localMatrix);
    }

    // Vertex and normal tracks are not among these; CopyMeshFrom brings them once their arrays
    // exist.
    CloneTracksFrom(*source);

    if ((flags & (MODEL_SHARE_MESH | MODEL_COPY_MESH)) != 0) {
        // Sharing wins when both bits are set.
        if ((flags & MODEL_SHARE_MESH) != 0) {
            ShareMeshFrom(source);
        } else {
            CopyMeshFrom(source);
        }
    }

    // With neither mesh bit set the model keeps its own mesh, so the part counts can differ: 3 own
    // and 5 source parts give commonParts = 3.
    const int ownParts = mesh->partCount;
    const int sourceParts = source->mesh->partCount;
    const int commonParts = std::min(ownParts, sourceParts);
    if ((flags & (MODEL_SHARE_MATERIALS | MODEL_COPY_MATERIALS)) != 0) {
        // A shared array must fit the parts one to one; with different part counts a share request
        // falls back to copying.
        if ((flags & MODEL_SHARE_MATERIALS) != 0 && ownParts == sourceParts) {
            materials = source->materials;
            materialCount = source->materialCount;
        } else {
            SetMaterials(NewMaterials(ownParts), ownParts);
            // The source may have fewer materials than parts.
            const int copied = std::min(commonParts, source->materialCount);
            // With 5 own parts and 2 source materials, the last 3 stay default. The second test
            // stops the loop after a failed allocation, when materialCount is 0.
            for (int i = 0; i < copied && i < materialCount; ++i) {
                materials[i] = source->materials[i];
            }
        }
    }

    if ((flags & (MODEL_SHARE_TEXTURES | MODEL_COPY_TEXTURES)) != 0) {
        for (int i = 0; i < commonParts; ++i) {
            OMaterial* own = GetMaterial(i);
            OMaterial* theirs = source->GetMaterial(i);
            // With a shared material array both pointers are equal, and clearing the own textures
            // would empty the source's too.
            if (own == nullptr || theirs == nullptr || own == theirs) {
                continue;
            }
            own->ClearTextures();
            for (int j = 0; j < theirs->GetTextureCount(); ++j) {
                const OPtr<OTexture>& texture = theirs->GetTextureSlot(j);
                if (!texture) {
                    continue;
                }
                if ((flags & MODEL_SHARE_TEXTURES) != 0) {
                    (void)own->AddTexture(texture);
                } else {
                    (void)own->AddTexture(OPtr<OTexture>(new OTexture(*texture)));
                }
            }
        }
    }

    if ((flags & MODEL_SHARE_STATES) != 0) {
        states = source->states;
    }
    countdown = source->countdown;
    // SetName replaces this handle instead of writing into its text, so renaming a clone leaves
    // the source's name alone. The path is not taken over.
    name = source->name;
}

void OModel::ShareMeshFrom(const OModel* source)
{
    if (source == nullptr || source == this) {
        return;
    }
    // Vertex and normal tracks rewrite the arrays: each model needs its own.
    if (source->HasVectorArrayTrack()) {
        CopyMeshFrom(source);
        return;
    }
    TakeMesh(source->mesh);
    RemoveVectorArrayTracks();
    // The sphere describes the shared vertices, so IntersectsPlane works without computing it
    // again.
    sphereRadius = source->sphereRadius;
    sphereCentre = source->sphereCentre;
}

void OModel::CopyMeshFrom(const OModel* source)
{
    if (source == nullptr || source == this) {
        return;
    }
    // Before the arrays they point into go.
    RemoveVectorArrayTracks();
    const OMesh& from = *source->mesh;
    // A fresh record: the one held may be shared or filled.
    TakeMesh(OPtr<OMesh>(new OMesh));
    OMesh& to = *mesh;
    // On failure the model is left with an empty mesh, and CloneFrom goes on with 0 parts.
    if (!to.Allocate(from.vertexCount, from.normalCount, from.texCoordCount, from.partCount)) {
        return;
    }
    // The target's counts bound the copies: where Allocate turned a count below 3 into 0, the
    // range is empty.
    std::copy(from.vertices.get(), from.vertices.get() + to.vertexCount, to.vertices.get());
    std::copy(from.normals.get(), from.normals.get() + to.normalCount, to.normals.get());
    std::copy(from.texCoords.get(), from.texCoords.get() + to.texCoordCount, to.texCoords.get());
    for (int p = 0; p < to.partCount; ++p) {
        const OModelPart& fromPart = from.parts[p];
        OModelPart& toPart = to.parts[p];
        if (fromPart.faceCount > 0 && toPart.SetFaceCount(fromPart.faceCount)) {
            for (int f = 0; f < fromPart.faceCount; ++f) {
                const OModelFace& a = fromPart.faces[f];
                OModelFace& b = toPart.faces[f];
                for (int c = 0; c < 3; ++c) {
                    // Faces point into the source's arrays, so each pointer becomes a position
                    // there and then a pointer to the same position here: element 7 stays element
                    // 7. A null reference gives -1 and stays null.
                    b.vertices[c] = to.VertexAt(from.IndexOfVertex(a.vertices[c]));
                    b.normals[c] = to.NormalAt(from.IndexOfNormal(a.normals[c]));
                    b.texCoords[c] = to.TexCoordAt(from.IndexOfTexCoord(a.texCoords[c]));
                }
            }
        }
        if (fromPart.indices != nullptr && toPart.AllocateIndices(fromPart.indexCount)) {
            std::copy(fromPart.indices.get(), fromPart.indices.get() + fromPart.indexCount, toPart.indices.get());
            toPart.strip = fromPart.strip;
        }
    }
    // Last, because the tracks are retargeted at arrays that must already be in place.
    CopyVectorArrayTracksFrom(*source);
    sphereRadius = source->sphereRadius;
    sphereCentre = source->sphereCentre;
}

void OModel::TakeMesh(OPtr<OMesh> record)
{
    mesh = record;
}

void OModel::CreateMesh(int vertexCount, int normalCount, int texCoordCount, int partCount)
{
    // Puts in a fresh record first: Allocate frees what its record held, which would empty the
    // mesh of other models sharing it.
    ReleaseMesh();
    ResetDefaults();
    if (vertexCount == 0) {
        return;
    }
    if (!mesh->Allocate(vertexCount, normalCount, texCoordCount, partCount)) {
        return;
    }
    // Takes the count from the mesh, not the argument, because Allocate turns part counts below 1
    // into 0.
    SetMaterials(NewMaterials(mesh->partCount), mesh->partCount);
}

void OModel::ReleaseMesh()
{
    // Tracks first: vector-array tracks point into the mesh arrays.
    ClearTracks();
    states.clear();
    SetMaterials(OArrayPtr<OMaterial>(), 0);
    localMatrix.reset();
    countdown = 0.0f;
    mesh = OPtr<OMesh>(new OMesh);
}

void OModel::ResetDefaults()
{
    active = 1;
    useMaterials = 1;
    countdown = 0.0f;
    // CreateMesh comes through here too, so a model in a group loses its parent link and
    // GetWorldMatrix stops at it until the link is set again.
    parent = nullptr;
}

OMaterial* OModel::GetMaterial(int i) const
{
    if (!materials || i < 0 || i >= materialCount) {
        return nullptr;
    }
    return &materials[i];
}

void OModel::SetMaterials(OArrayPtr<OMaterial> array, int count)
{
    materials = array;
    // The count is never positive without an array, the state GetMaterial relies on.
    materialCount = materials ? std::max(count, 0) : 0;
}

void OModel::AddState(OPtr<O3DState> state)
{
    states.push_back(state);
}

void OModel::ApplyStates()
{
    if (statesDisabled != 0) {
        return;
    }
    for (const OPtr<O3DState>& state : states) {
        if (state) {
            state->Apply();
        }
    }
}

void OModel::SetLocalMatrix(const O3D& node)
{
    if (localMatrix == nullptr) {
        localMatrix = std::make_unique<OMatrix4>(node.frame);
    } else {
        *localMatrix = node.frame;
    }
}

void OModel::GetModelMatrix(OMatrix4& out) const
{
    if (localMatrix != nullptr) {
        // The local matrix stands to the right of the frame, as a child's matrix does to its
        // parent's in GetWorldMatrix.
        OMatrix4::Multiply(frame, *localMatrix, out);
    } else {
        out = frame;
    }
}

void OModel::GetWorldMatrix(OMatrix4& out) const
{
    GetModelMatrix(out);
    // Climbs from the model to the root: a hand under an arm under a body gives arm * hand, then
    // body * arm * hand.
    for (const OModel* p = parent; p != nullptr; p = p->parent) {
        OMatrix4 above;
        p->GetModelMatrix(above);
        OMatrix4::Multiply(above, out, out);
    }
}

void OModel::GetBoundingBox(OVector3& min, OVector3& max)
{
    min = OVector3();
    max = OVector3();
    const OMesh& m = *mesh;
    if (m.vertices != nullptr && m.vertexCount > 0) {
        // Starting from a vertex keeps the origin out of the box: x values 5 and 9 give min.x = 5,
        // not 0.
        min = max = m.vertices[0];
        for (int i = 1; i < m.vertexCount; ++i) {
            const OVector3& v = m.vertices[i];
            min.Set(std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z));
            max.Set(std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z));
        }
    }
    boxMin = min;
    boxMax = max;
}

void OModel::GetBoundingSphere(float& radius, OVector3& centre)
{
    OVector3 min;
    OVector3 max;
    // The qualified call skips overrides, so the result covers this model's own vertices even in a
    // derived class. It also refreshes boxMin and boxMax.
    OModel::GetBoundingBox(min, max);
    const OVector3 extent = max - min;
    centre = min + extent / 2.0f;
    // A box from (0, 0, 0) to (4, 2, 2) gives centre (2, 1, 1) and radius 2, with its corners
    // about 2.45 away.
    radius = std::fabs(std::max({extent.x, extent.y, extent.z}) / 2.0f);
    sphereRadius = radius;
    sphereCentre = centre;
}

bool OModel::IntersectsPlane(const OVector3& normal, const OVector3& point)
{
    OVector3 n = normal;
    // With unit length, the dot product below is a distance that can be compared with the radius.
    n.Normalize();
    OMatrix4 model;
    GetModelMatrix(model);
    // The sphere must have been stored before, by GetBoundingSphere or with a mesh taken from
    // another model; vertices changed since then are not seen.
    const OVector3 c = model.TransformPoint(sphereCentre);
    return std::fabs(OVector3::Dot(c - point, n)) <= sphereRadius;
}

void OModel::SetName(const char* text)
{
    if (text == nullptr) {
        return;
    }
    const size_t length = std::strlen(text);
    name = length > 0 ? CopyText(text, length) : OArrayPtr<char>();
}

void OModel::SetPath(const char* text)
{
    path = OArrayPtr<char>();
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    size_t length = std::strlen(text);
    // The text is not empty here, so length - 1 is valid. One separator goes: "maps//" becomes
    // "maps/", and "/" alone becomes an empty text.
    if (text[length - 1] == '/' || text[length - 1] == '\\') {
        --length;
    }
    path = CopyText(text, length);
}

bool OModel::HasName(const char* text) const
{
    // An unnamed model matches nothing, not even an empty text.
    return name && text != nullptr && strcasecmp(name.Get(), text) == 0;
}
