/*
 * Switches the display and its window between windowed and full-screen use, with every system call
 * going through Display(). Before the first full-screen change, ChangeScreenMode saves the
 * window's frame and the display's mode; it then looks for a listed mode that fits and reads back
 * what is in force into g_ScreenMode. On the way back, ResetScreenMode must run before
 * RestoreWindowedStyle, which fits the saved frame to the size just read and then drops the window
 * pointer.
 */
#include "render/OScreenMode.h"

#include "core/OLog.h"

#include <cstdlib>

namespace {
// Asked for when the request names no size change and no rate.
constexpr unsigned int DEFAULT_FREQUENCY = 80;
// The rate PickRefreshRate aims for when it is given 0: of 60, 75 and 100 Hz it then takes 75,
// which is 10 away against 25 and 15.
constexpr unsigned int FREQUENCY_TARGET_WITHOUT_PREFERENCE = 85;

// The one test seam of this file; null means the system's display.
PDisplay* g_TestDisplay = nullptr;

// Looked up on each call, so a display set by SetScreenModeDisplay is used from the next call on.
PDisplay& Display()
{
    return g_TestDisplay != nullptr ? *g_TestDisplay : PSystemDisplay();
}

// Leaves fullScreen alone, as the display's mode does not carry it; callers set it themselves. If
// the display reports no mode, a default-built one is copied.
void ReadCurrentInto(OScreenMode& mode)
{
    PDisplayMode current = Display().GetCurrentMode().value_or(PDisplayMode{});
    mode.frequency = static_cast<unsigned int>(current.refreshRate);
    mode.width = static_cast<unsigned int>(current.width);
    mode.height = static_cast<unsigned int>(current.height);
    mode.bitsPerPixel = static_cast<unsigned int>(current.bitsPerPixel);
}

// The marked fields of a mode change; a listed mode must match each of them,
// the unmarked ones keep the values in force.
struct ModeChange {
    PDisplayMode mode;
    bool bits = false;
    bool size = false;
    bool frequency = false;
};

bool IsListed(const ModeChange& change)
{
    for (const PDisplayMode& listed : Display().ListModes()) {
        if (listed.width == change.mode.width && listed.height == change.mode.height
            && listed.bitsPerPixel == change.mode.bitsPerPixel
            && (!change.frequency || listed.refreshRate == change.mode.refreshRate)) {
            return true;
        }
    }
    return false;
}

// The mode to switch to: with the rate unmarked, the listed one at the
// current rate if there is one, else the first listed of that size and depth.
PDisplayMode Resolve(const ModeChange& change, int currentRate)
{
    std::optional<PDisplayMode> first;
    for (const PDisplayMode& listed : Display().ListModes()) {
        if (listed.width != change.mode.width || listed.height != change.mode.height
            || listed.bitsPerPixel != change.mode.bitsPerPixel) {
            continue;
        }
        // With the rate unmarked and 60 Hz in force, a list of 75 and 60 gives 60, while 75 and
        // 100 give 75, the first one listed.
        int rate = change.frequency ? change.mode.refreshRate : currentRate;
        if (listed.refreshRate == rate) {
            return listed;
        }
        if (!first) {
            first = listed;
        }
    }
    return first.value_or(change.mode);
}

// A window of 800x600 on a 1024x768 screen lands at 112, 84. A width of 1280 there gives x = -128,
// which clamping turns into 0.
void PlaceCentred(PWindow* window, int width, int height, int screenWidth, int screenHeight, bool clampToScreen)
{
    int x = (screenWidth - width) / 2;
    int y = (screenHeight - height) / 2;
    if (clampToScreen) {
        // A window larger than the screen starts at its corner.
        x = x < 0 ? 0 : x;
        y = y < 0 ? 0 : y;
    }
    Display().PlaceWindow(window, x, y, width, height);
}

// The format must take five integers in the order width, height, bits, full screen, rate. They
// come from g_ScreenMode, so refresh that before logging.
void LogMode(const char* format)
{
    g_Log.Print(format, static_cast<int>(g_ScreenMode.width), static_cast<int>(g_ScreenMode.height),
        static_cast<int>(g_ScreenMode.bitsPerPixel), static_cast<int>(g_ScreenMode.fullScreen),
        static_cast<int>(g_ScreenMode.frequency));
}
}

// Only the pointer is kept: the display must stay alive until another one or null is set.
void SetScreenModeDisplay(PDisplay* display)
{
    g_TestDisplay = display;
}

