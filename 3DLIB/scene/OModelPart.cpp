/*
 * Manages the storage of one part: its faces, its indices and its display list. SetFaceCount
 * clears all three before it allocates, and each count is set only after its allocation has
 * succeeded, so a count above zero goes with an existing array.
 */
#include "scene/OModelPart.h"

#include "core/OLog.h"
#include "render/OGLFunctions.h"
#include "render/ORenderer.h"

#include <new>

OModelPart::~OModelPart()
{
    // The arrays free themselves, but the list lives in OpenGL and needs this call.
    FreeDisplayList();
}

bool OModelPart::SetFaceCount(int n)
{
    FreeIndices();
    FreeDisplayList();
    faces.reset();
    faceCount = 0;
    if (n < 1) {
        return true;
    }
    faces.reset(new (std::nothrow) OModelFace[static_cast<size_t>(n)]);
    if (faces == nullptr) {
        g_Log.Error("OModelPart::SetFaceCount: can't allocate %d faces", n);
        return false;
    }
    faceCount = n;
    return true;
}

void OModelPart::FreeDisplayList()
{
    if (displayList == 0) {
        return;
    }
    if (const OGLFunctions* gl = CurrentGLFunctions()) {
        gl->deleteLists(displayList, 1);
    }
    // Cleared in either case, so a second call does nothing.
    displayList = 0;
}

void OModelPart::FreeIndices()
{
    indices.reset();
    indexCount = 0;
}

bool OModelPart::AllocateIndices(int count)
{
    FreeIndices();
    if (count < 1) {
        return true;
    }
    indices.reset(new (std::nothrow) uint32_t[static_cast<size_t>(count)]);
    if (indices == nullptr) {
        g_Log.Error("OModelPart::AllocateIndices: can't allocate %d indices", count);
        return false;
    }
    indexCount = count;
    return true;
}
