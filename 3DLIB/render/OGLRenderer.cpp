/*
 * Opens the renderer on a window's context, logs what the driver offers, reads its limits,
 * switches render targets, shows frames and closes everything again. Target 0 is the window and
 * the higher ids are off-screen targets; each has a state record that points to its context. Open
 * has to make the context current and load the extensions before it reads limits or applies
 * default states, since these rely on the loaded version and extension table. Close takes the
 * off-screen targets down first and the window's record last, and also runs from the destructor.
 */
#include "render/OGLRenderer.h"

#include "core/OLog.h"
#include "core/OWindow.h"
#include "render/FrameBufferContext.h"
#include "render/OGLExtensionTable.h"
#include "render/OGLExtensions.h"
#include "render/ORenderStates.h"
#include "render/OVideoBuffer.h"
#include "render/PBufferContext.h"

#include <GL/glext.h>

namespace {
constexpr const char* CLOSING_RULE = "================================================================================";
constexpr int LOG_LINE_LIMIT = 80;

void LogEmptyLine()
{
    g_Log.Print("%s", "\n");
}
}

bool OGLRenderer::HasExtension(int row)
{
    return g_GLExtensionTable.IsPresent(row);
}

OGLRenderer::OGLRenderer() : OGLRenderer(OGLFunctions::System()) {}

OGLRenderer::OGLRenderer(const OGLFunctions& functions) : gl(functions) {}

OGLRenderer::~OGLRenderer()
{
    Close();
}

FrameBufferContext* OGLRenderer::CurrentContext() const
{
    ORenderStates* r = States();
    return r != nullptr ? r->targetContext : nullptr;
}

// Cuts the string into segments that together cover every character, so the lines joined end to
// end give the input back. A line after the first starts with the blank of its first name. Null or
// empty input gives no lines.
std::vector<std::string> OGLRenderer::WrapExtensionNames(const char* extensions)
{
    std::vector<std::string> lines;
    if (extensions == nullptr) {
        return lines;
    }
    std::string buffer;
    const char* p = extensions;
    bool first = true;
    while (*p != '\0') {
        // A segment is a name with the blank before it (the first name alone).
        const char* start = p;
        // After the first name p stands on a blank. Without this step the scan below would stop at
        // once and the outer loop would never advance.
        if (!first) {
            ++p;
        }
        while (*p != '\0' && *p != ' ') {
            ++p;
        }
        first = false;
        const std::string segment(start, static_cast<size_t>(p - start));
        // With 70 characters held, a segment of 9 makes 79 and stays on the line, while one of 10
        // makes 80 and starts a new one. The test for an empty buffer keeps an overlong name whole
        // without logging an empty line before it.
        if (buffer.size() + segment.size() >= static_cast<size_t>(LOG_LINE_LIMIT) && !buffer.empty()) {
            lines.push_back(buffer);
            buffer.clear();
        }
        buffer += segment;
    }
    if (!buffer.empty()) {
        lines.push_back(buffer);
    }
    return lines;
}

// Open stores glContext only after the context is current and its format has been read, so a
// failed opening still reads as closed.
bool OGLRenderer::IsOpen()
{
    ORenderStates* r = GetTargetStates(0);
    return r != nullptr && r->targetContext != nullptr && r->targetContext->glContext != nullptr;
}

// Leaves the record and its context object in place; the next Open finds them and uses them again.
bool OGLRenderer::FailOpen(FrameBufferContext& context)
{
    context.format.Clear();
    context.window = nullptr;
    g_Log.Error("Could not set pixel format! Exit application!");
    return false;
}

