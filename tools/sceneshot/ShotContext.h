#pragma once

#include "core/OWindow.h"
#include "render/OGLRenderer.h"

#include <string>

// A real window with the renderer open on it, for one picture.
class ShotContext {
public:
    // Takes out as an absolute path, enters runDir and opens a window of
    // width × height; false with a line on stderr.
    [[nodiscard]] bool Open(const std::string& runDir, const std::string& out, const char* title, int width,
        int height);

    class Window : public OWindow {
    public:
        Window() : OWindow(nullptr, 0, 0, -1, -1) {}
        bool OnCreate() override { return GetHandle() != nullptr; }
    };

    Window window;
    OGLRenderer renderer;
    std::string outPath;
};
