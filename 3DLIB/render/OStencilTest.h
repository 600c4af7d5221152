#pragma once

#include "render/O3DState.h"

// Stencil operations: 0 keep, 1 zero, 2 replace, 3 increment, 4 decrement,
// 5 invert, any other value keep. Compare function codes as OAlphaTest's.
class OStencilTest : public O3DState {
public:
    // Always passes, keeps the stencil on every outcome, writes every bit; disabled.
    OStencilTest() : O3DState(0) {}

    void Apply() override;

    int function = 7;
    int reference = 0;
    unsigned int compareMask = 0;
    int failOperation = 0;
    int depthFailOperation = 0;
    int passOperation = 0;
    unsigned int writeMask = 0xFFFFFFFF;
};
