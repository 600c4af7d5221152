/*
 * Declares the SDL2 display, whose operations act on a PWindow passed in by the caller.
 */
#pragma once

#include "platform/PDisplay.h"

// Only pointers to SDL_Window appear here, so this declaration is enough and the header needs no
// SDL include.
struct SDL_Window;

// The display on SDL2: mode lists and full screen through the window.
class PSDLDisplay : public PDisplay {
public:
    std::optional<PDisplayMode> GetCurrentMode() override;
    std::vector<PDisplayMode> ListModes() override;
    void ForgetWindow(PWindow* window) override;
    bool SetFullScreenMode(PWindow* window, const PDisplayMode& mode) override;
    void ApplyFullScreenStyle(PWindow* window) override;
    void ReturnToDesktop(PWindow* window) override;
    PWindowFrame GetFrame(PWindow* window) override;
    void SetStyle(PWindow* window, uint32_t style) override;
    void PlaceWindow(PWindow* window, int x, int y, int width, int height) override;
    PWindow* FindThreadWindow() override;
    void ShowSystemCursor(bool shown) override;
    void GetPointer(PWindow* window, int& x, int& y) override;

private:
    static SDL_Window* Native(PWindow* window);
    int DisplayIndex() const;

    // Not owned: a plain pointer that starts null, so destroying the display never deletes a
    // window.
    PWindow* lastWindow = nullptr;
};
