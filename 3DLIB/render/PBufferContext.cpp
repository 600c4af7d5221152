/*
 * Estimates the video memory of an off-screen target and logs its record.
 */
#include "render/PBufferContext.h"

#include "core/OLog.h"

int PBufferContext::GetVideoMemorySize()
{
    long long pixels = static_cast<long long>(width) * height;
    // Halving stops once either side reaches 0: 4 x 4 gives 16 + 4 + 1 = 21 pixels.
    if (mipmaps != 0) {
        long long w = width;
        long long h = height;
        while (true) {
            w /= 2;
            if (w == 0) {
                break;
            }
            h /= 2;
            if (h == 0) {
                break;
            }
            pixels += w * h;
        }
    }
    // A cube map has six faces.
    if (textureKind == 3) {
        pixels *= 6;
    }
    // The area passed last leaves out mipmaps and faces.
    return EstimateVideoMemory(format, pixels, static_cast<long long>(width) * height);
}

void PBufferContext::Dump()
{
    FrameBufferContext::Dump();
    g_Log.Print("   width x height      : %dx%d", width, height);
    g_Log.Print("   pbuffer texture dim : %d", textureKind);
    g_Log.Print("   pbuffer tex mipmaps : %d", mipmaps);
}
