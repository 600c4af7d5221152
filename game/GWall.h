#pragma once

#include "game/GVector2.h"

// One wall of the field: a point on it and its normal into the field.
struct GWall {
    static constexpr int IGNORED = 0;
    static constexpr int REFLECTS = 1; // reflects the shot, squashes touching bubbles
    static constexpr int STOPS = 2;

    GVector2 point;
    GVector2 normal;
    int type = IGNORED;
};
