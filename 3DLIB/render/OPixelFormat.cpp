/*
 * Translates between the program's pixel format record and OpenGL. ToGLAttributes turns a request
 * into the attributes for creating a window, and ReadPixelFormat fills a record from the context
 * that is current afterwards. The two Choose functions only report failure, as formats cannot be
 * listed.
 */
#include "render/OPixelFormat.h"

#include "core/OLog.h"
#include "render/OGLFunctions.h"
#include "render/OVideoBuffer.h"

#include <cstring>

namespace {
// An enum the context does not know raises an error and reads as 0. The accumulation sizes, for
// example, are gone from core profiles. The check also clears the error for the next query.
int ReadInt(const OGLFunctions& gl, GLenum name)
{
    GLint value = 0;
    gl.getIntegerv(name, &value);
    return gl.getError() == GL_NO_ERROR ? value : 0;
}

bool ClearNumbers(const char* function, int* numbers, int& count)
{
    // A null array is allowed; the count is still set to 0.
    for (int i = 0; numbers != nullptr && i < count; ++i) {
        numbers[i] = 0;
    }
    count = 0;
    g_Log.Error("%s: listing pixel formats is not supported; the window's format is fixed when it is created",
        function);
    return false;
}
}

PGLAttributes OPixelFormat::ToGLAttributes(const OVideoBuffer& request)
{
    if (request.formatNumber != 0) {
        g_Log.Error("OPixelFormat::ToGLAttributes: choosing pixel format number %d is not supported; the "
                    "requested sizes are used",
            request.formatNumber);
    }
    PGLAttributes gl;
    gl.doubleBuffer = request.doubleBuffered != 0;
    // Channel sizes win over the total: 5, 6 and 5 give 16 bits whatever colorBits says.
    const int channels = request.redBits + request.greenBits + request.blueBits;
    int color = channels > 0 ? channels : request.colorBits;
    if (color < 0) {
        color = 0;
    }
    // Alpha is requested separately, so a 32-bit colour request becomes 24. Alpha is dropped when
    // no colour size is asked for.
    gl.colorBits = color > 24 ? 24 : color;
    gl.alphaBits = gl.colorBits > 0 && request.alphaBits > 0 ? request.alphaBits : 0;
    gl.depthBits = request.depthBits > 0 ? request.depthBits : 0;
    gl.stencilBits = request.stencilBits > 0 ? request.stencilBits : 0;
    gl.samples = request.samples > 0 ? request.samples : 0;
    return gl;
}

// Judges by the names Mesa's software drivers put in the renderer string. An unknown name counts
// as full acceleration, a missing one as software.
int OPixelFormat::AccelerationOfRenderer(const char* renderer)
{
    if (renderer == nullptr) {
        return OVideoBuffer::ACCELERATION_SOFTWARE;
    }
    if (std::strstr(renderer, "llvmpipe") != nullptr) {
        return OVideoBuffer::ACCELERATION_GENERIC;
    }
    if (std::strstr(renderer, "softpipe") != nullptr || std::strstr(renderer, "swrast") != nullptr
        || std::strstr(renderer, "Software Rasterizer") != nullptr) {
        return OVideoBuffer::ACCELERATION_SOFTWARE;
    }
    return OVideoBuffer::ACCELERATION_FULL;
}

bool OPixelFormat::ReadPixelFormat(const OGLFunctions& gl, OVideoBuffer& record)
{
    record.Clear();
    const GLubyte* renderer = gl.getString(GL_RENDERER);
    // Checked before the loop below, which relies on a current context to run out of errors.
    if (renderer == nullptr) {
        g_Log.Error("OPixelFormat::ReadPixelFormat: no current OpenGL context");
        return false;
    }
    // Drains errors left by earlier calls; ReadInt would take one for its own and turn a valid
    // value into 0.
    while (gl.getError() != GL_NO_ERROR) {
    }
    record.redBits = ReadInt(gl, GL_RED_BITS);
    record.greenBits = ReadInt(gl, GL_GREEN_BITS);
    record.blueBits = ReadInt(gl, GL_BLUE_BITS);
    record.alphaBits = ReadInt(gl, GL_ALPHA_BITS);
    record.accumRedBits = ReadInt(gl, GL_ACCUM_RED_BITS);
    record.accumGreenBits = ReadInt(gl, GL_ACCUM_GREEN_BITS);
    record.accumBlueBits = ReadInt(gl, GL_ACCUM_BLUE_BITS);
    record.accumAlphaBits = ReadInt(gl, GL_ACCUM_ALPHA_BITS);
    record.stencilBits = ReadInt(gl, GL_STENCIL_BITS);
    record.depthBits = ReadInt(gl, GL_DEPTH_BITS);
    record.auxBuffers = ReadInt(gl, GL_AUX_BUFFERS);
    // GL 1.3's multisample count; 0 when the format has no sample buffers.
    record.samples = ReadInt(gl, GL_SAMPLE_BUFFERS) > 0 ? ReadInt(gl, GL_SAMPLES) : 0;
    record.doubleBuffered = ReadInt(gl, GL_DOUBLEBUFFER) != 0 ? 1 : 0;
    record.stereo = ReadInt(gl, GL_STEREO) != 0 ? 1 : 0;
    // The renderer string fetched at the start decides this, as OpenGL has no query for
    // acceleration.
    record.acceleration = AccelerationOfRenderer(reinterpret_cast<const char*>(renderer));
    return true;
}

// Zeroes the caller's numbers and count and returns false, so a caller that ignores the result
// finds an empty list.
bool OPixelFormat::ChooseExtendedPixelFormats(const OVideoBuffer&, int* numbers, int& count)
{
    return ClearNumbers("OPixelFormat::ChooseExtendedPixelFormats", numbers, count);
}

bool OPixelFormat::ChooseBasePixelFormat(const OVideoBuffer&, int* numbers, int& count)
{
    return ClearNumbers("OPixelFormat::ChooseBasePixelFormat", numbers, count);
}
