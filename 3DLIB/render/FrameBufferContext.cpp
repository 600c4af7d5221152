/*
 * Estimates how much video memory a pixel format takes and writes the format to the log. The
 * estimate is plain arithmetic on the format and a pixel count; the member version takes both
 * pixel counts from the current screen mode. Dump only reads the format.
 */
#include "render/FrameBufferContext.h"

#include "core/OLog.h"
#include "render/OScreenMode.h"

#include <climits>

// Example with 32 colour, 24 depth, 8 stencil and no accumulation bits: 8 bytes a pixel. At 800 x
// 600, double buffered with 4 samples, that is 8 * 1920000 + 4 * 480000 = 17280000 bytes.
int FrameBufferContext::EstimateVideoMemory(const OVideoBuffer& format, long long pixels, long long frontPixels)
{
    const long long bytes = (static_cast<long long>(format.GetRGBABits()) + format.GetAccumBits()
                                + format.stencilBits + format.depthBits)
        / 8;
    // Worked out before pixels is scaled, so neither samples nor stereo multiply the front buffer.
    const long long front = format.doubleBuffered ? frontPixels * (format.GetRGBABits() / 8) : 0;
    if (format.samples != 0) {
        pixels *= format.samples;
    }
    if (format.stereo) {
        pixels *= 2;
    }
    const long long total = bytes * pixels + front;
    // Clamped in long long first, since the cast to int would otherwise lose the high bits.
    if (total > INT_MAX) {
        return INT_MAX;
    }
    return total < INT_MIN ? INT_MIN : static_cast<int>(total);
}

int FrameBufferContext::GetVideoMemorySize()
{
    const long long pixels = static_cast<long long>(g_ScreenMode.width) * g_ScreenMode.height;
    return EstimateVideoMemory(format, pixels, pixels);
}

void FrameBufferContext::Dump()
{
    const OVideoBuffer& f = format;
    // Format number 0 leaves out both the number and the memory estimate.
    if (f.formatNumber != 0) {
        g_Log.Print("Format number          : %d", f.formatNumber);
        g_Log.Print("   video memory size   : %d bytes", GetVideoMemorySize());
    }
    if (f.acceleration == OVideoBuffer::ACCELERATION_SOFTWARE) {
        g_Log.Print("   acceleration        : software");
    } else if (f.acceleration == OVideoBuffer::ACCELERATION_GENERIC) {
        g_Log.Print("   acceleration        : OpenGL mini-driver");
    } else {
        g_Log.Print("   acceleration        : full hardware");
    }
    g_Log.Print("   color bits RxGxBxA  : %dx%dx%dx%d", f.redBits, f.greenBits, f.blueBits, f.alphaBits);
    g_Log.Print("   accum bits RxGxBxA  : %dx%dx%dx%d", f.accumRedBits, f.accumGreenBits, f.accumBlueBits,
        f.accumAlphaBits);
    g_Log.Print("   depth x stencil bits: %dx%d", f.depthBits, f.stencilBits);
    g_Log.Print("   FSAA sapmles        : %d", f.samples);
    g_Log.Print("   num of AUX buffers  : %d", f.auxBuffers);
    g_Log.Print("   double buffered     : %d", f.doubleBuffered);
    g_Log.Print("   stereo buffered     : %d", f.stereo);
    if (f.swapMethod == OVideoBuffer::SWAP_COPY) {
        g_Log.Print("   swap method         : copy");
    } else if (f.swapMethod == OVideoBuffer::SWAP_EXCHANGE) {
        g_Log.Print("   swap method         : exchange");
    } else {
        g_Log.Print("   swap method         : unknown");
    }
    g_Log.Print("   supports pbuffer    : %d", f.drawToPBuffer);
    g_Log.Print("   supports texture bind:%d", f.bindToTexture);
}