// Finds the listed rate closest to the wanted one among modes of exactly this size and depth. On a
// tie the first listed wins: for 80, a list of 75 and 85 gives 75. The result is 0 when a
// dimension or the depth is 0 or no mode fits.
unsigned int PickRefreshRate(unsigned int width, unsigned int height, unsigned int bits, unsigned int frequency)
{
    if (width == 0 || height == 0 || bits == 0) {
        return 0;
    }
    // Signed, because the difference below can be negative: 60 - 85 is -25, a distance of 25.
    long target = frequency != 0 ? frequency : FREQUENCY_TARGET_WITHOUT_PREFERENCE;
    bool found = false;
    long best = 0;
    long bestDistance = 0;
    for (const PDisplayMode& listed : Display().ListModes()) {
        if (static_cast<unsigned int>(listed.width) != width || static_cast<unsigned int>(listed.height) != height
            || static_cast<unsigned int>(listed.bitsPerPixel) != bits) {
            continue;
        }
        long distance = std::labs(listed.refreshRate - target);
        if (!found || distance < bestDistance) {
            found = true;
            best = listed.refreshRate;
            bestDistance = distance;
        }
    }
    return found ? static_cast<unsigned int>(best) : 0;
}

// Every path returns true, even a null request or a mode that is not listed, so the outcome has to
// be read from g_ScreenMode. In the purely windowed case the request's own size may be rewritten.
bool ChangeScreenMode(PWindow* window, OScreenMode* request)
{
    if (request == nullptr) {
        g_Log.Error("%s", "ChangeScreenMode: no request");
        return true;
    }
    int cw = static_cast<int>(g_ScreenMode.width);
    int ch = static_cast<int>(g_ScreenMode.height);
    if (g_ScreenMode.fullScreen == 0 && request->fullScreen == 0) {
        if (cw == 0 && ch == 0) {
            // Nothing read back yet: the screen is the display's mode.
            PDisplayMode current = Display().GetCurrentMode().value_or(PDisplayMode{});
            cw = current.width;
            ch = current.height;
        }
        // If either side is too large, both are replaced: on a 1024x768 screen a request for
        // 1280x600 becomes 1024x768. The casts keep the differences signed, so a smaller request
        // gives a negative number instead of wrapping.
        if (static_cast<int>(request->width) - cw > 0 || static_cast<int>(request->height) - ch > 0) {
            request->width = static_cast<unsigned int>(cw);
            request->height = static_cast<unsigned int>(ch);
        }
        PlaceCentred(window, static_cast<int>(request->width), static_cast<int>(request->height), cw, ch, false);
        return true;
    }
    // Leaving full screen: the reset refreshes g_ScreenMode and still needs the remembered window,
    // which the next call clears. The centring comes last, so the requested size replaces the
    // saved frame's.
    if (request->fullScreen == 0) {
        ResetScreenMode(true);
        RestoreWindowedStyle();
        PlaceCentred(window, static_cast<int>(request->width), static_cast<int>(request->height),
            static_cast<int>(g_ScreenMode.width), static_cast<int>(g_ScreenMode.height), true);
        return true;
    }

    // Recorded only while no window is remembered. A second full-screen change would otherwise
    // save the full-screen frame as the one to return to.
    if (g_ScreenModeWindow == nullptr) {
        g_ScreenModeWindow = window != nullptr ? window : Display().FindThreadWindow();
        g_SavedWindowStyle = g_ScreenModeWindow != nullptr ? Display().GetFrame(g_ScreenModeWindow) : PWindowFrame{};
    }
    // Kept across further mode changes for the same reason: it has to remain the desktop's mode.
    if (!g_SavedDisplayMode) {
        g_SavedDisplayMode = Display().GetCurrentMode().value_or(PDisplayMode{});
    }
    std::optional<PDisplayMode> current = Display().GetCurrentMode();
    bool anyField = current.has_value(); // the system's mask of valid fields
    PDisplayMode cur = current.value_or(PDisplayMode{});
    ModeChange change;
    change.mode = cur;
    // Settled before the rate, since PickRefreshRate below searches at the depth chosen here.
    if (request->bitsPerPixel != 0 && static_cast<int>(request->bitsPerPixel) != cur.bitsPerPixel) {
        change.mode.bitsPerPixel = static_cast<int>(request->bitsPerPixel);
        change.bits = true;
    }
    unsigned int frequency = DEFAULT_FREQUENCY;
    if (request->width != 0 && request->height != 0 && static_cast<int>(request->width) != cur.width
        && static_cast<int>(request->height) != cur.height) {
        change.mode.width = static_cast<int>(request->width);
        change.mode.height = static_cast<int>(request->height);
        change.size = true;
        frequency = PickRefreshRate(request->width, request->height,
            static_cast<unsigned int>(change.mode.bitsPerPixel), request->frequency);
    } else if (request->frequency != 0) {
        frequency = PickRefreshRate(static_cast<unsigned int>(cur.width), static_cast<unsigned int>(cur.height),
            static_cast<unsigned int>(change.mode.bitsPerPixel), request->frequency);
    }
    // A 0 from PickRefreshRate leaves the rate unmarked, and the mode is then matched by size and
    // depth alone.
    if (frequency > 0) {
        change.mode.refreshRate = static_cast<int>(frequency);
        change.frequency = true;
    }
    if (anyField) {
        bool accepted = IsListed(change);
        // DEFAULT_FREQUENCY is not checked against the list beforehand. If 80 Hz is not listed,
        // this second try drops the rate and Resolve prefers the current one.
        if (!accepted && change.frequency) {
            // The rate alone must not block a change the display can make.
            change.frequency = false;
            accepted = IsListed(change);
        }
        if (accepted) {
            (void)Display().SetFullScreenMode(g_ScreenModeWindow, Resolve(change, cur.refreshRate));
        }
    }
    // Reads what the display really has, not what was asked for. Without a listed match the mode
    // stays as it was, yet the full-screen style is still applied below.
    ReadCurrentInto(g_ScreenMode);
    if (anyField) {
        g_ScreenMode.fullScreen = request->fullScreen;
        ApplyFullScreenStyle();
        g_Log.Print("%s", "Screen mode changed...");
    }
    LogMode("Current screen mode is res=%dx%d bits=%d fullscreen=%d freq=%dHz.");
    return true;
}

