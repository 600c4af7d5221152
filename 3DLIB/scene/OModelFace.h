#pragma once

#include "core/OVector2.h"
#include "core/OVector3.h"

// One triangle: per corner a reference into each of the mesh's three arrays,
// null where the mesh has no array of that kind (or the index was bad).
struct OModelFace {
    OVector3* vertices[3] = {};
    OVector3* normals[3] = {};
    OVector2* texCoords[3] = {};
};
