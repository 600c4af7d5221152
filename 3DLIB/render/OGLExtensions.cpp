/*
 * Fills three shared globals, the extension text, the GL version and the extension table, from the
 * callbacks held in an OGLExtensionSource. A full load reads the version, rebuilds the text from
 * the GL string plus the window system's string, then sets a flag and entry points for each table
 * row. The text must be complete before the rows are loaded, because GL rows and some
 * window-system rows search it by name. LoadWGLExtensions is the smaller path: it appends to the
 * existing text and refreshes just the window-system rows.
 */
#include "render/OGLExtensions.h"

#include "render/OGLExtensionTable.h"

#include <GL/gl.h>

#include <climits>
#include <cstring>

namespace {
// Leaves one byte of the buffer for the terminator.
constexpr int MAX_TEXT = GL_EXTENSIONS_BUFFER_SIZE - 1;
// Version 1.0 in the form ParseGLVersion returns.
constexpr int MIN_GL_VERSION = 10;

// A null haystack counts as not found, so callers can pass on a string that could not be read.
bool Contains(const char* haystack, const char* needle)
{
    return haystack != nullptr && std::strstr(haystack, needle) != nullptr;
}

// Needs a terminated buffer holding at most MAX_TEXT characters, otherwise the unsigned
// subtraction for the room would wrap. Text that does not fit is cut at the limit, and the result
// is terminated again.
void AppendLimited(const char* text)
{
    size_t used = std::strlen(g_GLExtensions);
    size_t room = static_cast<size_t>(MAX_TEXT) - used;
    size_t length = std::strlen(text);
    size_t take = length < room ? length : room;
    std::memcpy(g_GLExtensions + used, text, take);
    g_GLExtensions[used + take] = '\0';
}

// The window system's string after one blank, as far as it fits; the
// extension-string row tells whether the string could be read.
void AppendWindowSystemString(const OGLExtensionSource& source)
{
    std::optional<std::string> text;
    if (source.windowSystemExtensions) {
        text = source.windowSystemExtensions();
    }
    // An empty string still counts as readable; just a missing one clears the flag.
    g_GLExtensionTable.SetPresent(OGLExtensionTable::WGL_ARB_EXTENSIONS_STRING, text.has_value());
    if (!text) {
        return;
    }
    if (std::strlen(g_GLExtensions) < static_cast<size_t>(MAX_TEXT)) {
        AppendLimited(" ");
        AppendLimited(text->c_str());
    }
}

void LoadGLRow(int row, const OGLExtensionSource& source)
{
    // Flag and pointers are set independently: entry points are resolved even when the name is not
    // found, so a non-null pointer does not prove the extension is present.
    g_GLExtensionTable.SetPresent(row, Contains(g_GLExtensions, OGLExtensionTable::GetName(row)));
    for (int i = 0; i < OGLExtensionTable::GetEntryCount(row); ++i) {
        void* pointer = source.resolve ? source.resolve(OGLExtensionTable::GetEntryName(row, i)) : nullptr;
        g_GLExtensionTable.SetEntry(row, i, pointer);
    }
}

// There is no WGL here: the rows the system reads take their flags from what
// stands in for them, and their entry points are our own functions or null
// (never a driver stub of a function that does not exist).
bool WindowSystemFlag(int row, const OGLExtensionSource& source, const std::optional<std::string>& wsText)
{
    const char* ws = wsText ? wsText->c_str() : nullptr;
    // Taken from the source again because the shared buffer may be cut short and also holds
    // window-system names.
    const char* gl = source.getString ? source.getString(GL_EXTENSIONS) : nullptr;
    bool egl = source.windowSystem == PGLWindowSystem::EGL;
    bool glx = source.windowSystem == PGLWindowSystem::GLX;
    switch (row) {
    case OGLExtensionTable::WGL_ARB_EXTENSIONS_STRING:
        return wsText.has_value();
    case OGLExtensionTable::WGL_ARB_PIXEL_FORMAT:
        // The window is created from an attribute request.
        return egl || glx;
    case OGLExtensionTable::WGL_ARB_MULTISAMPLE:
        // EGL configs always carry sample counts.
        return egl || (glx && (Contains(ws, "GLX_ARB_multisample") || Contains(ws, "GLX_SGIS_multisample")));
    case OGLExtensionTable::WGL_ARB_PBUFFER:
    case OGLExtensionTable::WGL_ARB_RENDER_TEXTURE:
        // Off-screen targets bound as textures are framebuffer objects here.
        return Contains(gl, "GL_ARB_framebuffer_object") || Contains(gl, "GL_EXT_framebuffer_object");
    case OGLExtensionTable::WGL_EXT_SWAP_CONTROL:
        return egl
            || (glx
                && (Contains(ws, "GLX_EXT_swap_control") || Contains(ws, "GLX_MESA_swap_control")
                    || Contains(ws, "GLX_SGI_swap_control")));
    default:
        return Contains(g_GLExtensions, OGLExtensionTable::GetName(row));
    }
}

void LoadWGLRows(const OGLExtensionSource& source)
{
    // Kept for the whole loop in full length, unlike the copy in the shared buffer.
    std::optional<std::string> wsText;
    if (source.windowSystemExtensions) {
        wsText = source.windowSystemExtensions();
    }
    for (int row = OGLExtensionTable::GL_ROW_COUNT; row < OGLExtensionTable::ROW_COUNT; ++row) {
        g_GLExtensionTable.SetPresent(row, WindowSystemFlag(row, source, wsText));
        for (int i = 0; i < OGLExtensionTable::GetEntryCount(row); ++i) {
            const char* name = OGLExtensionTable::GetEntryName(row, i);
            g_GLExtensionTable.SetEntry(row, i, source.substitute ? source.substitute(name) : nullptr);
        }
    }
}

void* SystemSubstitute(const char* name)
{
    if (std::strcmp(name, "wglSwapIntervalEXT") == 0) {
        return reinterpret_cast<void*>(&PGLSwapIntervalEXT);
    }
    if (std::strcmp(name, "wglGetSwapIntervalEXT") == 0) {
        return reinterpret_cast<void*>(&PGLGetSwapIntervalEXT);
    }
    return nullptr;
}
}