// Does nothing without a saved mode, so it may be called when full screen was never entered, or
// twice. With freeSaved false the saved mode stays available for a later reset.
void ResetScreenMode(bool freeSaved)
{
    if (!g_SavedDisplayMode) {
        return;
    }
    PDisplayMode current = Display().GetCurrentMode().value_or(PDisplayMode{});
    const PDisplayMode& saved = *g_SavedDisplayMode;
    if (current.bitsPerPixel != saved.bitsPerPixel || current.width != saved.width || current.height != saved.height
        || current.refreshRate != saved.refreshRate) {
        Display().ReturnToDesktop(g_ScreenModeWindow);
    }
    ReadCurrentInto(g_ScreenMode);
    g_ScreenMode.fullScreen = 0;
    LogMode("Reset screen mode to res=%dx%d bits=%d fullscreen=%d freq=%dHz.");
    if (freeSaved) {
        g_SavedDisplayMode.reset();
    }
}

void ForgetScreenModeWindow(PWindow* window)
{
    if (window == nullptr) {
        return;
    }
    // The reset passes the remembered window to the display, so it must come before the pointer is
    // cleared.
    if (g_ScreenModeWindow == window) {
        ResetScreenMode(true);
        g_ScreenModeWindow = nullptr;
    }
    Display().ForgetWindow(window);
}

void ApplyFullScreenStyle()
{
    Display().ApplyFullScreenStyle(g_ScreenModeWindow);
}

void RestoreWindowedStyle()
{
    if (g_ScreenModeWindow == nullptr) {
        return;
    }
    unsigned int screenWidth = g_ScreenMode.width;
    unsigned int screenHeight = g_ScreenMode.height;
    auto w = static_cast<unsigned int>(g_SavedWindowStyle.right - g_SavedWindowStyle.left);
    auto h = static_cast<unsigned int>(g_SavedWindowStyle.bottom - g_SavedWindowStyle.top);
    // Limiting the size first keeps the unsigned subtractions below from wrapping. A frame 800
    // wide at left 900 on a 1280 screen ends at 1700, so x becomes 480. A left of -8 survives: the
    // sum wraps to 792, which fits, and the cast gives -8 back.
    w = w > screenWidth ? screenWidth : w;
    h = h > screenHeight ? screenHeight : h;
    auto left = static_cast<unsigned int>(g_SavedWindowStyle.left);
    auto top = static_cast<unsigned int>(g_SavedWindowStyle.top);
    unsigned int x = left + w > screenWidth ? screenWidth - w : left;
    unsigned int y = top + h > screenHeight ? screenHeight - h : top;
    Display().SetStyle(g_ScreenModeWindow, g_SavedWindowStyle.style);
    Display().PlaceWindow(g_ScreenModeWindow, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
        static_cast<int>(h));
    // Cleared so that the next full-screen change records its window and frame afresh.
    g_ScreenModeWindow = nullptr;
}

void ShowSystemCursor(bool shown)
{
    Display().ShowSystemCursor(shown);
}

// Nothing is put into x and y here; they hold whatever the display writes.
void GetPointerPosition(PWindow* window, int& x, int& y)
{
    Display().GetPointer(window, x, y);
}
