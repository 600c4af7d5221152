#pragma once

#include "render/OVideoBuffer.h"

class OWindow;

// The context record of a render target: the window and the OpenGL context it
// draws with, and the target's pixel format. The renderer owns and releases
// the handles; the record only holds them.
class FrameBufferContext {
public:
    FrameBufferContext() = default;
    virtual ~FrameBufferContext() = default;

    // A rough estimate of the target's video memory, in bytes, for the log.
    virtual int GetVideoMemorySize();
    // Writes the format as log lines.
    virtual void Dump();

    // The estimate for a format of the given pixel count: every buffer the
    // format names (multiplied by the samples and for stereo) plus a front
    // buffer when double buffered. Saturates at the int range.
    static int EstimateVideoMemory(const OVideoBuffer& format, long long pixels, long long frontPixels);

    OWindow* window = nullptr;
    void* glContext = nullptr;
    OVideoBuffer format;
};
