/*
 * Puts a pixel-format record into one of two starting states, the request defaults or no format.
 */
#include "render/OVideoBuffer.h"

// When the base constructor calls this, a derived override is not reached, so a derived class must
// initialise its own fields.
void OVideoBuffer::Reset()
{
    formatNumber = 0;
    redBits = 0;
    greenBits = 0;
    blueBits = 0;
    colorBits = 16;
    alphaBits = 0;
    accumRedBits = 0;
    accumGreenBits = 0;
    accumBlueBits = 0;
    accumBits = 0;
    accumAlphaBits = 0;
    stencilBits = 0;
    depthBits = 16;
    auxBuffers = 0;
    samples = 0;
    doubleBuffered = 1;
    stereo = 0;
    drawToPBuffer = 0;
    bindToTexture = 0;
    acceleration = ACCELERATION_FULL;
    swapMethod = SWAP_NONE;
}

// Differs from Reset in four fields: colorBits, depthBits, doubleBuffered and acceleration.
void OVideoBuffer::Clear()
{
    formatNumber = 0;
    redBits = 0;
    greenBits = 0;
    blueBits = 0;
    colorBits = 0;
    alphaBits = 0;
    accumRedBits = 0;
    accumGreenBits = 0;
    accumBlueBits = 0;
    accumBits = 0;
    accumAlphaBits = 0;
    stencilBits = 0;
    depthBits = 0;
    auxBuffers = 0;
    samples = 0;
    doubleBuffered = 0;
    stereo = 0;
    drawToPBuffer = 0;
    bindToTexture = 0;
    acceleration = ACCELERATION_SOFTWARE;
    swapMethod = SWAP_NONE;
}
