#pragma once

#include "game/GVector2.h"

// One straight wall of the field, owned by the game.
struct GWall {
    static constexpr int TYPE_IGNORED = 0; // the tracer skips it
    static constexpr int TYPE_REFLECT = 1; // reflects the shot, squashes bubbles touching it
    static constexpr int TYPE_STOP = 2;    // the shot stops at it

    GVector2 point;
    GVector2 normal; // points into the field
    int type = TYPE_IGNORED;
};