bool OGLRenderer::Open(OWindow* window, const OVideoBuffer* requestedFormat)
{
    if (IsOpen()) {
        Close();
    }
    SetCurrentTarget(0);
    ORenderStates* record = GetTargetStates(0);
    if (record == nullptr) {
        record = new ORenderStates;
        delete ExchangeTargetStates(0, record);
    }
    if (record->targetContext == nullptr) {
        windowContext = std::make_unique<FrameBufferContext>();
        // The record gets a plain pointer; windowContext stays the owner and must outlive the
        // record's use of it.
        record->targetContext = windowContext.get();
    }
    FrameBufferContext& context = *record->targetContext;
    context.window = window;
    if (requestedFormat != nullptr) {
        context.format = *requestedFormat;
    } else {
        context.format.Reset();
    }

    g_Log.Print("%s", SHORT_SEPARATOR);
    g_Log.Print("Frame buffer requested format:");
    context.Dump();
    g_Log.Print("%s", SHORT_SEPARATOR);

    // The window fixed its pixel format when it was made from the request;
    // a format number cannot be chosen here, so the request's sizes were used.
    if (context.format.formatNumber != 0) {
        g_Log.Print("Trying to set user supplied pixel format number %d...", context.format.formatNumber);
        g_Log.Error("Failed to set user supplied pixel format number %d. Win32 error %d",
            context.format.formatNumber, 0);
        g_Log.Print("Running pixel format query procedure...");
    }
    PWindow* surface = window != nullptr ? window->GetHandle() : nullptr;
    if (surface == nullptr) {
        return FailOpen(context);
    }
    if (!gl.makeCurrent(surface)) {
        g_Log.Error("Creating main OpenGL context failed.");
        // Removes the record and the context object, so the reference context is dead after this
        // call.
        Close();
        return false;
    }
    // Read into a local, so that a failed read never reaches g_FrameBufferFormat.
    OVideoBuffer format;
    if (!gl.readPixelFormat(format)) {
        return FailOpen(context);
    }
    g_FrameBufferFormat = format;
    context.format = format;
    context.Dump();
    g_Log.Print("%s", SHORT_SEPARATOR);
    // Stored as an untyped pointer to the platform window; SetRenderTarget and Present cast it
    // back to PWindow, so nothing else may be stored for the window's target.
    context.glContext = surface;

    // The table is passed to its own entry, which fills this renderer's extension pointers. The
    // log, ReadLimits and the version test below depend on this load.
    gl.loadExtensions(gl, surface);
    LogOpenGLInfo();
    g_Log.Close();

    // Clears just the buffers the format has: 24 depth bits with no stencil or accumulation bits
    // give colour and depth.
    GLbitfield mask = GL_COLOR_BUFFER_BIT;
    if (g_FrameBufferFormat.depthBits != 0) {
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (g_FrameBufferFormat.stencilBits != 0) {
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (g_FrameBufferFormat.GetAccumBits() != 0) {
        mask |= GL_ACCUM_BUFFER_BIT;
    }
    gl.clear(mask);

    ReadLimits();
    gl.hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    // The defaults need this renderer and target 0 in place. Caching is off meanwhile, so a setter
    // called now does not skip a call because the fresh record already seems to hold that state.
    g_Renderer = this;
    caching = 0;
    SetCurrentTarget(0);
    record->SetDefaults();
    caching = 1;
    g_Log.Close();
    // Overrides what ReadLimits found: version "1.1.0" gives 11 and one unit, even where the
    // multitexture extension reports more.
    if (g_GLVersion < 12) {
        maxTextureUnits = 1;
    }
    (void)SetRenderTarget(0, false);
    return true;
}

void OGLRenderer::LogOpenGLInfo()
{
    g_Log.Print("%s", "***************************************************");
    const auto read = [this](GLenum name) {
        GLint value = 0;
        gl.getIntegerv(name, &value);
        return value;
    };
    g_Log.Print("   GL_RED_BITS = %d", read(GL_RED_BITS));
    g_Log.Print("   GL_GREEN_BITS = %d", read(GL_GREEN_BITS));
    g_Log.Print("   GL_BLUE_BITS = %d", read(GL_BLUE_BITS));
    g_Log.Print("   GL_ALPHA_BITS = %d", read(GL_ALPHA_BITS));
    g_Log.Print("   GL_DITHER = %d", read(GL_DITHER));
    LogEmptyLine();
    g_Log.Print("GL info%s", "**********************************************************************");
    // The string query can return null, which must not reach a %s in the log.
    const auto text = [this](GLenum name) {
        const GLubyte* value = gl.getString(name);
        return value != nullptr ? reinterpret_cast<const char*>(value) : "";
    };
    g_Log.Print("GL vendor    :  %s", text(GL_VENDOR));
    g_Log.Print("GL version   :  %s", text(GL_VERSION));
    g_Log.Print("GL renderer  :  %s", text(GL_RENDERER));
    LogEmptyLine();
    g_Log.Print("Supported GL extensions:%s", "*****************************************************");
    for (const std::string& line : WrapExtensionNames(g_GLExtensions)) {
        g_Log.Print("    %s", line.c_str());
    }
}

void OGLRenderer::ReadLimits()
{
    const auto read = [this](GLenum name) {
        GLint value = 0;
        gl.getIntegerv(name, &value);
        return value;
    };
    LogEmptyLine();
    g_Log.Print("GL Limits%s", "=======================================================================");
    maxLights = read(GL_MAX_LIGHTS);
    g_Log.Print("   GL_MAX_LIGHTS           = %u", static_cast<unsigned>(maxLights));
    maxTextureSize = read(GL_MAX_TEXTURE_SIZE);
    g_Log.Print("   GL_MAX_TEXTURE_SIZE     = %u x %u", static_cast<unsigned>(maxTextureSize),
        static_cast<unsigned>(maxTextureSize));
    // Asking for this limit without its extension is a GL error. The field then keeps its earlier
    // value, at first 0; maxTextureUnits below does likewise, starting from 1.
    if (HasExtension(OGLExtensionTable::EXT_TEXTURE_FILTER_ANISOTROPIC)) {
        maxAnisotropy = read(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    }
    g_Log.Print("   GL_MAX_ANISOTROPY = %d", maxAnisotropy);
    if (HasExtension(OGLExtensionTable::ARB_MULTITEXTURE)) {
        maxTextureUnits = read(GL_MAX_TEXTURE_UNITS_ARB);
    }
    g_Log.Print("   GL_MAX_TEXTURE_UNIT_ARB = %d", maxTextureUnits);
    maxElementsVertices = read(GL_MAX_ELEMENTS_VERTICES);
    g_Log.Print("   GL_MAX_ELEMENTS_VERTICES= %u", static_cast<unsigned>(maxElementsVertices));
    maxElementsIndices = read(GL_MAX_ELEMENTS_INDICES);
    g_Log.Print("   GL_MAX_ELEMENTS_INDICES = %u", static_cast<unsigned>(maxElementsIndices));
    g_Log.Print("   GL_MAX_MODELVIEW_STACK_DEPTH    = %d", read(GL_MAX_MODELVIEW_STACK_DEPTH));
    g_Log.Print("   GL_MAX_PROJECTION_STACK_DEPTH   = %d", read(GL_MAX_PROJECTION_STACK_DEPTH));
    g_Log.Print("   GL_MAX_TEXTURE_STACK_DEPTH      = %d", read(GL_MAX_TEXTURE_STACK_DEPTH));
    g_Log.Print("   GL_MAX_ATTRIB_STACK_DEPTH       = %d", read(GL_MAX_ATTRIB_STACK_DEPTH));
    g_Log.Print("   GL_MAX_CLIENT_ATTRIB_STACK_DEPTH= %d", read(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH));
    LogEmptyLine();
    g_Log.Print("%s", CLOSING_RULE);
}

bool OGLRenderer::SetRenderTarget(unsigned id, bool force)
{
    ORenderStates* r = GetTargetStates(id);
    if (r == nullptr) {
        return false;
    }
    // The shortcut also needs g_Renderer to be this object, because another renderer may have made
    // its own context current. It does not ask the driver; force does.
    if (!force && GetRenderTarget() == static_cast<int>(id) && g_Renderer == this) {
        return true;
    }
    g_Renderer = this;
    SetCurrentTarget(static_cast<int>(id));
    FrameBufferContext* context = r->targetContext;
    if (context == nullptr) {
        return false;
    }
    // The type of the context decides what glContext is: a shared context for an off-screen
    // target, the platform window otherwise. A null one leaves nothing to activate and counts as
    // success.
    if (dynamic_cast<PBufferContext*>(context) != nullptr) {
        if (context->glContext == nullptr || gl.isSharedContextCurrent(context->glContext)) {
            return true;
        }
        if (gl.makeSharedContextCurrent(WindowSurface(), context->glContext)) {
            return true;
        }
    } else {
        PWindow* surface = static_cast<PWindow*>(context->glContext);
        if (surface == nullptr || gl.isCurrent(surface)) {
            return true;
        }
        if (gl.makeCurrent(surface)) {
            return true;
        }
    }
    g_Log.Error("SetRenderTarget:: could not activate OpenGL context %d. Win32 error code %d", id, 0);
    return false;
}

void OGLRenderer::Present(bool wait)
{
    ORenderStates* r = States();
    if (r == nullptr) {
        return;
    }
    // The loop counts its own copy of the depth: a depth of 3 gives three calls, whatever GetDepth
    // would answer in between.
    for (unsigned depth = r->GetDepth(); depth > 0; --depth) {
        PushState(false);
    }
    FrameBufferContext* context = r->targetContext;
    if (context == nullptr) {
        return;
    }
    // A single-buffered frame has nothing to swap, so wait chooses between blocking until drawing
    // is done and merely sending the commands off.
    if (context->format.doubleBuffered != 0) {
        if (HasExtension(OGLExtensionTable::WGL_EXT_SWAP_CONTROL) && gl.swapIntervalEXT != nullptr) {
            // Refused under Xvfb; the frame is shown all the same.
            (void)gl.swapIntervalEXT(wait ? 1 : 0);
        }
        gl.swapBuffers(static_cast<PWindow*>(context->glContext));
    } else if (wait) {
        gl.finish();
    } else {
        gl.flush();
    }
}

bool OGLRenderer::Close()
{
    // Starts at 1 because the window's target is closed last, below.
    for (unsigned id = 1; id < MAX_RENDER_TARGETS; ++id) {
        if (GetTargetStates(id) != nullptr) {
            (void)DeletePBuffer(id);
        }
    }
    ORenderStates* record = GetTargetStates(0);
    if (record != nullptr) {
        (void)SetRenderTarget(0, true);
        // Kept in a local because the record is deleted before the last use of the answer. Without
        // a context the texture names are forgotten with no GL call.
        const bool hasContext = record->targetContext != nullptr && record->targetContext->glContext != nullptr;
        if (hasContext) {
            for (unsigned int name : g_TextureNames) {
                gl.deleteTextures(1, &name);
            }
        }
        g_TextureNames.clear();
        record->ReleaseTextures();
        delete ExchangeTargetStates(0, nullptr);
        // Releases only when a context is still current, so closing without one logs no error.
        if (hasContext && gl.hasCurrentContext() && !gl.releaseCurrent()) {
            g_Log.Error("Close(): wglMakeCurrent(0, 0) failed. Win32 error code %d", 0);
        }
        // The platform window owns the context and deletes it with itself.
        windowContext.reset();
    }
    SetCurrentTarget(0);
    return true;
}
