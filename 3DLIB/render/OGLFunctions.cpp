/*
 * Builds the table of function pointers through which the renderer reaches OpenGL, GLU and the
 * platform window. System fills the entries whose addresses are known at link time and leaves the
 * extension entries null, because those depend on the driver behind the current context. Once a
 * context is current, LoadExtensions runs the global loader and then fills them from g_GLVersion,
 * g_GLExtensions and g_GLExtensionTable. The loader's results are global, but the pointers go into
 * the one table passed in.
 */
#include "render/OGLFunctions.h"

#include "platform/PGLContext.h"
#include "platform/PGLProcs.h"
#include "platform/PWindow.h"
#include "render/OGLExtensionTable.h"
#include "render/OGLExtensions.h"
#include "render/OPixelFormat.h"

#include <GL/glu.h>

#include <cstring>

namespace {
// A null window counts as a failed call, so a caller tests one result for both cases; IsCurrent,
// CreateSharedContext and MakeSharedContextCurrent treat it the same way, with false or null.
bool MakeCurrent(PWindow* window)
{
    return window != nullptr && window->MakeContextCurrent();
}

bool IsCurrent(PWindow* window)
{
    return window != nullptr && window->IsContextCurrent();
}

void* CreateSharedContext(PWindow* window)
{
    return window != nullptr ? PGLCreateSharedContext(*window) : nullptr;
}

bool MakeSharedContextCurrent(PWindow* window, void* context)
{
    return window != nullptr && PGLMakeSharedContextCurrent(*window, context);
}

void SwapBuffers(PWindow* window)
{
    if (window != nullptr) {
        window->SwapBuffers();
    }
}

// The compiler checks Function against the table member it is assigned to, but nothing checks it
// against the driver's entry point: a wrong signature would compile and break at the call.
template <typename Function>
Function Resolve(const char* name)
{
    return reinterpret_cast<Function>(PGLGetProcAddress(name));
}

// Framebuffer objects are core from OpenGL 3.0 and come with the ARB
// extension before it; Mesa hands out stubs for anything, so presence decides.
bool HasFramebufferObjects()
{
    // A version string "3.0.0" gives 30 and passes by itself; "2.1.0" gives 21 and needs the name
    // in the extension string. Before a load the version is 11, so the answer counts only
    // afterwards.
    return g_GLVersion >= 30 || std::strstr(g_GLExtensions, "GL_ARB_framebuffer_object") != nullptr;
}

// Each extension entry is written on every call, with a looked-up function or with null, so a
// second load on a context that offers less leaves no pointer from the first.
void LoadExtensions(OGLFunctions& table, PWindow* window)
{
    // Must come first: the presence tests below read the globals that this call fills for the
    // current context.
    LoadGLExtensions(window);
    table.activeTextureARB = nullptr;
    table.multiTexCoord2fvARB = nullptr;
    table.clientActiveTextureARB = nullptr;
    if (g_GLExtensionTable.IsPresent(OGLExtensionTable::ARB_MULTITEXTURE)) {
        table.activeTextureARB = g_GLExtensionTable.GetFunction<void (*)(GLenum)>(
            OGLExtensionTable::ARB_MULTITEXTURE, "glActiveTextureARB");
        // These two go into locals first and are stored as a pair: if one is missing, both entries
        // stay null, and a test of either answers for both. activeTextureARB is stored by itself
        // and can be set without them.
        auto multiTexCoord = g_GLExtensionTable.GetFunction<void (*)(GLenum, const GLfloat*)>(
            OGLExtensionTable::ARB_MULTITEXTURE, "glMultiTexCoord2fvARB");
        auto clientActive = g_GLExtensionTable.GetFunction<void (*)(GLenum)>(
            OGLExtensionTable::ARB_MULTITEXTURE, "glClientActiveTextureARB");
        if (multiTexCoord != nullptr && clientActive != nullptr) {
            table.multiTexCoord2fvARB = multiTexCoord;
            table.clientActiveTextureARB = clientActive;
        }
    }
    table.drawRangeElementsEXT = nullptr;
    if (g_GLExtensionTable.IsPresent(OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS)) {
        table.drawRangeElementsEXT
            = g_GLExtensionTable.GetFunction<void (*)(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*)>(
                OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS, "glDrawRangeElementsEXT");
    }
    table.swapIntervalEXT = nullptr;
    if (g_GLExtensionTable.IsPresent(OGLExtensionTable::WGL_EXT_SWAP_CONTROL)) {
        table.swapIntervalEXT = g_GLExtensionTable.GetFunction<int (*)(int)>(
            OGLExtensionTable::WGL_EXT_SWAP_CONTROL, "wglSwapIntervalEXT");
    }
    // Decided once for the ten entries below, so they are either all looked up or all null. The
    // ARB extension uses the same unsuffixed names as core 3.0, so one lookup serves both.
    const bool fbo = HasFramebufferObjects();
    table.genFramebuffers = fbo ? Resolve<void (*)(GLsizei, GLuint*)>("glGenFramebuffers") : nullptr;
    table.deleteFramebuffers = fbo ? Resolve<void (*)(GLsizei, const GLuint*)>("glDeleteFramebuffers") : nullptr;
    table.bindFramebuffer = fbo ? Resolve<void (*)(GLenum, GLuint)>("glBindFramebuffer") : nullptr;
    table.framebufferTexture2D
        = fbo ? Resolve<void (*)(GLenum, GLenum, GLenum, GLuint, GLint)>("glFramebufferTexture2D") : nullptr;
    table.checkFramebufferStatus = fbo ? Resolve<GLenum (*)(GLenum)>("glCheckFramebufferStatus") : nullptr;
    table.genRenderbuffers = fbo ? Resolve<void (*)(GLsizei, GLuint*)>("glGenRenderbuffers") : nullptr;
    table.deleteRenderbuffers
        = fbo ? Resolve<void (*)(GLsizei, const GLuint*)>("glDeleteRenderbuffers") : nullptr;
    table.bindRenderbuffer = fbo ? Resolve<void (*)(GLenum, GLuint)>("glBindRenderbuffer") : nullptr;
    table.renderbufferStorage
        = fbo ? Resolve<void (*)(GLenum, GLenum, GLsizei, GLsizei)>("glRenderbufferStorage") : nullptr;
    table.framebufferRenderbuffer
        = fbo ? Resolve<void (*)(GLenum, GLenum, GLenum, GLuint)>("glFramebufferRenderbuffer") : nullptr;
}

void Finish()
{
    glFinish();
}

void Flush()
{
    glFlush();
}

void LoadIdentity()
{
    glLoadIdentity();
}

void PushMatrix()
{
    glPushMatrix();
}

void PopMatrix()
{
    glPopMatrix();
}

void EndList()
{
    glEndList();
}

}

