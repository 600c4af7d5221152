#pragma once

#include "platform/PGLAttributes.h"

class OVideoBuffer;
struct OGLFunctions;

// Pixel formats on a platform that fixes the format when the window is made:
// a request becomes the window's GL attributes before creation, and the format
// is read back from the current context afterwards. Formats have no numbers
// here, so choosing one by number or listing them is not supported.
class OPixelFormat {
public:
    // Colour, alpha (only with colour bits, as the request's rules say), depth,
    // stencil, samples and double buffering. A format number is logged as not
    // supported and the sizes are used instead.
    static PGLAttributes ToGLAttributes(const OVideoBuffer& request);

    // Describes the current context's frame buffer: channel sizes, depth,
    // stencil, accumulation, auxiliary buffers, samples, double buffering,
    // stereo and acceleration, queried through gl. Totals and the format
    // number stay 0; false (record all zero) without a current context.
    [[nodiscard]] static bool ReadPixelFormat(const OGLFunctions& gl, OVideoBuffer& record);

    // 2 full hardware, 1 Mesa's llvmpipe (an accelerated generic rasterizer),
    // 0 the classic software rasterizers (softpipe, swrast) and no renderer.
    static int AccelerationOfRenderer(const char* renderer);

    // Listing formats cannot be done: clears the first count numbers, sets
    // count to 0, logs and returns false.
    [[nodiscard]] static bool ChooseExtendedPixelFormats(const OVideoBuffer& request, int* numbers, int& count);
    [[nodiscard]] static bool ChooseBasePixelFormat(const OVideoBuffer& request, int* numbers, int& count);
};
