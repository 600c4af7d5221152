#pragma once

#include "platform/PWindow.h"

// A platform window with no system behind it, for renderers whose function
// table records instead of drawing.
class FakeSurface : public PWindow {
public:
    bool PollEvent(PEvent&) override { return false; }
    void WaitForEvent(int) override {}
    int GetModifiers() const override { return 0; }
    void SetCapture(bool) override {}
    void GetClientSize(int& width, int& height) const override
    {
        width = 64;
        height = 64;
    }
    void Show() override {}
    bool SetPosition(int, int, int, int) override { return true; }
    void Restore(bool) override {}
    bool MakeContextCurrent() override { return true; }
    void SwapBuffers() override {}
    bool SetSwapInterval(int) override { return true; }
    PGLAttributes GetGLAttributes() const override { return {}; }
};

#include "core/OWindow.h"

#include <memory>

// A window that opens on a FakeSurface, or on the system when asked; its
// create hook accepts.
class SurfaceWindow : public OWindow {
public:
    explicit SurfaceWindow(bool system = false) : OWindow(nullptr, 0, 0, 64, 64)
    {
        if (!system) {
            SetWindowFactory([](const PWindowRequest&) { return std::make_unique<FakeSurface>(); });
        }
    }
    bool OnCreate() override { return true; }
};
