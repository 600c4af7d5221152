#pragma once

#include "core/OTimer.h"
#include "platform/PGLAttributes.h"
#include "platform/PWindow.h"

#include <cstdint>
#include <memory>

class OWindowInput;

// The one top-level window: turns platform events into calls of its virtual
// handlers and of the current interface, and runs the paced main loop.
// Mouse positions are client pixels, y down from the top, signed (a captured
// mouse left of or above the window gives negative values).
class OWindow {
public:
    static constexpr int MOD_SHIFT = 1;
    static constexpr int MOD_CONTROL = 2;
    static constexpr int MOD_ALT = 4;
    static constexpr int STYLE_NO_CAPTION = 2;
    static constexpr int STYLE_NO_SIZING_FRAME = 4;

    OWindow(OWindow* parent, int x, int y, int width, int height);
    virtual ~OWindow();

    OWindow(const OWindow&) = delete;
    OWindow& operator=(const OWindow&) = delete;

    // Tests hand in a fake window system; the default makes SDL windows.
    void SetWindowFactory(PWindowFactory factory);
    // The frame buffer to create the window with; read before Create only.
    void SetGLRequest(const PGLAttributes& request) { glRequest = request; }
    const PGLAttributes& GetGLRequest() const { return glRequest; }

    [[nodiscard]] bool Create(const char* title, const char* className, int clientWidth, int clientHeight,
        int showCommand);
    // Returns the exit code of the quit event that ended it, else 0.
    int Run();
    // Clears the window handle, so the loop ends after its current pass. The
    // system window stays until this object goes, for OnClose still needs
    // the GL context; send and post therefore act alike.
    void Close(bool send);
    void SetFrameRate(double intervalMs, bool idleSleep);
    void SetInterface(OWindowInput* ui);
    OWindowInput* GetInterface() const { return ui; }
    double GetTime() { return timer.GetTime(); }
    void GetMousePos(int& x, int& y) const;
    int GetModifiers() const;

    // The platform window while one is held; null before Create and after
    // Close. The renderer reaches the GL context through it.
    PWindow* GetHandle() const { return handle; }
    OTimer& GetTimer() { return timer; }
    int GetClientWidth() const { return clientWidth; }
    int GetClientHeight() const { return clientHeight; }
    double GetFrameInterval() const { return frameInterval; }
    bool GetIdleSleep() const { return idleSleep; }
    uint32_t GetWindowStyle() const { return windowStyle; }

    virtual void Show();
    virtual bool OnCreate();
    virtual void OnClose();
    virtual void OnIdle(double dt);
    virtual void OnPaint(int context);
    virtual void OnMouseMove(int x, int y);
    virtual void OnLMouseDown(int x, int y);
    virtual void OnRMouseDown(int x, int y);
    virtual void OnLMouseUp(int x, int y);
    virtual void OnRMouseUp(int x, int y);
    virtual void OnMouseWheel(int x, int y, int steps);
    // Never called: the platform reports no double clicks, so the second
    // click arrives as a plain button-down.
    virtual void OnLDblClick(int x, int y);
    virtual void OnRDblClick(int x, int y);
    virtual void OnKeyDown(int key, int modifiers);
    virtual void OnKeyUp(int key, int modifiers);
    // character: a Windows-1252 byte sign-extended (128..255 arrive as -128..-1)
    virtual void OnChar(int character, int modifiers);
    virtual void OnResize();
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual bool SetPosition(int x, int y, int clientWidth, int clientHeight);
    virtual void Restore(bool restore);
    // One event, as the window procedure handled one message. Returns false
    // when the event ends the loop.
    virtual bool WindowProc(const PEvent& event);

private:
    // The window events come from: the handle, or after Close the window
    // this object still owns.
    PWindow* Source() const;
    void ReleaseCapture();
    void ReadClientSize();

    int clientWidth = 0;
    int clientHeight = 0;
    int x = 0;
    int y = 0;
    int styleFlags = 0;
    OWindow* parent = nullptr;
    PWindow* handle = nullptr;
    OTimer timer;
    int showCommand = 0;
    double frameInterval = 1.0;
    double lastFrameTime = 0.0;
    uint32_t windowStyle = 0;
    OWindowInput* ui = nullptr;
    bool idleSleep = false;
    int mouseX = 0;
    int mouseY = 0;

    std::unique_ptr<PWindow> ownedWindow;
    PWindowFactory factory;
    PGLAttributes glRequest;
    int quitCode = 0;
};

// The system window is about to be destroyed: whatever a layer up still
// points at it (the screen modes) lets go. Bound where the static objects are
// defined.
void ForgetSystemWindow(PWindow* window);
