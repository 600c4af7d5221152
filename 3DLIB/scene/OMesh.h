#pragma once

#include "core/OVector2.h"
#include "core/OVector3.h"
#include "scene/OModelPart.h"

#include <memory>

// The geometry of a model: vertex, normal and texture-coordinate arrays and
// the parts whose faces point into them. One record may be shared by many
// models (held through OPtr<OMesh>; the handle count is the reference count).
class OMesh {
public:
    OMesh() = default;
    OMesh(const OMesh&) = delete;
    OMesh& operator=(const OMesh&) = delete;

    // Frees what the record held, then allocates each array (uninitialised)
    // and the empty parts. Counts of the arrays below 3 and part counts below
    // 1 become 0. False, with a log line, when an array cannot be allocated;
    // the record is then empty.
    bool Allocate(int vertexCount, int normalCount, int texCoordCount, int partCount);
    void Free();

    // Points the face's corners at vertex, normal and texture coordinate a, b
    // and c. An index outside an array the mesh has leaves that reference null
    // and makes the result false; arrays the mesh lacks give null references.
    [[nodiscard]] bool SetFace(OModelFace& face, int a, int b, int c) const;

    // The position of a reference in its array, -1 for null or outside.
    int IndexOfVertex(const OVector3* v) const { return IndexIn(v, vertices.get(), vertexCount); }
    int IndexOfNormal(const OVector3* n) const { return IndexIn(n, normals.get(), normalCount); }
    int IndexOfTexCoord(const OVector2* t) const { return IndexIn(t, texCoords.get(), texCoordCount); }

    OVector3* VertexAt(int i) const { return At(vertices.get(), vertexCount, i); }
    OVector3* NormalAt(int i) const { return At(normals.get(), normalCount, i); }
    OVector2* TexCoordAt(int i) const { return At(texCoords.get(), texCoordCount, i); }

    std::unique_ptr<OVector3[]> vertices;
    std::unique_ptr<OVector3[]> normals;
    std::unique_ptr<OVector2[]> texCoords;
    int vertexCount = 0;
    int normalCount = 0;
    int texCoordCount = 0;
    std::unique_ptr<OModelPart[]> parts;
    int partCount = 0;

private:
    template <class T>
    static int IndexIn(const T* ref, const T* array, int count)
    {
        if (ref == nullptr || array == nullptr || ref < array || ref >= array + count) {
            return -1;
        }
        return static_cast<int>(ref - array);
    }
    template <class T>
    static T* At(T* array, int count, int i)
    {
        return array != nullptr && i >= 0 && i < count ? array + i : nullptr;
    }
};
