/*
 * Declares the SDL2 window, which owns its SDL window, its OpenGL context and one start of the
 * video subsystem until it is destroyed.
 */
#pragma once

#include "platform/PEventTranslator.h"
#include "platform/PWindow.h"

#include <deque>
#include <memory>

struct SDL_Window;

// The window on SDL2: a compatibility-profile OpenGL context, events through
// PEventTranslator.
class PSDLWindow : public PWindow {
public:
    static std::unique_ptr<PSDLWindow> Create(const PWindowRequest& request);
    ~PSDLWindow() override;

    // Two copies would destroy the same SDL handles, and the SDL window stores the address of one
    // object only.
    PSDLWindow(const PSDLWindow&) = delete;
    PSDLWindow& operator=(const PSDLWindow&) = delete;

    bool PollEvent(PEvent& event) override;
    void WaitForEvent(int ms) override;
    int GetModifiers() const override;
    void SetCapture(bool capture) override;
    void GetClientSize(int& width, int& height) const override;
    void Show() override;
    bool SetPosition(int x, int y, int clientWidth, int clientHeight) override;
    void Restore(bool restore) override;
    bool MakeContextCurrent() override;
    bool IsContextCurrent() const override;
    void SwapBuffers() override;
    bool SetSwapInterval(int interval) override;
    PGLAttributes GetGLAttributes() const override;
    bool HasInputFocus() const override;

    SDL_Window* GetSDLWindow() const { return window; }
    // The object that owns an SDL window, null for one it does not.
    static PSDLWindow* FromSDLWindow(SDL_Window* sdlWindow);

private:
    // A newly constructed object has no window or context yet; Create is the way to a usable one.
    PSDLWindow() = default;
    bool TryCreate(const PWindowRequest& request, const PGLAttributes& gl);
    void Destroy();
    bool FillQueue(int waitMs);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    // True while this object still has to give back its start of SDL's video.
    bool videoStarted = false;
    PEventTranslator translator;
    // Translated events in order of arrival, added at the back and taken from the front.
    std::deque<PEvent> queue;
};