// The empty braces below set every entry to null. No context is needed here, since the code only
// takes addresses.
OGLFunctions OGLFunctions::System()
{
    OGLFunctions t{};
    t.makeCurrent = &MakeCurrent;
    t.isCurrent = &IsCurrent;
    t.hasCurrentContext = &PGLHasCurrentContext;
    t.releaseCurrent = &PGLReleaseCurrentContext;
    t.swapBuffers = &SwapBuffers;
    t.createSharedContext = &CreateSharedContext;
    t.makeSharedContextCurrent = &MakeSharedContextCurrent;
    t.isSharedContextCurrent = &PGLIsContextCurrent;
    t.deleteSharedContext = &PGLDeleteSharedContext;
    // The lambda captures nothing, which lets it become a plain function pointer; it therefore
    // cannot use t and builds a fresh table. That inner System call runs when the entry is used,
    // not while this table is built, so there is no endless recursion.
    t.readPixelFormat = [](OVideoBuffer& format) { return OPixelFormat::ReadPixelFormat(System(), format); };
    t.loadExtensions = &LoadExtensions;

    t.enable = &glEnable;
    t.disable = &glDisable;
    t.clear = &glClear;
    t.clearColor = &glClearColor;
    t.viewport = &glViewport;
    t.hint = &glHint;
    t.finish = &Finish;
    t.flush = &Flush;
    t.getIntegerv = &glGetIntegerv;
    t.getFloatv = &glGetFloatv;
    t.getString = &glGetString;
    t.getError = &glGetError;

    t.matrixMode = &glMatrixMode;
    t.loadIdentity = &LoadIdentity;
    t.loadMatrixf = &glLoadMatrixf;
    t.multMatrixf = &glMultMatrixf;
    t.pushMatrix = &PushMatrix;
    t.popMatrix = &PopMatrix;
    t.frustum = &glFrustum;
    t.ortho = &glOrtho;

    t.fogf = &glFogf;
    t.fogi = &glFogi;
    t.fogfv = &glFogfv;
    t.lightModelfv = &glLightModelfv;
    t.lightModeli = &glLightModeli;
    t.lightfv = &glLightfv;
    t.lighti = &glLighti;
    t.lightf = &glLightf;
    t.cullFace = &glCullFace;
    t.polygonMode = &glPolygonMode;
    t.color4f = &glColor4f;
    t.color4fv = &glColor4fv;
    t.colorMaterial = &glColorMaterial;
    t.materialfv = &glMaterialfv;
    t.materialf = &glMaterialf;
    t.blendFunc = &glBlendFunc;
    t.colorMask = &glColorMask;
    t.alphaFunc = &glAlphaFunc;
    t.depthFunc = &glDepthFunc;
    t.depthMask = &glDepthMask;
    t.stencilFunc = &glStencilFunc;
    t.stencilMask = &glStencilMask;
    t.stencilOp = &glStencilOp;
    t.scissor = &glScissor;

    t.genTextures = &glGenTextures;
    t.deleteTextures = &glDeleteTextures;
    t.bindTexture = &glBindTexture;
    t.texParameteri = &glTexParameteri;
    t.texParameterf = &glTexParameterf;
    t.prioritizeTextures = &glPrioritizeTextures;
    t.texImage1D = &glTexImage1D;
    t.texImage2D = &glTexImage2D;
    t.texEnvi = &glTexEnvi;
    t.texEnvf = &glTexEnvf;
    t.texEnvfv = &glTexEnvfv;
    t.texGeni = &glTexGeni;
    t.texGenfv = &glTexGenfv;
    t.readBuffer = &glReadBuffer;
    t.copyTexSubImage1D = &glCopyTexSubImage1D;
    t.copyTexSubImage2D = &glCopyTexSubImage2D;
    t.readPixels = &glReadPixels;
    t.pixelStorei = &glPixelStorei;
    t.lineWidth = &glLineWidth;
    t.begin = &glBegin;
    t.end = &glEnd;
    t.vertex3fv = &glVertex3fv;

    t.genLists = &glGenLists;
    t.deleteLists = &glDeleteLists;
    t.newList = &glNewList;
    t.endList = &EndList;
    t.callList = &glCallList;
    t.normal3fv = &glNormal3fv;
    t.texCoord2fv = &glTexCoord2fv;
    t.vertexPointer = &glVertexPointer;
    t.normalPointer = &glNormalPointer;
    t.texCoordPointer = &glTexCoordPointer;
    t.enableClientState = &glEnableClientState;
    t.disableClientState = &glDisableClientState;
    t.drawElements = &glDrawElements;

    t.errorString = &gluErrorString;

    // GLU makes its own GL calls inside these two, so a recording table sees one call and none of
    // the uploads behind it.
    t.build1DMipmaps = &gluBuild1DMipmaps;
    t.build2DMipmaps = &gluBuild2DMipmaps;
    return t;
}
