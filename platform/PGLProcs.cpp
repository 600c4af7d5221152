/*
 * Answers questions about the current OpenGL context: its function addresses, its window system
 * with that system's extensions, and its swap interval. Nothing is cached, so an answer holds only
 * while the same context stays current on the thread.
 */
#include "platform/PGLProcs.h"

#include <EGL/egl.h>
#include <GL/glx.h>
#include <SDL.h>

void* PGLGetProcAddress(const char* name)
{
    return name != nullptr ? SDL_GL_GetProcAddress(name) : nullptr;
}

PGLWindowSystem PGLCurrentWindowSystem()
{
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        return PGLWindowSystem::EGL;
    }
    if (glXGetCurrentContext() != nullptr) {
        return PGLWindowSystem::GLX;
    }
    return PGLWindowSystem::NONE;
}

std::optional<std::string> PGLWindowSystemExtensions()
{
    const char* text = nullptr;
    switch (PGLCurrentWindowSystem()) {
    case PGLWindowSystem::EGL:
        text = eglQueryString(eglGetCurrentDisplay(), EGL_EXTENSIONS);
        break;
    case PGLWindowSystem::GLX: {
        Display* display = glXGetCurrentDisplay();
        if (display != nullptr) {
            text = glXQueryExtensionsString(display, DefaultScreen(display));
        }
        break;
    }
    case PGLWindowSystem::NONE:
        break;
    }
    // No current context, a missing display and a failed query all end here as an empty optional.
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string(text);
}

int PGLSwapIntervalEXT(int interval)
{
    // SDL returns 0 for success, which is turned round into the 1 that callers expect.
    return SDL_GL_SetSwapInterval(interval) == 0 ? 1 : 0;
}

int PGLGetSwapIntervalEXT()
{
    return SDL_GL_GetSwapInterval();
}
