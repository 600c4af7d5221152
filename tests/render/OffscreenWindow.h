#pragma once

#include "FakeSurface.h"
#include "render/OPixelFormat.h"
#include "render/OVideoBuffer.h"

#include <cstdlib>
#include <memory>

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
