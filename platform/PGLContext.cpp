/*
 * Manages OpenGL contexts through SDL for the calling thread, passing them to callers as plain
 * pointers. Each shared context is made from a window's own one, and the caller keeps it until
 * PGLDeleteSharedContext.
 */
#include "platform/PGLContext.h"

#include "platform/PSDLWindow.h"

#include <SDL.h>

namespace {
SDL_Window* SystemWindow(PWindow& window)
{
    PSDLWindow* system = dynamic_cast<PSDLWindow*>(&window);
    return system != nullptr ? system->GetSDLWindow() : nullptr;
}
}

bool PGLHasCurrentContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}

bool PGLReleaseCurrentContext()
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr) {
        return true;
    }
    return SDL_GL_MakeCurrent(window, nullptr) == 0;
}

void* PGLCreateSharedContext(PWindow& window)
{
    SDL_Window* sdlWindow = SystemWindow(window);
    // SDL shares with whichever context is current, so the window's own must be made current
    // first.
    if (sdlWindow == nullptr || !window.MakeContextCurrent()) {
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    // The attribute holds for every later context creation, so it is reset at once, whether or not
    // this one succeeded.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    return context;
}

bool PGLMakeSharedContextCurrent(PWindow& window, void* context)
{
    SDL_Window* sdlWindow = SystemWindow(window);
    return sdlWindow != nullptr && context != nullptr
        && SDL_GL_MakeCurrent(sdlWindow, static_cast<SDL_GLContext>(context)) == 0;
}

bool PGLIsContextCurrent(const void* context)
{
    return context != nullptr && SDL_GL_GetCurrentContext() == context;
}

void PGLDeleteSharedContext(void* context)
{
    if (context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
}
