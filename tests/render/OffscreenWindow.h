#pragma once

#include "FakeSurface.h"
#include "render/OPixelFormat.h"
#include "render/OVideoBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Present only in sanitizer builds.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

// Mesa's driver keeps allocations of its set-up and of the programs it
// compiles for the first draws until the process ends; while one of these
// lives, the leak checker does not count what is allocated.
class DriverAllocations {
public:
    DriverAllocations()
    {
        if (__lsan_disable != nullptr) {
            __lsan_disable();
        }
    }
    ~DriverAllocations()
    {
        if (__lsan_enable != nullptr) {
            __lsan_enable();
        }
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

// A system window on SDL's offscreen driver (Mesa's llvmpipe through EGL),
// created with the GL attributes of a request.
inline std::unique_ptr<SurfaceWindow> OpenOffscreenWindow(const OVideoBuffer& request, int width, int height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DriverAllocations driver;
    auto window = std::make_unique<SurfaceWindow>(true);
    window->SetGLRequest(OPixelFormat::ToGLAttributes(request));
    if (!window->Create("renderer", "renderer", width, height, 0)) {
        window.reset();
    }
    return window;
}

// What the offscreen tests ask for: 24 colour bits with alpha, 24 depth bits.
inline OVideoBuffer OffscreenRequest()
{
    OVideoBuffer request;
    request.colorBits = 24;
    request.alphaBits = 8;
    request.depthBits = 24;
    return request;
}

// Writes a size x size RGB read-back as a PPM (top row first) when
// GLIMMER_MODEL_SHOTS names a folder, to look at; false when it cannot.
inline bool SaveShot(const std::vector<unsigned char>& pixels, int size, const std::string& name)
{
    const char* folder = std::getenv("GLIMMER_MODEL_SHOTS");
    if (folder == nullptr) {
        return true;
    }
    FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "P6\n%d %d\n255\n", size, size);
    for (int row = size - 1; row >= 0; --row) {
        std::fwrite(pixels.data() + static_cast<size_t>(row) * size * 3, 1, static_cast<size_t>(size) * 3, file);
    }
    return std::fclose(file) == 0;
}
