/*
 * Allocates and frees a mesh's arrays as one unit and points faces into them by index. Allocate
 * stops at the first array that fails and drops those already made, so the record never stays half
 * filled. Faces hold raw pointers: set them after Allocate, and use none after Free.
 */
#include "scene/OMesh.h"

#include "core/OLog.h"

#include <new>

namespace {
template <class T>
bool AllocateArray(std::unique_ptr<T[]>& array, int& count, int wanted, int least, const char* what)
{
    // Too small a count is no failure: with least = 3, wanted = 2 gives count 0, no array and
    // true.
    count = wanted >= least ? wanted : 0;
    if (count == 0) {
        return true;
    }
    array.reset(new (std::nothrow) T[static_cast<size_t>(count)]);
    if (array == nullptr) {
        g_Log.Error("OMesh::Allocate: can't allocate %d %s", count, what);
        count = 0;
        return false;
    }
    return true;
}
}

bool OMesh::Allocate(int newVertexCount, int newNormalCount, int newTexCoordCount, int newPartCount)
{
    Free();
    const bool allocated = AllocateArray(vertices, vertexCount, newVertexCount, 3, "vertices")
        && AllocateArray(normals, normalCount, newNormalCount, 3, "normals")
        && AllocateArray(texCoords, texCoordCount, newTexCoordCount, 3, "texture coordinates")
        && AllocateArray(parts, partCount, newPartCount, 1, "parts");
    if (!allocated) {
        Free();
    }
    return allocated;
}

void OMesh::Free()
{
    // The parts first: their faces point into the arrays.
    parts.reset();
    partCount = 0;
    vertices.reset();
    normals.reset();
    texCoords.reset();
    vertexCount = normalCount = texCoordCount = 0;
}

bool OMesh::SetFace(OModelFace& face, int a, int b, int c) const
{
    const int corners[3] = {a, b, c};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        face.vertices[i] = VertexAt(corners[i]);
        face.normals[i] = NormalAt(corners[i]);
        face.texCoords[i] = TexCoordAt(corners[i]);
        // A bad index does not end the loop, so the remaining corners are still set.
        inside = inside && face.vertices[i] != nullptr && (normals == nullptr || face.normals[i] != nullptr)
            && (texCoords == nullptr || face.texCoords[i] != nullptr);
    }
    return inside;
}
