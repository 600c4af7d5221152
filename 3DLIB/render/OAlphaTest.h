#pragma once

#include "render/O3DState.h"

// Compare functions of the alpha, depth and stencil tests: 0 never, 2 equal,
// 3 less or equal, 4 greater, 5 not equal, 6 greater or equal, 7 always, 1 and
// any other value less.
class OAlphaTest : public O3DState {
public:
    OAlphaTest(int function, float reference) : O3DState(0), reference(reference), function(function) {}

    void Apply() override;

    float reference;
    int function;
};
