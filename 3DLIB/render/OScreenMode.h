#pragma once

#include "platform/PDisplay.h"

#include <cstdint>
#include <optional>

class PWindow;

// A display mode as the game asks for it and reads it back.
struct OScreenMode {
    unsigned int frequency = 0; // Hz; 0 = no preference
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int bitsPerPixel = 0;
    uint8_t fullScreen = 0;
};

// The mode in force as last read back, with the full-screen flag of the last
// switch; its width and height are the screen size. All zero until the first
// full-screen switch or reset.
extern OScreenMode g_ScreenMode;
// The window made full screen, whose frame is saved; null when none is.
extern PWindow* g_ScreenModeWindow;
extern PWindowFrame g_SavedWindowStyle;
// The desktop's mode from before the first full-screen switch; empty when
// nothing is saved.
extern std::optional<PDisplayMode> g_SavedDisplayMode;

// Switches to the request, windowed or full screen; always true. A windowed
// request larger than the screen is shrunk to it in the caller's record.
bool ChangeScreenMode(PWindow* window, OScreenMode* request);
// Gives the desktop its saved mode back and logs it; nothing when none is saved.
void ResetScreenMode(bool freeSaved);
// The window is going away: the desktop gets its mode back while the window
// still exists, and nothing keeps a pointer to it.
void ForgetScreenModeWindow(PWindow* window);
// The listed refresh rate closest to frequency (85 when 0) for that size and
// depth, the first listed on a tie; 0 when none is listed or an argument is 0.
unsigned int PickRefreshRate(unsigned int width, unsigned int height, unsigned int bits, unsigned int frequency);
void ApplyFullScreenStyle();
void RestoreWindowedStyle();

// Tests give a fake display; null goes back to the system's.
void SetScreenModeDisplay(PDisplay* display);
// Through the same display as the modes.
void ShowSystemCursor(bool shown);
// The mouse pointer in the window's client pixels, also outside it.
void GetPointerPosition(PWindow* window, int& x, int& y);
