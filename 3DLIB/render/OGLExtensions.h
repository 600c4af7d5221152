#pragma once

#include "platform/PGLProcs.h"

#include <functional>
#include <optional>
#include <string>

// The OpenGL version and extension loader. g_GLVersion is the version times
// ten by its digits before the second dot ("1.5.0" 15, "1.2 build 6.4" 126),
// at least 10 after a load and 11 before any. g_GLExtensions holds the GL
// extension string, a blank and the window system's string, at most 8,191
// characters; every presence test is a substring search in it.
constexpr int GL_EXTENSIONS_BUFFER_SIZE = 8192;
constexpr int GL_VERSION_BEFORE_LOAD = 11;

extern int g_GLVersion;
extern char g_GLExtensions[GL_EXTENSIONS_BUFFER_SIZE];

// Where the loader reads the driver; tests give a fake one.
struct OGLExtensionSource {
    std::function<const char*(unsigned int name)> getString; // glGetString
    std::function<void*(const char* name)> resolve;           // entry points
    std::function<std::optional<std::string>()> windowSystemExtensions;
    PGLWindowSystem windowSystem = PGLWindowSystem::NONE;
    // Our own functions standing in for WGL entry points; null for none.
    std::function<void*(const char* wglName)> substitute;

    // The current context through the platform.
    static OGLExtensionSource System();
};

// The full load on the current context: version, extension string, every row.
void LoadGLExtensions(void* deviceContext);
void LoadGLExtensions(void* deviceContext, const OGLExtensionSource& source);

// Appends the window system's string to what the buffer holds and loads the
// 24 WGL rows.
void LoadWGLExtensions(void* deviceContext);
void LoadWGLExtensions(void* deviceContext, const OGLExtensionSource& source);

// The version rule on one string; null keeps previous. Saturates at INT_MAX.
int ParseGLVersion(const char* version, int previous);
