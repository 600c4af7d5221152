#pragma once

#include "core/OVector3.h"

// What a scene node needs of the current renderer. The renderer, a layer up,
// implements it, so that core never includes the renderer's headers.
class ONodeRenderer {
public:
    virtual ~ONodeRenderer() = default;

    // true saves the current matrix and render states, false restores them.
    virtual void PushState(bool push) = 0;
    // pairCount lines, untextured and unlit, smoothed, width pixels wide, in
    // the current coordinates: line i runs from points[2i] to points[2i+1]
    // in the colour colours[i] (red, green, blue, 0 to 1).
    virtual void DrawLines(const OVector3* points, const OVector3* colours, int pairCount, float width) = 0;
};

// The renderer of the current target, null while none is open; bound where
// the static objects are defined.
ONodeRenderer* CurrentNodeRenderer();
