#pragma once

#include "core/OVector3.h"
#include "core/OVector4.h"

#include <cstdint>

// One record of a particle pool; it sits on either the free or the live list
// of its core. Positions are in the space the core is placed in (its
// parent's); times are particle seconds.
class OParticle {
public:
    void SetSize(float s)
    {
        size = s;
        halfSize = s / 2.0f;
    }

    unsigned char alive = 0;
    OVector3 position;
    // Per particle second.
    OVector3 velocity;
    float size = 0.0f;
    float halfSize = 0.0f;
    OVector4 color;
    // Index into the core's colour ranges, below OPCore::MAX_COLOR_RANGES.
    uint32_t colorRange = 0;
    float age = 0.0f;
    // 0 to 1: how far along its colour range.
    float phase = 0.0f;
    OParticle* previous = nullptr;
    OParticle* next = nullptr;
};
