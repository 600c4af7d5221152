#pragma once

#include "render/O3DState.h"

// A scissor rectangle in window pixels; enabled on construction.
class OScissorTest : public O3DState {
public:
    OScissorTest(int x, int y, int width, int height) : O3DState(1), x(x), y(y), width(width), height(height) {}

    void SetRect(int newX, int newY, int newWidth, int newHeight);
    void Apply() override;

    int x;
    int y;
    int width;
    int height;
};
