#pragma once

#include "render/O3DState.h"

// Enabled on construction; compare function codes as OAlphaTest's.
class ODepthTest : public O3DState {
public:
    ODepthTest(int function, unsigned char readOnly)
        : O3DState(1), depthWrite(readOnly == 0 ? 1 : 0), function(function)
    {
    }

    void Apply() override;

    int depthWrite;
    int function;
};
