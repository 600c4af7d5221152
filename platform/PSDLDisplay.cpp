/*
 * Carries out display and window requests through SDL2. Each PWindow is first turned into its SDL
 * window, and one that has none is left alone. The full-screen calls remember their window in
 * lastWindow, and the mode queries then ask about the display it is on. ForgetWindow must be
 * called before a window dies, or that pointer would dangle. The frame and style from GetFrame can
 * later go back through SetStyle and PlaceWindow.
 */
#include "platform/PSDLDisplay.h"

#include "platform/PDiagnostics.h"
#include "platform/PSDLWindow.h"

#include <SDL.h>

namespace {
constexpr uint32_t FULL_SCREEN_FLAGS = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
// The window flags that GetFrame reports as a style and SetStyle understands; other SDL flags are
// masked out.
constexpr uint32_t STYLE_FLAGS = FULL_SCREEN_FLAGS | SDL_WINDOW_BORDERLESS;

PDisplayMode FromSDL(const SDL_DisplayMode& mode)
{
    PDisplayMode result;
    result.width = mode.w;
    result.height = mode.h;
    // Bits as stored: a 24-bit depth in 32-bit pixels counts as 32.
    result.bitsPerPixel = static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8;
    result.refreshRate = mode.refresh_rate;
    return result;
}
}

PDisplay& PSystemDisplay()
{
    // Never destroyed: a window held by a static object forgets itself here
    // when that object goes, after every function's own statics have gone.
    static PSDLDisplay& display = *new PSDLDisplay();
    return display;
}

// Gives null for a null window and for one that is not a PSDLWindow, so callers must check the
// result.
SDL_Window* PSDLDisplay::Native(PWindow* window)
{
    auto* sdl = dynamic_cast<PSDLWindow*>(window);
    return sdl != nullptr ? sdl->GetSDLWindow() : nullptr;
}

// Falls back to display 0 when no window is remembered or SDL cannot tell where it is.
int PSDLDisplay::DisplayIndex() const
{
    SDL_Window* native = Native(lastWindow);
    int index = native != nullptr ? SDL_GetWindowDisplayIndex(native) : 0;
    return index >= 0 ? index : 0;
}

std::optional<PDisplayMode> PSDLDisplay::GetCurrentMode()
{
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) != 0) {
        return std::nullopt;
    }
    return FromSDL(mode);
}

std::vector<PDisplayMode> PSDLDisplay::ListModes()
{
    std::vector<PDisplayMode> modes;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return modes;
    }
    int index = DisplayIndex();
    int count = SDL_GetNumDisplayModes(index);
    // SDL reports failure as a negative count, which skips the loop and gives an empty list.
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(index, i, &mode) == 0) {
            modes.push_back(FromSDL(mode));
        }
    }
    return modes;
}

// Succeeds only for a mode the window's display lists, with size, depth and refresh rate all
// equal, so wanted is best taken from ListModes. False means that the window is unsuitable,
// nothing matched or SDL refused.
bool PSDLDisplay::SetFullScreenMode(PWindow* window, const PDisplayMode& wanted)
{
    SDL_Window* native = Native(window);
    if (native == nullptr) {
        return false;
    }
    // Set before DisplayIndex is asked, so that the modes searched are those of this window's
    // display.
    lastWindow = window;
    int index = DisplayIndex();
    int count = SDL_GetNumDisplayModes(index);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(index, i, &mode) != 0) {
            continue;
        }
        PDisplayMode listed = FromSDL(mode);
        if (listed.width == wanted.width && listed.height == wanted.height
            && listed.bitsPerPixel == wanted.bitsPerPixel && listed.refreshRate == wanted.refreshRate) {
            // The mode is chosen first, since entering full screen switches to the one set on the
            // window. SDL's own record is passed because PDisplayMode does not keep the exact
            // pixel format.
            if (SDL_SetWindowDisplayMode(native, &mode) != 0
                || SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN) != 0) {
                PReport(false, "PSDLDisplay::SetFullScreenMode: %s", SDL_GetError());
                return false;
            }
            return true;
        }
    }
    return false;
}

void PSDLDisplay::ForgetWindow(PWindow* window)
{
    // Only the pointers are compared, so this works for a window that is already being destroyed.
    if (lastWindow == window) {
        lastWindow = nullptr;
    }
}

void PSDLDisplay::ApplyFullScreenStyle(PWindow* window)
{
    SDL_Window* native = Native(window);
    if (native == nullptr) {
        return;
    }
    lastWindow = window;
    // A display that refused the mode still gets the window over all of it.
    if ((SDL_GetWindowFlags(native) & FULL_SCREEN_FLAGS) == 0) {
        SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_ShowWindow(native);
    SDL_RaiseWindow(native);
}

void PSDLDisplay::ReturnToDesktop(PWindow* window)
{
    SDL_Window* native = Native(window);
    if (native != nullptr && (SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN) == SDL_WINDOW_FULLSCREEN) {
        // Leaving real full screen gives the desktop its mode back.
        SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

PWindowFrame PSDLDisplay::GetFrame(PWindow* window)
{
    // A window without an SDL window gets the default frame back.
    PWindowFrame frame;
    SDL_Window* native = Native(window);
    if (native == nullptr) {
        return frame;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(native, &x, &y);
    SDL_GetWindowSize(native, &w, &h);
    frame.style = SDL_GetWindowFlags(native) & STYLE_FLAGS;
    frame.left = x;
    frame.top = y;
    // Right and bottom lie just past the window: at x 100 with a width of 640, right is 740.
    frame.right = x + w;
    frame.bottom = y + h;
    return frame;
}

void PSDLDisplay::SetStyle(PWindow* window, uint32_t style)
{
    SDL_Window* native = Native(window);
    if (native == nullptr) {
        return;
    }
    // A style without full-screen bits passes 0 here, which returns the window to windowed mode.
    SDL_SetWindowFullscreen(native, style & FULL_SCREEN_FLAGS);
    SDL_SetWindowBordered(native, (style & SDL_WINDOW_BORDERLESS) != 0 ? SDL_FALSE : SDL_TRUE);
}

void PSDLDisplay::PlaceWindow(PWindow* window, int x, int y, int width, int height)
{
    SDL_Window* native = Native(window);
    // An empty or negative size leaves the window entirely as it was, neither moved nor shown.
    if (native == nullptr || width <= 0 || height <= 0) {
        return;
    }
    SDL_SetWindowPosition(native, x, y);
    SDL_SetWindowSize(native, width, height);
    SDL_ShowWindow(native);
    SDL_RaiseWindow(native);
}

PWindow* PSDLDisplay::FindThreadWindow()
{
    // The window meant is the one whose OpenGL context is current on the calling thread.
    return PSDLWindow::FromSDLWindow(SDL_GL_GetCurrentWindow());
}

void PSDLDisplay::GetPointer(PWindow* window, int& x, int& y)
{
    x = 0;
    y = 0;
    SDL_Window* native = Native(window);
    if (native == nullptr) {
        return;
    }
    // The desktop position, so that a pointer outside the window counts too.
    int left = 0;
    int top = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(native, &left, &top);
    // Made relative to the window's corner, so the result can be negative: a pointer at 250 with
    // the window at 300 gives -50.
    x -= left;
    y -= top;
}

void PSDLDisplay::ShowSystemCursor(bool shown)
{
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}
