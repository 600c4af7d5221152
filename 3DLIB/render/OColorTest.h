#pragma once

#include "render/O3DState.h"

// The colour write mask 0xRRGGBBAA: a channel is written when its byte is not
// zero (red: when the mask exceeds 0xFFFFFF).
class OColorTest : public O3DState {
public:
    explicit OColorTest(unsigned int mask) : O3DState(0), mask(mask) {}

    void Apply() override;

    unsigned int mask;
};
