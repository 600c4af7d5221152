#include "platform/PGLContext.h"

#include <SDL.h>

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
