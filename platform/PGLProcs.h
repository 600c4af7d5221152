#pragma once

#include <optional>
#include <string>

// The window system behind the current OpenGL context.
enum class PGLWindowSystem { NONE, GLX, EGL };

// The driver's address for an OpenGL function of the current context. Mesa
// hands out a non-null stub even for names it does not know, so the
// extension's presence is the only test of whether a function may be called.
void* PGLGetProcAddress(const char* name);

PGLWindowSystem PGLCurrentWindowSystem();

// GLX's or EGL's extension string for the current context; empty optional
// when there is no current context.
std::optional<std::string> PGLWindowSystemExtensions();

// The swap-control pair as the extension declares it: set returns 1 on
// success (a BOOL), get returns the interval in force.
int PGLSwapIntervalEXT(int interval);
int PGLGetSwapIntervalEXT();
