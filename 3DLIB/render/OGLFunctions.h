#pragma once

#include <GL/gl.h>

class OVideoBuffer;
class PWindow;

// Every OpenGL, GLU and context call the OpenGL renderer makes, as one table
// of function pointers. The system table reaches libGL, GLU and the platform
// window; tests hand the renderer a table that records the calls instead.
// Extension entries are null until loadExtensions has filled them; a null
// entry is never called.
struct OGLFunctions {
    // Context and frame buffer, through the platform window that owns the context.
    bool (*makeCurrent)(PWindow* window);
    bool (*isCurrent)(PWindow* window);
    bool (*hasCurrentContext)();
    bool (*releaseCurrent)();
    void (*swapBuffers)(PWindow* window);
    // Contexts of the off-screen targets: on the window's surface, sharing
    // its textures; create leaves the new one current.
    void* (*createSharedContext)(PWindow* window);
    bool (*makeSharedContextCurrent)(PWindow* window, void* context);
    bool (*isSharedContextCurrent)(const void* context);
    void (*deleteSharedContext)(void* context);
    // Describes the current context's frame buffer; false without one.
    bool (*readPixelFormat)(OVideoBuffer& format);
    // Loads the version and extensions of the current context, then the
    // extension entries below from the loaded table.
    void (*loadExtensions)(OGLFunctions& table, PWindow* window);

    // OpenGL 1.1.
    void (*enable)(GLenum cap);
    void (*disable)(GLenum cap);
    void (*clear)(GLbitfield mask);
    void (*clearColor)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*hint)(GLenum target, GLenum mode);
    void (*finish)();
    void (*flush)();
    void (*getIntegerv)(GLenum name, GLint* values);
    void (*getFloatv)(GLenum name, GLfloat* values);
    const GLubyte* (*getString)(GLenum name);
    GLenum (*getError)();

    void (*matrixMode)(GLenum mode);
    void (*loadIdentity)();
    void (*loadMatrixf)(const GLfloat* m);
    void (*multMatrixf)(const GLfloat* m);
    void (*pushMatrix)();
    void (*popMatrix)();
    void (*frustum)(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);
    void (*ortho)(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar);

    void (*fogf)(GLenum name, GLfloat value);
    void (*fogi)(GLenum name, GLint value);
    void (*fogfv)(GLenum name, const GLfloat* values);
    void (*lightModelfv)(GLenum name, const GLfloat* values);
    void (*lightModeli)(GLenum name, GLint value);
    void (*lightfv)(GLenum light, GLenum name, const GLfloat* values);
    void (*lighti)(GLenum light, GLenum name, GLint value);
    void (*lightf)(GLenum light, GLenum name, GLfloat value);
    void (*cullFace)(GLenum face);
    void (*polygonMode)(GLenum face, GLenum mode);
    void (*color4f)(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
    void (*color4fv)(const GLfloat* rgba);
    void (*colorMaterial)(GLenum face, GLenum mode);
    void (*materialfv)(GLenum face, GLenum name, const GLfloat* values);
    void (*materialf)(GLenum face, GLenum name, GLfloat value);
    void (*blendFunc)(GLenum source, GLenum destination);
    void (*colorMask)(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
    void (*alphaFunc)(GLenum function, GLclampf reference);
    void (*depthFunc)(GLenum function);
    void (*depthMask)(GLboolean write);
    void (*stencilFunc)(GLenum function, GLint reference, GLuint mask);
    void (*stencilMask)(GLuint mask);
    void (*stencilOp)(GLenum fail, GLenum depthFail, GLenum pass);
    void (*scissor)(GLint x, GLint y, GLsizei width, GLsizei height);

    void (*genTextures)(GLsizei count, GLuint* names);
    void (*deleteTextures)(GLsizei count, const GLuint* names);
    void (*bindTexture)(GLenum target, GLuint name);
    void (*texParameteri)(GLenum target, GLenum name, GLint value);
    void (*texParameterf)(GLenum target, GLenum name, GLfloat value);
    void (*prioritizeTextures)(GLsizei count, const GLuint* names, const GLclampf* priorities);
    void (*texImage1D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border,
        GLenum format, GLenum type, const void* pixels);
    void (*texImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
        GLint border, GLenum format, GLenum type, const void* pixels);
    void (*texEnvi)(GLenum target, GLenum name, GLint value);
    void (*texEnvf)(GLenum target, GLenum name, GLfloat value);
    void (*texEnvfv)(GLenum target, GLenum name, const GLfloat* values);
    void (*texGeni)(GLenum coordinate, GLenum name, GLint value);
    void (*texGenfv)(GLenum coordinate, GLenum name, const GLfloat* values);
    void (*readBuffer)(GLenum mode);
    void (*copyTexSubImage1D)(GLenum target, GLint level, GLint xOffset, GLint x, GLint y, GLsizei width);
    void (*copyTexSubImage2D)(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
        GLsizei width, GLsizei height);
    void (*readPixels)(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
        void* pixels);
    void (*pixelStorei)(GLenum name, GLint value);

    // Immediate mode (the debug lines and the models' geometry).
    void (*lineWidth)(GLfloat width);
    void (*begin)(GLenum mode);
    void (*end)();
    void (*vertex3fv)(const GLfloat* v);
    void (*normal3fv)(const GLfloat* v);
    void (*texCoord2fv)(const GLfloat* v);
    // Display lists and client arrays: the models' geometry.
    GLuint (*genLists)(GLsizei range);
    void (*deleteLists)(GLuint list, GLsizei range);
    void (*newList)(GLuint list, GLenum mode);
    void (*endList)();
    void (*callList)(GLuint list);
    void (*vertexPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*normalPointer)(GLenum type, GLsizei stride, const void* pointer);
    void (*texCoordPointer)(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void (*enableClientState)(GLenum array);
    void (*disableClientState)(GLenum array);
    void (*drawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);

    // An error's text (GLU).
    const GLubyte* (*errorString)(GLenum error);

    // GLU.
    GLint (*build1DMipmaps)(GLenum target, GLint internalFormat, GLsizei width, GLenum format, GLenum type,
        const void* data);
    GLint (*build2DMipmaps)(GLenum target, GLint internalFormat, GLsizei width, GLsizei height, GLenum format,
        GLenum type, const void* data);

    // Extension entries, filled by loadExtensions.
    void (*activeTextureARB)(GLenum unit);
    // GL_ARB_multitexture, both or neither.
    void (*multiTexCoord2fvARB)(GLenum unit, const GLfloat* v);
    void (*clientActiveTextureARB)(GLenum unit);
    // GL_EXT_draw_range_elements.
    void (*drawRangeElementsEXT)(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
        const void* indices);
    // Returns 1 when the interval was set.
    int (*swapIntervalEXT)(int interval);
    void (*genFramebuffers)(GLsizei count, GLuint* names);
    void (*deleteFramebuffers)(GLsizei count, const GLuint* names);
    void (*bindFramebuffer)(GLenum target, GLuint name);
    void (*framebufferTexture2D)(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
        GLint level);
    GLenum (*checkFramebufferStatus)(GLenum target);
    void (*genRenderbuffers)(GLsizei count, GLuint* names);
    void (*deleteRenderbuffers)(GLsizei count, const GLuint* names);
    void (*bindRenderbuffer)(GLenum target, GLuint name);
    void (*renderbufferStorage)(GLenum target, GLenum internalFormat, GLsizei width, GLsizei height);
    void (*framebufferRenderbuffer)(GLenum target, GLenum attachment, GLenum renderbufferTarget,
        GLuint renderbuffer);

    // libGL, GLU and the platform window.
    static OGLFunctions System();
};
