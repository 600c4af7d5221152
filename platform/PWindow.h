#pragma once

#include "platform/PEvent.h"
#include "platform/PGLAttributes.h"

#include <functional>
#include <memory>
#include <string>

// What a top-level window is asked to be.
struct PWindowRequest {
    std::string title;
    int clientWidth = 0;
    int clientHeight = 0;
    PGLAttributes gl;
};

// One top-level window with an OpenGL context and its event queue. The system
// window (SDL) and the tests' fake both implement it.
class PWindow {
public:
    virtual ~PWindow() = default;

    // Takes the oldest waiting event; false when none waits.
    virtual bool PollEvent(PEvent& event) = 0;
    // Blocks until an event waits or ms milliseconds have passed.
    virtual void WaitForEvent(int ms) = 0;
    // Shift 1, Control 2, Alt 4, as held at the moment of the call.
    virtual int GetModifiers() const = 0;
    // While captured, the mouse reports to this window also outside it.
    virtual void SetCapture(bool capture) = 0;

    virtual void GetClientSize(int& width, int& height) const = 0;
    virtual void Show() = 0;
    virtual bool SetPosition(int x, int y, int clientWidth, int clientHeight) = 0;
    // true restores a minimised window, false minimises it.
    virtual void Restore(bool restore) = 0;

    // The context made with the window; false when it cannot be made current.
    virtual bool MakeContextCurrent() = 0;
    // Whether the window's context is the calling thread's current one; a
    // window that cannot tell says no, and is simply made current again.
    virtual bool IsContextCurrent() const { return false; }
    virtual void SwapBuffers() = 0;
    // 0 off, 1 on; false when the driver refuses (Xvfb does).
    virtual bool SetSwapInterval(int interval) = 0;
    // The frame buffer the context really has.
    virtual PGLAttributes GetGLAttributes() const = 0;
    // The window has the keyboard focus: the game is in the foreground. A
    // window that cannot tell says yes.
    virtual bool HasInputFocus() const { return true; }
};

using PWindowFactory = std::function<std::unique_ptr<PWindow>(const PWindowRequest&)>;

// The system window, created hidden; null when no window (or no context)
// can be made. A multisample count the driver refuses is halved until one
// works or none is left; each step is reported.
std::unique_ptr<PWindow> PCreateSystemWindow(const PWindowRequest& request);