OGLExtensionSource OGLExtensionSource::System()
{
    OGLExtensionSource source;
    source.getString = [](unsigned int name) { return reinterpret_cast<const char*>(glGetString(name)); };
    source.resolve = &PGLGetProcAddress;
    source.windowSystemExtensions = &PGLWindowSystemExtensions;
    // Evaluated right here, whereas the callbacks run later, during loading.
    source.windowSystem = PGLCurrentWindowSystem();
    source.substitute = &SystemSubstitute;
    return source;
}

// Joins the digits before the second dot into one number: "4.6.0" gives 4, then 46, and the last 0
// is ignored. Null keeps the previous value, while a string without digits gives 0.
int ParseGLVersion(const char* version, int previous)
{
    if (version == nullptr) {
        return previous;
    }
    int value = 0;
    int dots = 0;
    for (const char* c = version; *c != '\0'; ++c) {
        if (*c == '.') {
            ++dots;
        } else if (dots < 2 && *c >= '0' && *c <= '9') {
            int digit = *c - '0';
            // Tests before multiplying, so the int cannot overflow: 214748364 followed by 7 still
            // fits exactly, followed by 8 it becomes INT_MAX and stays there.
            value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
        }
    }
    return value;
}

void LoadGLExtensions(void* deviceContext)
{
    LoadGLExtensions(deviceContext, OGLExtensionSource::System());
}

void LoadGLExtensions(void*, const OGLExtensionSource& source)
{
    // Appending starts at the terminator, so without this reset a second load would add to the old
    // text.
    g_GLExtensions[0] = '\0';
    g_GLVersion = ParseGLVersion(source.getString ? source.getString(GL_VERSION) : nullptr, g_GLVersion);
    // Also catches the 0 parsed from an empty version string.
    if (g_GLVersion < MIN_GL_VERSION) {
        g_GLVersion = MIN_GL_VERSION;
    }
    const char* gl = source.getString ? source.getString(GL_EXTENSIONS) : nullptr;
    AppendLimited(gl != nullptr ? gl : "");
    AppendWindowSystemString(source);
    for (int row = 0; row < OGLExtensionTable::GL_ROW_COUNT; ++row) {
        LoadGLRow(row, source);
    }
    LoadWGLRows(source);
}

void LoadWGLExtensions(void* deviceContext)
{
    LoadWGLExtensions(deviceContext, OGLExtensionSource::System());
}

void LoadWGLExtensions(void*, const OGLExtensionSource& source)
{
    // Bounds the length AppendLimited measures, even if the buffer was filled elsewhere. The GL
    // part of the text stays in place.
    g_GLExtensions[MAX_TEXT] = '\0';
    AppendWindowSystemString(source);
    LoadWGLRows(source);
}
