#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class PWindow;

// A display mode. Linux cannot change the colour depth; a 24-bit-depth
// format stored in 32 bits per pixel counts as 32.
struct PDisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int refreshRate = 0; // Hz; 0 when unknown
};

struct PWindowFrame {
    uint32_t style = 0; // opaque to the caller: what SetStyle gives back
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The display and the full-screen state of a window. The SDL one and the
// tests' fake implement it; every operation accepts a null window and then
// does nothing.
class PDisplay {
public:
    virtual ~PDisplay() = default;

    // The mode in force; empty when the display cannot be read.
    virtual std::optional<PDisplayMode> GetCurrentMode() = 0;
    // Every mode the display offers, in its own order.
    virtual std::vector<PDisplayMode> ListModes() = 0;
    // Switches the display to a listed mode with the window full screen on
    // it; false when refused (the display keeps its mode).
    virtual bool SetFullScreenMode(PWindow* window, const PDisplayMode& mode) = 0;
    // The window borderless over the whole screen at the mode in force.
    virtual void ApplyFullScreenStyle(PWindow* window) = 0;
    // Leaves any mode set by SetFullScreenMode: the desktop gets its own back.
    virtual void ReturnToDesktop(PWindow* window) = 0;

    virtual PWindowFrame GetFrame(PWindow* window) = 0;
    virtual void SetStyle(PWindow* window, uint32_t style) = 0;
    // Windowed at (x, y) with that size, raised and shown.
    virtual void PlaceWindow(PWindow* window, int x, int y, int width, int height) = 0;
    // The window whose context is current on this thread; null for none.
    virtual PWindow* FindThreadWindow() = 0;
    // The window is being destroyed; a display that remembers it drops it.
    virtual void ForgetWindow(PWindow* window) { (void)window; }
    // The system's mouse pointer over the game's windows; the game draws its own.
    virtual void ShowSystemCursor(bool shown) { (void)shown; }
    // The mouse pointer in the window's client pixels, also outside the
    // window (negative or past its size); (0, 0) without a window.
    virtual void GetPointer(PWindow* window, int& x, int& y)
    {
        (void)window;
        x = 0;
        y = 0;
    }
};

// The display through SDL; stays valid for the process.
PDisplay& PSystemDisplay();
