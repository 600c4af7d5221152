/*
 * Implements a top-level window with an OpenGL context on SDL2. Create starts SDL's video, makes a
 * hidden window and its context through TryCreate, and stores the object's address in the SDL
 * window, where FromSDLWindow finds it again. Events pass from SDL through the translator into the
 * object's queue; PollEvent takes from its front, while WaitForEvent only fills it. Destroy undoes
 * whichever steps succeeded, so Create can drop a half-built object at any point.
 */
#include "platform/PSDLWindow.h"

#include "platform/PDiagnostics.h"
#include "platform/PKeys.h"

#include <SDL.h>

#include <cstring>

namespace {
constexpr const char* OWNER_KEY = "PSDLWindow";
}

PSDLWindow* PSDLWindow::FromSDLWindow(SDL_Window* sdlWindow)
{
    // The cast relies on Create storing a PSDLWindow under this key; SDL returns null for a window
    // that has no such entry.
    return sdlWindow != nullptr ? static_cast<PSDLWindow*>(SDL_GetWindowData(sdlWindow, OWNER_KEY)) : nullptr;
}

std::unique_ptr<PWindow> PCreateSystemWindow(const PWindowRequest& request)
{
    return PSDLWindow::Create(request);
}

std::unique_ptr<PSDLWindow> PSDLWindow::Create(const PWindowRequest& request)
{
    std::unique_ptr<PSDLWindow> result(new PSDLWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        PReport(true, "PSDLWindow::Create: no video: %s", SDL_GetError());
        return nullptr;
    }
    // Set only after a successful start, because SDL counts starts of a subsystem and Destroy must
    // give back exactly one.
    result->videoStarted = true;
    // Without a display SDL quietly falls back to its offscreen driver: a
    // window nobody sees and nobody can close. Only take it when asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    // The hint also reflects the environment variable of the same name. It may hold a
    // comma-separated list, hence the substring search below.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver != nullptr && std::strcmp(driver, "offscreen") == 0
        && (asked == nullptr || std::strstr(asked, "offscreen") == nullptr)) {
        PReport(true, "%s", "PSDLWindow::Create: no display (set SDL_VIDEODRIVER=offscreen for a hidden one)");
        return nullptr;
    }
    PGLAttributes gl = request.gl;
    // Each refusal halves the sample count: 8 goes to 4, 2, 1 and then 0. Only a refusal at 0
    // gives up, so the loop always ends.
    while (!result->TryCreate(request, gl)) {
        if (gl.samples <= 0) {
            PReport(true, "PSDLWindow::Create: %s", SDL_GetError());
            return nullptr;
        }
        int fewer = gl.samples > 1 ? gl.samples / 2 : 0;
        PReport(false, "PSDLWindow::Create: %d samples refused (%s), trying %d", gl.samples, SDL_GetError(), fewer);
        gl.samples = fewer;
    }
    // The address stays valid when the unique_ptr is moved to the caller, since the object itself
    // stays where it is.
    SDL_SetWindowData(result->window, OWNER_KEY, result.get());
    SDL_StartTextInput();
    return result;
}

bool PSDLWindow::TryCreate(const PWindowRequest& request, const PGLAttributes& gl)
{
    // These attributes are global to SDL and outlive a failed attempt, so each attempt starts from
    // the defaults. They must be set before the window is created to take effect.
    SDL_GL_ResetAttributes();
    // The fixed-function pipeline needs a compatibility context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, gl.doubleBuffer ? 1 : 0);
    // 24 or 32 colour bits ask for 8 bits a channel, 16 asks for 5. SDL treats these sizes as
    // minimums.
    int channel = gl.colorBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, gl.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, gl.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, gl.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, gl.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, gl.samples > 0 ? gl.samples : 0);
    window = SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
        request.clientWidth, request.clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        // Create may call again with fewer samples and overwrite the pointer, so the window of
        // this attempt must go first.
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

PSDLWindow::~PSDLWindow()
{
    Destroy();
}

void PSDLWindow::Destroy()
{
    // The context goes before its window, and both before the video subsystem they depend on. Each
    // member is reset, so a second call does nothing.
    if (context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        context = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
}

bool PSDLWindow::FillQueue(int waitMs)
{
    SDL_Event event;
    // Zero or more waits up to that many milliseconds and takes at most one event; a negative
    // value never waits and drains SDL until something is queued.
    if (waitMs >= 0) {
        if (SDL_WaitEventTimeout(&event, waitMs) == 1) {
            translator.Translate(event, queue);
        }
        return !queue.empty();
    }
    // Events the system does not know translate to nothing; keep taking.
    while (queue.empty() && SDL_PollEvent(&event) == 1) {
        translator.Translate(event, queue);
    }
    return !queue.empty();
}

bool PSDLWindow::PollEvent(PEvent& event)
{
    // Events already translated go out before SDL is asked for more, which keeps them in order.
    if (queue.empty() && !FillQueue(-1)) {
        return false;
    }
    event = queue.front();
    queue.pop_front();
    return true;
}

void PSDLWindow::WaitForEvent(int ms)
{
    if (queue.empty()) {
        // A negative time becomes 0, because FillQueue reads a negative value as its polling mode.
        FillQueue(ms > 0 ? ms : 0);
    }
}

int PSDLWindow::GetModifiers() const
{
    return PHeldModifiers();
}

void PSDLWindow::SetCapture(bool capture)
{
    // Refused where the video driver has no capture (offscreen); harmless.
    (void)SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

void PSDLWindow::GetClientSize(int& width, int& height) const
{
    SDL_GetWindowSize(window, &width, &height);
}

void PSDLWindow::Show()
{
    SDL_ShowWindow(window);
}

bool PSDLWindow::SetPosition(int x, int y, int clientWidth, int clientHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0) {
        PReport(true, "PSDLWindow::SetPosition: bad size %dx%d", clientWidth, clientHeight);
        return false;
    }
    SDL_SetWindowPosition(window, x, y);
    SDL_SetWindowSize(window, clientWidth, clientHeight);
    // A window still hidden since Create becomes visible here, without a call to Show.
    SDL_ShowWindow(window);
    return true;
}

void PSDLWindow::Restore(bool restore)
{
    if (restore) {
        SDL_RestoreWindow(window);
    } else {
        SDL_MinimizeWindow(window);
    }
}

bool PSDLWindow::MakeContextCurrent()
{
    return SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)) == 0;
}

bool PSDLWindow::IsContextCurrent() const
{
    // With no current context SDL returns null, which would equal a null member; the first test
    // rules that out.
    return context != nullptr && SDL_GL_GetCurrentContext() == context;
}

void PSDLWindow::SwapBuffers()
{
    SDL_GL_SwapWindow(window);
}

bool PSDLWindow::SetSwapInterval(int interval)
{
    return SDL_GL_SetSwapInterval(interval) == 0;
}

bool PSDLWindow::HasInputFocus() const
{
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

PGLAttributes PSDLWindow::GetGLAttributes() const
{
    PGLAttributes gl;
    int value = 0;
    int red = 0, green = 0, blue = 0;
    // SDL answers these queries from the current context, so call MakeContextCurrent first.
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
    gl.doubleBuffer = value != 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    // Alpha is left out of the sum: channels of 8, 8 and 8 give 24.
    gl.colorBits = red + green + blue;
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &gl.alphaBits);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &gl.depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &gl.stencilBits);
    value = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &value);
    gl.samples = 0;
    if (value != 0) {
        SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &gl.samples);
    }
    return gl;
}
