#pragma once

#include "render/O3DState.h"

// Blending as {operand, code} factors: code 0 zero, 1 one, 2 colour, 3 alpha,
// 4 one minus colour, 5 one minus alpha (of the source for operand 0, of the
// destination otherwise), 6 source-alpha saturate for operand 0 and one
// otherwise; any other code source alpha (operand 0) or one minus source alpha.
class OBlend : public O3DState {
public:
    struct Factor {
        int operand;
        int code;
    };

    // The usual source alpha / one minus source alpha, disabled.
    OBlend() : O3DState(0) {}

    void Apply() override;

    Factor source = {0, 3};
    Factor destination = {0, 5};
};
