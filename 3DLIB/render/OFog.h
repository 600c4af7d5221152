#pragma once

#include "core/OVector4.h"
#include "render/O3DState.h"

// Fog mode: 0 linear between start and end, 2 squared exponential, any other
// value (the default 1) exponential, each with the density.
class OFog : public O3DState {
public:
    explicit OFog(float density) : O3DState(0), density(density) {}

    void Apply() override;

    OVector4 color = OVector4(0.5f, 0.5f, 0.5f, 1.0f);
    float density;
    int mode = 1;
    float start = 1.0f;
    float end = 5.0f;
};
