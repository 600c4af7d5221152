#pragma once

// The OpenGL frame buffer a window is created with. SDL fixes the pixel
// format when the window is made, so the renderer's choice is handed over
// before creation and the result read back from the context afterwards.
struct PGLAttributes {
    bool doubleBuffer = true;
    int colorBits = 24;  // red + green + blue
    int alphaBits = 0;
    int depthBits = 16;
    int stencilBits = 0;
    int samples = 0;     // multisampling; 0 = none
};
