#pragma once

#include "scene/OModelFace.h"

#include <cstdint>
#include <memory>

// One material's share of a mesh, in one of three forms: faces (drawn in
// immediate mode), faces with a compiled display list, or indices into the
// mesh arrays (the vertex-array form, which keeps no faces).
class OModelPart {
public:
    OModelPart() = default;
    ~OModelPart();
    OModelPart(const OModelPart&) = delete;
    OModelPart& operator=(const OModelPart&) = delete;

    // Drops the indices and the display list and makes n empty faces (none
    // for n below 1). False, with a log line, when they cannot be allocated;
    // the part then has no faces.
    bool SetFaceCount(int n);
    // Deletes the compiled list (through the current renderer; without one
    // only the name is forgotten).
    void FreeDisplayList();
    void FreeIndices();
    // count indices, uninitialised; false, with a log line, when they cannot
    // be allocated.
    bool AllocateIndices(int count);

    int faceCount = 0;
    std::unique_ptr<OModelFace[]> faces;
    unsigned displayList = 0;
    std::unique_ptr<uint32_t[]> indices;
    int indexCount = 0;
    // 1: the indices form one triangle strip; otherwise a triangle list.
    int strip = 0;
};
