#pragma once

#include "FakeSurface.h"
#include "render/OPixelFormat.h"
#include "render/OVideoBuffer.h"

#include <cstdlib>
#include <memory>

// Present only in sanitizer builds.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

// A system window on SDL's offscreen driver (Mesa's llvmpipe through EGL),
// created with the GL attributes of a request. Mesa keeps one-time
// allocations of its set-up until the process ends; the leak checker looks
// away while the window and its context are made.
inline std::unique_ptr<SurfaceWindow> OpenOffscreenWindow(const OVideoBuffer& request, int width, int height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (__lsan_disable != nullptr) {
        __lsan_disable();
    }
    auto window = std::make_unique<SurfaceWindow>(true);
    window->SetGLRequest(OPixelFormat::ToGLAttributes(request));
    const bool created = window->Create("renderer", "renderer", width, height, 0);
    if (__lsan_enable != nullptr) {
        __lsan_enable();
    }
    if (!created) {
        window.reset();
    }
    return window;
}
