/*
 * Stands in for a GL driver: Table() hands out functions that draw nothing and mostly append one
 * line of text for each call to a shared list. Answers that a caller needs, such as limits,
 * errors, context state and new names, come from a shared settings object that tests change
 * through Get(). Reset() restores both and belongs before each test, because they are file-level
 * state. The extension entries are filled in only when the table's loadExtensions runs, so the
 * settings for version and extensions must be in place before that. Tests then read the list with
 * Calls(), Take(), Matching() or Count().
 */
#include "RecordingGL.h"

#include "render/OGLExtensionTable.h"
#include "render/OGLExtensions.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {
// Read by the table's functions at the moment they are called, so a change made after Table()
// still takes effect. The lambdas capture nothing and reach their state through this variable and
// the list below.
RecordingGL::Settings settings;
// The record, in call order, one entry for each recorded call.
std::vector<std::string> calls;

// Formats with six significant digits, so 1.0 becomes "1" and 0.1f becomes "0.1" although widening
// it to double adds stray digits. Expected lines in tests must be written in this form.
std::string Num(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Writes n floats as "(1, 0, 0.5)". The caller vouches for n: the pointer must have that many
// values behind it. The brackets are included, so callers that print only a vector add none of
// their own.
std::string Vec(const GLfloat* v, int n)
{
    std::string text = "(";
    for (int i = 0; i < n; ++i) {
        text += (i > 0 ? ", " : "") + Num(v[i]);
    }
    return text + ")";
}

// Blend factors and stencil operations include the values 0 and 1.
std::string Factor(GLenum value)
{
    // Handled before Name(), which has no entry for 0 or 1 and would give "0x0" and "0x1". They
    // are left out of its table because the same numbers mean other things elsewhere, GL_TRUE or
    // GL_LINES for example.
    if (value == GL_ZERO) {
        return "GL_ZERO";
    }
    if (value == GL_ONE) {
        return "GL_ONE";
    }
    return RecordingGL::Name(value);
}

// Spells out a clear mask in the order of the table, not of the bit values: colour and depth give
// "GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT" however the caller combined them. A mask of 0 gives an
// empty text, and bits outside the table are dropped.
std::string Mask(GLbitfield mask)
{
    static const std::pair<GLbitfield, const char*> BITS[] = {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
        {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"}, {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
        {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"}};
    std::string text;
    for (const auto& bit : BITS) {
        if ((mask & bit.first) != 0) {
            text += (text.empty() ? "" : "|") + std::string(bit.second);
        }
    }
    return text;
}

// The one place that adds to the record; a table function that does not come through here leaves
// no trace in it.
void Call(const std::string& text)
{
    calls.push_back(text);
}

// Puts ", " between its arguments by folding over them from left to right. Each argument is turned
// into a std::string, so literals such as "pixels" can stand beside formatted numbers. The
// separator depends on the text so far being non-empty, so an empty first argument would get no
// comma after it.
template <typename... Args>
std::string Join(const Args&... args)
{
    std::string text;
    ((text += (text.empty() ? std::string() : std::string(", ")) + std::string(args)), ...);
    return text;
}

// Takes long long so that signed and unsigned GL integers both keep their value: a stencil mask of
// 0xFFFFFFFF is recorded as 4294967295 and not as -1.
std::string I(long long value)
{
    return std::to_string(value);
}

std::string N(GLenum value)
{
    return RecordingGL::Name(value);
}

// Primitive modes are small numbers, GL_POINTS being 0 and GL_TRIANGLES 4, so they have a table of
// their own instead of entries in Name(), where they would clash with counts and flags. A mode not
// listed comes out in decimal: GL_TRIANGLE_FAN is recorded as "6".
std::string Primitive(GLenum mode)
{
    static const std::pair<GLenum, const char*> MODES[] = {{GL_POINTS, "GL_POINTS"}, {GL_LINES, "GL_LINES"},
        {GL_TRIANGLES, "GL_TRIANGLES"}, {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"}, {GL_QUADS, "GL_QUADS"},
        {GL_QUAD_STRIP, "GL_QUAD_STRIP"}};
    for (const auto& m : MODES) {
        if (m.first == mode) {
            return m.second;
        }
    }
    return I(mode);
}

// The number of floats behind a glLightfv pointer. A spot direction has three, and reading a
// fourth would run past the caller's array; the colours and the position have four.
int LightValues(GLenum name)
{
    return name == GL_SPOT_DIRECTION ? 3 : 4;
}

// Plays the part of the extension loader: publishes the version and extension text from the
// settings in the renderer's globals, then sets each optional entry of the table or makes it null.
// A renderer under test therefore meets the same mix of present and missing functions as on a
// driver with that extension text. The window is not used.
void LoadExtensions(OGLFunctions& table, PWindow*)
{
    Call("loadExtensions");
    // These globals are not touched by Reset(); they keep the values of the last load until the
    // next one overwrites them.
    g_GLVersion = settings.glVersion;
    std::snprintf(g_GLExtensions, sizeof g_GLExtensions, "%s", settings.extensions.c_str());
    // Every row is set to true or false, so nothing is left over from an earlier load. The search
    // runs on the copy in g_GLExtensions, which snprintf cuts to the size of that array.
    for (int row = 0; row < OGLExtensionTable::ROW_COUNT; ++row) {
        g_GLExtensionTable.SetPresent(row, std::strstr(g_GLExtensions, OGLExtensionTable::GetName(row)) != nullptr);
    }
    const bool multitexture = g_GLExtensionTable.IsPresent(OGLExtensionTable::ARB_MULTITEXTURE);
    // Null first, then set if supported: a table loaded a second time with fewer extensions must
    // not keep the functions of the first load.
    table.activeTextureARB = nullptr;
    if (multitexture) {
        table.activeTextureARB = [](GLenum unit) { Call("glActiveTextureARB(" + N(unit) + ")"); };
    }
    table.multiTexCoord2fvARB = nullptr;
    table.clientActiveTextureARB = nullptr;
    if (multitexture) {
        table.multiTexCoord2fvARB = [](GLenum unit, const GLfloat* v) {
            Call("glMultiTexCoord2fvARB(" + Join(N(unit), Vec(v, 2)) + ")");
        };
        table.clientActiveTextureARB = [](GLenum unit) { Call("glClientActiveTextureARB(" + N(unit) + ")"); };
    }
    // Without the extension this stays null, and a test can tell the two drawing paths apart by
    // whether glDrawRangeElementsEXT or glDrawElements is in the record.
    table.drawRangeElementsEXT = nullptr;
    if (g_GLExtensionTable.IsPresent(OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS)) {
        table.drawRangeElementsEXT = [](GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void*) {
            Call("glDrawRangeElementsEXT(" + Join(Primitive(mode), I(start), I(end), I(count), N(type)) + ")");
        };
    }
    const bool swap = g_GLExtensionTable.IsPresent(OGLExtensionTable::WGL_EXT_SWAP_CONTROL);
    table.swapIntervalEXT = nullptr;
    if (swap) {
        // Refused, as under Xvfb.
        table.swapIntervalEXT = [](int interval) {
            Call("wglSwapIntervalEXT(" + I(interval) + ")");
            return 0;
        };
    }
    // Looked up in the text directly and not through a row of the extension table, so a test turns
    // framebuffer objects on by putting this name into settings.extensions.
    const bool fbo = std::strstr(g_GLExtensions, "GL_ARB_framebuffer_object") != nullptr;
    // All ten entries are cleared together, so a caller finds either the whole group or none of
    // it. The return makes this block the last thing done without the extension; code for other
    // extensions has to go above it.
    if (!fbo) {
        table.genFramebuffers = nullptr;
        table.deleteFramebuffers = nullptr;
        table.bindFramebuffer = nullptr;
        table.framebufferTexture2D = nullptr;
        table.checkFramebufferStatus = nullptr;
        table.genRenderbuffers = nullptr;
        table.deleteRenderbuffers = nullptr;
        table.bindRenderbuffer = nullptr;
        table.renderbufferStorage = nullptr;
        table.framebufferRenderbuffer = nullptr;
        return;
    }
    // Writes a single name whatever count is asked for. Textures, framebuffers and renderbuffers
    // draw on one counter, so a number in the record belongs to one object only: if the counter
    // stands at 5, a texture gets 5 and the framebuffer made next gets 6.
    table.genFramebuffers = [](GLsizei, GLuint* names) {
        *names = settings.nextTextureName++;
        Call("glGenFramebuffers -> " + I(*names));
    };
    table.deleteFramebuffers = [](GLsizei, const GLuint* names) { Call("glDeleteFramebuffers(" + I(*names) + ")"); };
    table.bindFramebuffer = [](GLenum target, GLuint name) { Call("glBindFramebuffer(" + Join(N(target), I(name)) + ")"); };
    table.framebufferTexture2D = [](GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture, GLint level) {
        Call("glFramebufferTexture2D(" + Join(N(target), N(attachment), N(textureTarget), I(texture), I(level)) + ")");
    };
    // The status comes from the settings, so a test can make the renderer see an incomplete
    // framebuffer.
    table.checkFramebufferStatus = [](GLenum) {
        Call("glCheckFramebufferStatus");
        return settings.framebufferStatus;
    };
    table.genRenderbuffers = [](GLsizei, GLuint* names) {
        *names = settings.nextTextureName++;
        Call("glGenRenderbuffers -> " + I(*names));
    };
    table.deleteRenderbuffers = [](GLsizei, const GLuint* names) { Call("glDeleteRenderbuffers(" + I(*names) + ")"); };
    table.bindRenderbuffer = [](GLenum target, GLuint name) { Call("glBindRenderbuffer(" + Join(N(target), I(name)) + ")"); };
    table.renderbufferStorage = [](GLenum target, GLenum format, GLsizei width, GLsizei height) {
        Call("glRenderbufferStorage(" + Join(N(target), N(format), I(width), I(height)) + ")");
    };
    table.framebufferRenderbuffer = [](GLenum target, GLenum attachment, GLenum renderbufferTarget, GLuint name) {
        Call("glFramebufferRenderbuffer(" + Join(N(target), N(attachment), N(renderbufferTarget), I(name)) + ")");
    };
}
}

// Puts the settings and the record back to a known start. It replaces the whole settings object,
// so a test must make its own changes after this call, and before the table is used if they
// concern opening the renderer.
void RecordingGL::Reset()
{
    settings = Settings();
    settings.format.redBits = settings.format.greenBits = settings.format.blueBits = 8;
    settings.format.depthBits = 24;
    settings.format.acceleration = 1;
    // As the offscreen driver reports it; tests that swap ask for a back buffer.
    settings.format.doubleBuffered = 0;
    // Answers for glGetIntegerv. A name missing from this map is answered with 0, so a limit the
    // renderer comes to depend on needs an entry here.
    settings.integers = {{GL_MAX_LIGHTS, 8}, {GL_MAX_TEXTURE_SIZE, 4096}, {GL_MAX_TEXTURE_UNITS_ARB, 4},
        {GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 4}, {GL_MAX_ELEMENTS_VERTICES, 3000}, {GL_MAX_ELEMENTS_INDICES, 3000}};
    calls.clear();
}

// Gives the live object, not a copy; what a test writes to it is seen by the next table call.
RecordingGL::Settings& RecordingGL::Get()
{
    return settings;
}

// Also the live list: it grows with further calls, and clearing it starts the record afresh.
std::vector<std::string>& RecordingGL::Calls()
{
    return calls;
}

// Returns the record so far and leaves it empty, so that a test can split a run into stages and
// check each one alone. RecordedRenderer uses it to set the calls of the opening apart.
std::vector<std::string> RecordingGL::Take()
{
    std::vector<std::string> taken = std::move(calls);
    // A moved-from vector is valid but its content is not specified; clearing it makes sure that
    // the next stage starts empty.
    calls.clear();
    return taken;
}

// Copies the calls that begin with prefix, in order, and leaves the record as it is.
// "glBindTexture(" finds the binds of any target, and an empty prefix finds everything.
std::vector<std::string> RecordingGL::Matching(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

// Compares whole lines, arguments included: with "glEnable(GL_FOG)" recorded, counting "glEnable"
// gives 0. Use Matching() to count by function.
int RecordingGL::Count(const std::string& call)
{
    int count = 0;
    for (const std::string& c : calls) {
        count += c == call ? 1 : 0;
    }
    return count;
}

// Turns a GL constant into its spelling by a linear search that returns the first match. Expected
// lines in tests depend on these spellings, so adding a constant changes its recorded form from
// hexadecimal to the name. Where GL gives two names to one value, only the one listed first can
// come out.
std::string RecordingGL::Name(GLenum value)
{
    static const std::pair<GLenum, const char*> NAMES[] = {
        {GL_FOG, "GL_FOG"},
        {GL_LINE_SMOOTH, "GL_LINE_SMOOTH"},
        {GL_LIGHTING, "GL_LIGHTING"},
        {GL_CULL_FACE, "GL_CULL_FACE"},
        {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
        {GL_STENCIL_TEST, "GL_STENCIL_TEST"},
        {GL_SCISSOR_TEST, "GL_SCISSOR_TEST"},
        {GL_ALPHA_TEST, "GL_ALPHA_TEST"},
        {GL_BLEND, "GL_BLEND"},
        {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL"},
        {GL_NORMALIZE, "GL_NORMALIZE"},
        {GL_TEXTURE_1D, "GL_TEXTURE_1D"},
        {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
        {GL_TEXTURE_3D, "GL_TEXTURE_3D"},
        {GL_TEXTURE_CUBE_MAP, "GL_TEXTURE_CUBE_MAP"},
        {GL_TEXTURE_GEN_S, "GL_TEXTURE_GEN_S"},
        {GL_TEXTURE_GEN_T, "GL_TEXTURE_GEN_T"},
        {GL_TEXTURE_GEN_R, "GL_TEXTURE_GEN_R"},
        {GL_TEXTURE_GEN_Q, "GL_TEXTURE_GEN_Q"},
        {GL_LIGHT0, "GL_LIGHT0"},
        {GL_LIGHT1, "GL_LIGHT1"},
        {GL_LIGHT2, "GL_LIGHT2"},
        {GL_LIGHT3, "GL_LIGHT3"},
        {GL_LIGHT4, "GL_LIGHT4"},
        {GL_LIGHT5, "GL_LIGHT5"},
        {GL_LIGHT6, "GL_LIGHT6"},
        {GL_LIGHT7, "GL_LIGHT7"},
        {GL_FOG_START, "GL_FOG_START"},
        {GL_FOG_END, "GL_FOG_END"},
        {GL_FOG_MODE, "GL_FOG_MODE"},
        {GL_FOG_COLOR, "GL_FOG_COLOR"},
        {GL_FOG_DENSITY, "GL_FOG_DENSITY"},
        {GL_FOG_HINT, "GL_FOG_HINT"},
        {GL_DONT_CARE, "GL_DONT_CARE"},
        {GL_NICEST, "GL_NICEST"},
        {GL_PERSPECTIVE_CORRECTION_HINT, "GL_PERSPECTIVE_CORRECTION_HINT"},
        {GL_LINEAR, "GL_LINEAR"},
        {GL_EXP, "GL_EXP"},
        {GL_EXP2, "GL_EXP2"},
        {GL_LIGHT_MODEL_AMBIENT, "GL_LIGHT_MODEL_AMBIENT"},
        {GL_LIGHT_MODEL_TWO_SIDE, "GL_LIGHT_MODEL_TWO_SIDE"},
        {GL_LIGHT_MODEL_COLOR_CONTROL, "GL_LIGHT_MODEL_COLOR_CONTROL"},
        {GL_SEPARATE_SPECULAR_COLOR, "GL_SEPARATE_SPECULAR_COLOR"},
        {GL_SINGLE_COLOR, "GL_SINGLE_COLOR"},
        {GL_AMBIENT, "GL_AMBIENT"},
        {GL_DIFFUSE, "GL_DIFFUSE"},
        {GL_SPECULAR, "GL_SPECULAR"},
        {GL_EMISSION, "GL_EMISSION"},
        {GL_SHININESS, "GL_SHININESS"},
        {GL_AMBIENT_AND_DIFFUSE, "GL_AMBIENT_AND_DIFFUSE"},
        {GL_POSITION, "GL_POSITION"},
        {GL_SPOT_CUTOFF, "GL_SPOT_CUTOFF"},
        {GL_SPOT_DIRECTION, "GL_SPOT_DIRECTION"},
        {GL_SPOT_EXPONENT, "GL_SPOT_EXPONENT"},
        {GL_CONSTANT_ATTENUATION, "GL_CONSTANT_ATTENUATION"},
        {GL_LINEAR_ATTENUATION, "GL_LINEAR_ATTENUATION"},
        {GL_QUADRATIC_ATTENUATION, "GL_QUADRATIC_ATTENUATION"},
        {GL_FRONT, "GL_FRONT"},
        {GL_BACK, "GL_BACK"},
        {GL_PACK_ROW_LENGTH, "GL_PACK_ROW_LENGTH"},
        {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"},
        {GL_LINE, "GL_LINE"},
        {GL_FILL, "GL_FILL"},
        {GL_NEVER, "GL_NEVER"},
        {GL_LESS, "GL_LESS"},
        {GL_EQUAL, "GL_EQUAL"},
        {GL_LEQUAL, "GL_LEQUAL"},
        {GL_GREATER, "GL_GREATER"},
        {GL_NOTEQUAL, "GL_NOTEQUAL"},
        {GL_GEQUAL, "GL_GEQUAL"},
        {GL_ALWAYS, "GL_ALWAYS"},
        {GL_KEEP, "GL_KEEP"},
        {GL_REPLACE, "GL_REPLACE"},
        {GL_INCR, "GL_INCR"},
        {GL_DECR, "GL_DECR"},
        {GL_INVERT, "GL_INVERT"},
        {GL_SRC_COLOR, "GL_SRC_COLOR"},
        {GL_ONE_MINUS_SRC_COLOR, "GL_ONE_MINUS_SRC_COLOR"},
        {GL_SRC_ALPHA, "GL_SRC_ALPHA"},
        {GL_ONE_MINUS_SRC_ALPHA, "GL_ONE_MINUS_SRC_ALPHA"},
        {GL_DST_ALPHA, "GL_DST_ALPHA"},
        {GL_ONE_MINUS_DST_ALPHA, "GL_ONE_MINUS_DST_ALPHA"},
        {GL_DST_COLOR, "GL_DST_COLOR"},
        {GL_ONE_MINUS_DST_COLOR, "GL_ONE_MINUS_DST_COLOR"},
        {GL_SRC_ALPHA_SATURATE, "GL_SRC_ALPHA_SATURATE"},
        {GL_MODELVIEW, "GL_MODELVIEW"},
        {GL_PROJECTION, "GL_PROJECTION"},
        {GL_TEXTURE, "GL_TEXTURE"},
        {GL_MODELVIEW_MATRIX, "GL_MODELVIEW_MATRIX"},
        {GL_PROJECTION_MATRIX, "GL_PROJECTION_MATRIX"},
        {GL_TEXTURE_MATRIX, "GL_TEXTURE_MATRIX"},
        {GL_RED_BITS, "GL_RED_BITS"},
        {GL_GREEN_BITS, "GL_GREEN_BITS"},
        {GL_BLUE_BITS, "GL_BLUE_BITS"},
        {GL_ALPHA_BITS, "GL_ALPHA_BITS"},
        {GL_DITHER, "GL_DITHER"},
        {GL_VENDOR, "GL_VENDOR"},
        {GL_VERSION, "GL_VERSION"},
        {GL_RENDERER, "GL_RENDERER"},
        {GL_EXTENSIONS, "GL_EXTENSIONS"},
        {GL_MAX_LIGHTS, "GL_MAX_LIGHTS"},
        {GL_MAX_TEXTURE_SIZE, "GL_MAX_TEXTURE_SIZE"},
        {GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, "GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT"},
        {GL_TEXTURE_MAX_ANISOTROPY_EXT, "GL_TEXTURE_MAX_ANISOTROPY_EXT"},
        {GL_MAX_TEXTURE_UNITS_ARB, "GL_MAX_TEXTURE_UNITS_ARB"},
        {GL_MAX_ELEMENTS_VERTICES, "GL_MAX_ELEMENTS_VERTICES"},
        {GL_MAX_ELEMENTS_INDICES, "GL_MAX_ELEMENTS_INDICES"},
        {GL_MAX_MODELVIEW_STACK_DEPTH, "GL_MAX_MODELVIEW_STACK_DEPTH"},
        {GL_MAX_PROJECTION_STACK_DEPTH, "GL_MAX_PROJECTION_STACK_DEPTH"},
        {GL_MAX_TEXTURE_STACK_DEPTH, "GL_MAX_TEXTURE_STACK_DEPTH"},
        {GL_MAX_ATTRIB_STACK_DEPTH, "GL_MAX_ATTRIB_STACK_DEPTH"},
        {GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, "GL_MAX_CLIENT_ATTRIB_STACK_DEPTH"},
        {GL_TEXTURE_WRAP_S, "GL_TEXTURE_WRAP_S"},
        {GL_TEXTURE_WRAP_T, "GL_TEXTURE_WRAP_T"},
        {GL_TEXTURE_WRAP_R, "GL_TEXTURE_WRAP_R"},
        {GL_REPEAT, "GL_REPEAT"},
        {GL_CLAMP, "GL_CLAMP"},
        {GL_CLAMP_TO_EDGE, "GL_CLAMP_TO_EDGE"},
        {GL_TEXTURE_MIN_FILTER, "GL_TEXTURE_MIN_FILTER"},
        {GL_TEXTURE_MAG_FILTER, "GL_TEXTURE_MAG_FILTER"},
        {GL_NEAREST, "GL_NEAREST"},
        {GL_NEAREST_MIPMAP_NEAREST, "GL_NEAREST_MIPMAP_NEAREST"},
        {GL_LINEAR_MIPMAP_NEAREST, "GL_LINEAR_MIPMAP_NEAREST"},
        {GL_NEAREST_MIPMAP_LINEAR, "GL_NEAREST_MIPMAP_LINEAR"},
        {GL_LINEAR_MIPMAP_LINEAR, "GL_LINEAR_MIPMAP_LINEAR"},
        {GL_GENERATE_MIPMAP_SGIS, "GL_GENERATE_MIPMAP_SGIS"},
        {GL_TEXTURE_ENV, "GL_TEXTURE_ENV"},
        {GL_TEXTURE_ENV_MODE, "GL_TEXTURE_ENV_MODE"},
        {GL_TEXTURE_ENV_COLOR, "GL_TEXTURE_ENV_COLOR"},
        {GL_MODULATE, "GL_MODULATE"},
        {GL_DECAL, "GL_DECAL"},
        {GL_COMBINE_ARB, "GL_COMBINE_ARB"},
        {GL_COMBINE_RGB_ARB, "GL_COMBINE_RGB_ARB"},
        {GL_SOURCE0_RGB_ARB, "GL_SOURCE0_RGB_ARB"},
        {GL_SOURCE1_RGB_ARB, "GL_SOURCE1_RGB_ARB"},
        {GL_OPERAND0_RGB_ARB, "GL_OPERAND0_RGB_ARB"},
        {GL_OPERAND1_RGB_ARB, "GL_OPERAND1_RGB_ARB"},
        {GL_PREVIOUS_ARB, "GL_PREVIOUS_ARB"},
        {GL_ADD, "GL_ADD"},
        {GL_SUBTRACT_ARB, "GL_SUBTRACT_ARB"},
        {GL_DOT3_RGB_ARB, "GL_DOT3_RGB_ARB"},
        {GL_S, "GL_S"},
        {GL_T, "GL_T"},
        {GL_R, "GL_R"},
        {GL_Q, "GL_Q"},
        {GL_TEXTURE_GEN_MODE, "GL_TEXTURE_GEN_MODE"},
        {GL_OBJECT_LINEAR, "GL_OBJECT_LINEAR"},
        {GL_EYE_LINEAR, "GL_EYE_LINEAR"},
        {GL_SPHERE_MAP, "GL_SPHERE_MAP"},
        {GL_OBJECT_PLANE, "GL_OBJECT_PLANE"},
        {GL_EYE_PLANE, "GL_EYE_PLANE"},
        {GL_RGB, "GL_RGB"},
        {GL_RGBA, "GL_RGBA"},
        {GL_LUMINANCE, "GL_LUMINANCE"},
        {GL_ALPHA, "GL_ALPHA"},
        {GL_LUMINANCE_ALPHA, "GL_LUMINANCE_ALPHA"},
        {GL_INTENSITY, "GL_INTENSITY"},
        {GL_UNSIGNED_BYTE, "GL_UNSIGNED_BYTE"},
        {GL_TEXTURE0_ARB, "GL_TEXTURE0_ARB"},
        {GL_TEXTURE1_ARB, "GL_TEXTURE1_ARB"},
        {GL_TEXTURE2_ARB, "GL_TEXTURE2_ARB"},
        {GL_TEXTURE3_ARB, "GL_TEXTURE3_ARB"},
        {GL_COMPILE, "GL_COMPILE"},
        {GL_FLOAT, "GL_FLOAT"},
        {GL_UNSIGNED_INT, "GL_UNSIGNED_INT"},
        {GL_VERTEX_ARRAY, "GL_VERTEX_ARRAY"},
        {GL_NORMAL_ARRAY, "GL_NORMAL_ARRAY"},
        {GL_TEXTURE_COORD_ARRAY, "GL_TEXTURE_COORD_ARRAY"},
        {GL_TEXTURE2_ARB, "GL_TEXTURE2_ARB"},
        {GL_TEXTURE3_ARB, "GL_TEXTURE3_ARB"},
        {GL_TEXTURE4_ARB, "GL_TEXTURE4_ARB"},
        {GL_TEXTURE5_ARB, "GL_TEXTURE5_ARB"},
        {GL_TEXTURE6_ARB, "GL_TEXTURE6_ARB"},
        {GL_TEXTURE7_ARB, "GL_TEXTURE7_ARB"},
        {GL_FRAMEBUFFER, "GL_FRAMEBUFFER"},
        {GL_RENDERBUFFER, "GL_RENDERBUFFER"},
        {GL_COLOR_ATTACHMENT0, "GL_COLOR_ATTACHMENT0"},
        {GL_DEPTH_ATTACHMENT, "GL_DEPTH_ATTACHMENT"},
        {GL_DEPTH_COMPONENT16, "GL_DEPTH_COMPONENT16"},
        {GL_DEPTH_COMPONENT24, "GL_DEPTH_COMPONENT24"},
    };
    for (const auto& name : NAMES) {
        if (name.first == value) {
            return name.second;
        }
    }
    // Unlisted values are written in upper-case hexadecimal, 0x84F5 for example. The longest
    // result is "0x" with eight digits and the terminator, 11 characters, which fits the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// Builds the table handed to the renderer. The functions for multitexture, ranged drawing, swap
// control and framebuffers are not assigned here but in LoadExtensions, so they may be used only
// after loadExtensions has run. Parameters that are pointers to bulk data are left out of the
// record or reduced to a word, since addresses differ from run to run and would make the lines
// impossible to compare.
OGLFunctions RecordingGL::Table()
{
    OGLFunctions t{};
    t.makeCurrent = [](PWindow*) {
        Call("makeCurrent");
        // At most one context is current: the window's own, marked by contextIsCurrent, or a
        // shared one held in currentShared. Making one current therefore clears the other. A
        // refused call is still recorded but leaves both as they were.
        if (settings.makeCurrentSucceeds) {
            settings.contextIsCurrent = true;
            settings.currentShared = nullptr;
        }
        return settings.makeCurrentSucceeds;
    };
    t.isCurrent = [](PWindow*) { return settings.contextIsCurrent; };
    // True for either kind of context, whereas isCurrent above answers for the window's own
    // context alone.
    t.hasCurrentContext = []() { return settings.contextIsCurrent || settings.currentShared != nullptr; };
    t.releaseCurrent = []() {
        Call("releaseCurrent");
        settings.contextIsCurrent = false;
        settings.currentShared = nullptr;
        return true;
    };
    t.swapBuffers = [](PWindow*) { Call("swapBuffers"); };
    t.createSharedContext = [](PWindow*) -> void* {
        Call("createSharedContext");
        // On failure the attempt is recorded and the context that was current stays so.
        if (!settings.sharedContextSucceeds) {
            return nullptr;
        }
        settings.contextIsCurrent = false;
        // The handle is just a counter value turned into a pointer. It is only ever compared, and
        // must not be dereferenced. The new context becomes current at once, without a separate
        // makeSharedContextCurrent in the record.
        settings.currentShared = reinterpret_cast<void*>(static_cast<uintptr_t>(settings.nextSharedContext++));
        return settings.currentShared;
    };
    t.makeSharedContextCurrent = [](PWindow*, void* context) {
        Call("makeSharedContextCurrent");
        settings.contextIsCurrent = false;
        settings.currentShared = context;
        return true;
    };
    t.isSharedContextCurrent = [](const void* context) { return context == settings.currentShared; };
    t.deleteSharedContext = [](void* context) {
        // Deleting null leaves no line, so a count of "deleteSharedContext" is the number of real
        // handles given back.
        if (context != nullptr) {
            Call("deleteSharedContext");
        }
    };
    t.readPixelFormat = [](OVideoBuffer& format) {
        // The format is filled in even when the result reports failure, so the caller has to go by
        // the return value.
        format = settings.format;
        return settings.readFormatSucceeds;
    };
    t.loadExtensions = &LoadExtensions;

    t.enable = [](GLenum cap) { Call("glEnable(" + N(cap) + ")"); };
    t.disable = [](GLenum cap) { Call("glDisable(" + N(cap) + ")"); };
    t.clear = [](GLbitfield mask) { Call("glClear(" + Mask(mask) + ")"); };
    t.clearColor = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
        Call("glClearColor(" + Join(Num(r), Num(g), Num(b), Num(a)) + ")");
    };
    t.viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) { Call("glViewport(" + Join(I(x), I(y), I(w), I(h)) + ")"); };
    t.hint = [](GLenum target, GLenum mode) { Call("glHint(" + Join(N(target), N(mode)) + ")"); };
    t.finish = []() { Call("glFinish"); };
    t.flush = []() { Call("glFlush"); };
    t.getIntegerv = [](GLenum name, GLint* values) {
        Call("glGetIntegerv(" + N(name) + ")");
        // Writes one integer, whatever the name. Queries that return several values in real GL,
        // such as the viewport, would need their own case here.
        const auto found = settings.integers.find(name);
        *values = found != settings.integers.end() ? found->second : 0;
    };
    t.getFloatv = [](GLenum name, GLfloat* values) {
        Call("glGetFloatv(" + N(name) + ")");
        // Every query is answered with a 4x4 identity matrix: indices 0, 5, 10 and 15 are 1, the
        // rest 0. The caller's array must therefore have room for 16 floats, whichever name it
        // asks for.
        for (int i = 0; i < 16; ++i) {
            values[i] = i % 5 == 0 ? 1.0f : 0.0f;
        }
    };
    // Not recorded as a call: the renderer's debug lines ask it too.
    t.getError = []() -> GLenum {
        // Hands out the queued errors one by one, oldest first, then GL_NO_ERROR for good, so a
        // loop that drains glGetError ends. With two errors queued, the third call is the first to
        // report none.
        std::vector<GLenum>& errors = Get().errors;
        if (errors.empty()) {
            return GL_NO_ERROR;
        }
        const GLenum error = errors.front();
        errors.erase(errors.begin());
        return error;
    };
    t.getString = [](GLenum name) -> const GLubyte* {
        // Static, so the pointers stay valid after the call as those of glGetString do. Any other
        // name, GL_EXTENSIONS included, gets null; the extension text reaches the renderer through
        // LoadExtensions instead.
        static const char* const VENDOR = "Recording vendor";
        static const char* const VERSION = "1.5 Recording";
        static const char* const RENDERER = "Recording renderer";
        const char* text = name == GL_VENDOR ? VENDOR : name == GL_VERSION ? VERSION : name == GL_RENDERER ? RENDERER : nullptr;
        return reinterpret_cast<const GLubyte*>(text);
    };

    t.matrixMode = [](GLenum mode) { Call("glMatrixMode(" + N(mode) + ")"); };
    t.loadIdentity = []() { Call("glLoadIdentity"); };
    // Matrices are recorded without their values, so the record shows when a matrix was loaded or
    // multiplied but not which one.
    t.loadMatrixf = [](const GLfloat*) { Call("glLoadMatrixf"); };
    t.multMatrixf = [](const GLfloat*) { Call("glMultMatrixf"); };
    t.pushMatrix = []() { Call("glPushMatrix"); };
    t.popMatrix = []() { Call("glPopMatrix"); };
    t.frustum = [](GLdouble l, GLdouble r, GLdouble b, GLdouble tp, GLdouble n, GLdouble f) {
        Call("glFrustum(" + Join(Num(l), Num(r), Num(b), Num(tp), Num(n), Num(f)) + ")");
    };
    t.ortho = [](GLdouble l, GLdouble r, GLdouble b, GLdouble tp, GLdouble n, GLdouble f) {
        Call("glOrtho(" + Join(Num(l), Num(r), Num(b), Num(tp), Num(n), Num(f)) + ")");
    };

    t.fogf = [](GLenum name, GLfloat value) { Call("glFogf(" + Join(N(name), Num(value)) + ")"); };
    // The integer is printed as a constant because the fog mode is set this way: GL_LINEAR appears
    // by name and not as 9729.
    t.fogi = [](GLenum name, GLint value) { Call("glFogi(" + Join(N(name), N(static_cast<GLenum>(value))) + ")"); };
    t.fogfv = [](GLenum name, const GLfloat* v) { Call("glFogfv(" + Join(N(name), Vec(v, 4)) + ")"); };
    t.lightModelfv = [](GLenum name, const GLfloat* v) { Call("glLightModelfv(" + Join(N(name), Vec(v, 4)) + ")"); };
    t.lightModeli = [](GLenum name, GLint value) {
        // Flags and constants share this parameter. 0 and 1 are kept as digits, as for
        // GL_LIGHT_MODEL_TWO_SIDE, and larger values are looked up, as GL_SEPARATE_SPECULAR_COLOR
        // for the colour control.
        const std::string text = value > 1 ? N(static_cast<GLenum>(value)) : I(value);
        Call("glLightModeli(" + Join(N(name), text) + ")");
    };
    t.lightfv = [](GLenum light, GLenum name, const GLfloat* v) {
        Call("glLightfv(" + Join(N(light), N(name), Vec(v, LightValues(name))) + ")");
    };
    t.lighti = [](GLenum light, GLenum name, GLint value) { Call("glLighti(" + Join(N(light), N(name), I(value)) + ")"); };
    t.lightf = [](GLenum light, GLenum name, GLfloat value) { Call("glLightf(" + Join(N(light), N(name), Num(value)) + ")"); };
    t.cullFace = [](GLenum face) { Call("glCullFace(" + N(face) + ")"); };
    t.polygonMode = [](GLenum face, GLenum mode) { Call("glPolygonMode(" + Join(N(face), N(mode)) + ")"); };
    t.color4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { Call("glColor4f(" + Join(Num(r), Num(g), Num(b), Num(a)) + ")"); };
    // Vec brings the brackets, so the line reads "glColor4fv(1, 1, 1, 1)".
    t.color4fv = [](const GLfloat* v) { Call("glColor4fv" + Vec(v, 4)); };
    t.colorMaterial = [](GLenum face, GLenum mode) { Call("glColorMaterial(" + Join(N(face), N(mode)) + ")"); };
    t.materialfv = [](GLenum face, GLenum name, const GLfloat* v) { Call("glMaterialfv(" + Join(N(face), N(name), Vec(v, 4)) + ")"); };
    t.materialf = [](GLenum face, GLenum name, GLfloat value) { Call("glMaterialf(" + Join(N(face), N(name), Num(value)) + ")"); };
    // Goes through Factor() so that the common pair reads "glBlendFunc(GL_ONE, GL_ZERO)" and not
    // as hexadecimal numbers; the stencil operations below do the same for GL_ZERO.
    t.blendFunc = [](GLenum s, GLenum d) { Call("glBlendFunc(" + Join(Factor(s), Factor(d)) + ")"); };
    t.colorMask = [](GLboolean r, GLboolean g, GLboolean b, GLboolean a) { Call("glColorMask(" + Join(I(r), I(g), I(b), I(a)) + ")"); };
    t.alphaFunc = [](GLenum function, GLclampf reference) { Call("glAlphaFunc(" + Join(N(function), Num(reference)) + ")"); };
    t.depthFunc = [](GLenum function) { Call("glDepthFunc(" + N(function) + ")"); };
    t.depthMask = [](GLboolean write) { Call("glDepthMask(" + I(write) + ")"); };
    t.stencilFunc = [](GLenum function, GLint reference, GLuint mask) {
        Call("glStencilFunc(" + Join(N(function), I(reference), I(mask)) + ")");
    };
    t.stencilMask = [](GLuint mask) { Call("glStencilMask(" + I(mask) + ")"); };
    t.stencilOp = [](GLenum fail, GLenum depthFail, GLenum pass) {
        Call("glStencilOp(" + Join(Factor(fail), Factor(depthFail), Factor(pass)) + ")");
    };
    t.scissor = [](GLint x, GLint y, GLsizei w, GLsizei h) { Call("glScissor(" + Join(I(x), I(y), I(w), I(h)) + ")"); };

    // Takes its number from the counter that framebuffers and renderbuffers use too. One name is
    // written, and the deletion below likewise records only the first name of its array.
    t.genTextures = [](GLsizei, GLuint* names) {
        *names = settings.nextTextureName++;
        Call("glGenTextures -> " + I(*names));
    };
    t.deleteTextures = [](GLsizei, const GLuint* names) { Call("glDeleteTextures(" + I(*names) + ")"); };
    t.bindTexture = [](GLenum target, GLuint name) { Call("glBindTexture(" + Join(N(target), I(name)) + ")"); };
    t.texParameteri = [](GLenum target, GLenum name, GLint value) {
        // The same split as for the light model: a switch such as GL_GENERATE_MIPMAP_SGIS stays
        // "1", while filters and wrap modes appear by name.
        const std::string text = value > 1 ? N(static_cast<GLenum>(value)) : I(value);
        Call("glTexParameteri(" + Join(N(target), N(name), text) + ")");
    };
    t.texParameterf = [](GLenum target, GLenum name, GLfloat value) {
        Call("glTexParameterf(" + Join(N(target), N(name), Num(value)) + ")");
    };
    t.prioritizeTextures = [](GLsizei, const GLuint* names, const GLclampf* priorities) {
        Call("glPrioritizeTextures(" + Join(I(*names), Num(*priorities)) + ")");
    };
    t.texImage1D = [](GLenum target, GLint level, GLint internal, GLsizei w, GLint border, GLenum format, GLenum type, const void* pixels) {
        // Records whether pixel data came along, not where it lies: "null" marks a call that only
        // reserves the texture's storage.
        Call("glTexImage1D(" + Join(N(target), I(level), N(static_cast<GLenum>(internal)), I(w), I(border), N(format), N(type),
                 pixels != nullptr ? "pixels" : "null") + ")");
    };
    t.texImage2D = [](GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format, GLenum type,
                       const void* pixels) {
        Call("glTexImage2D(" + Join(N(target), I(level), N(static_cast<GLenum>(internal)), I(w), I(h), I(border), N(format), N(type),
                 pixels != nullptr ? "pixels" : "null") + ")");
    };
    t.texEnvi = [](GLenum target, GLenum name, GLint value) {
        Call("glTexEnvi(" + Join(N(target), N(name), N(static_cast<GLenum>(value))) + ")");
    };
    t.texEnvf = [](GLenum target, GLenum name, GLfloat value) {
        // The float carries a constant here, so it is cast back before the lookup: 8448.0 is
        // recorded as GL_MODULATE. A value that is a plain number would lose its fraction.
        Call("glTexEnvf(" + Join(N(target), N(name), N(static_cast<GLenum>(value))) + ")");
    };
    t.texEnvfv = [](GLenum target, GLenum name, const GLfloat* v) { Call("glTexEnvfv(" + Join(N(target), N(name), Vec(v, 4)) + ")"); };
    t.texGeni = [](GLenum coordinate, GLenum name, GLint value) {
        Call("glTexGeni(" + Join(N(coordinate), N(name), N(static_cast<GLenum>(value))) + ")");
    };
    t.texGenfv = [](GLenum coordinate, GLenum name, const GLfloat* v) {
        Call("glTexGenfv(" + Join(N(coordinate), N(name), Vec(v, 4)) + ")");
    };
    t.readBuffer = [](GLenum mode) { Call("glReadBuffer(" + N(mode) + ")"); };
    t.copyTexSubImage1D = [](GLenum target, GLint level, GLint xo, GLint x, GLint y, GLsizei w) {
        Call("glCopyTexSubImage1D(" + Join(N(target), I(level), I(xo), I(x), I(y), I(w)) + ")");
    };
    t.copyTexSubImage2D = [](GLenum target, GLint level, GLint xo, GLint yo, GLint x, GLint y, GLsizei w, GLsizei h) {
        Call("glCopyTexSubImage2D(" + Join(N(target), I(level), I(xo), I(yo), I(x), I(y), I(w), I(h)) + ")");
    };
    // The destination is not written, so the caller's buffer keeps what it held before the call.
    t.readPixels = [](GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void*) {
        Call("glReadPixels(" + Join(I(x), I(y), I(w), I(h), N(format), N(type)) + ")");
    };
    t.pixelStorei = [](GLenum name, GLint value) { Call("glPixelStorei(" + Join(N(name), I(value)) + ")"); };
    t.lineWidth = [](GLfloat width) { Call("glLineWidth(" + Num(width) + ")"); };
    t.begin = [](GLenum mode) { Call("glBegin(" + Primitive(mode) + ")"); };
    t.end = []() { Call("glEnd()"); };
    t.vertex3fv = [](const GLfloat* v) { Call("glVertex3fv" + Vec(v, 3)); };
    t.genLists = [](GLsizei range) -> GLuint {
        // Reserves a block of consecutive names, as glGenLists does: with the counter at 1, a
        // range of 3 returns 1 and the next call returns 4. The line shows both the range and the
        // first name.
        const GLuint first = settings.nextListName;
        settings.nextListName += static_cast<GLuint>(range);
        Call("glGenLists(" + I(range) + ") -> " + I(first));
        return first;
    };
    t.deleteLists = [](GLuint list, GLsizei range) { Call("glDeleteLists(" + Join(I(list), I(range)) + ")"); };
    t.newList = [](GLuint list, GLenum mode) { Call("glNewList(" + Join(I(list), N(mode)) + ")"); };
    t.endList = []() { Call("glEndList"); };
    t.callList = [](GLuint list) { Call("glCallList(" + I(list) + ")"); };
    t.normal3fv = [](const GLfloat* v) { Call("glNormal3fv" + Vec(v, 3)); };
    t.texCoord2fv = [](const GLfloat* v) { Call("glTexCoord2fv" + Vec(v, 2)); };
    // Size, type and stride are recorded but not the address, here and in the other array
    // functions and glDrawElements. A wrong pointer therefore does not show in the record.
    t.vertexPointer = [](GLint size, GLenum type, GLsizei stride, const void*) {
        Call("glVertexPointer(" + Join(I(size), N(type), I(stride)) + ")");
    };
    t.normalPointer = [](GLenum type, GLsizei stride, const void*) { Call("glNormalPointer(" + Join(N(type), I(stride)) + ")"); };
    t.texCoordPointer = [](GLint size, GLenum type, GLsizei stride, const void*) {
        Call("glTexCoordPointer(" + Join(I(size), N(type), I(stride)) + ")");
    };
    t.enableClientState = [](GLenum array) { Call("glEnableClientState(" + N(array) + ")"); };
    t.disableClientState = [](GLenum array) { Call("glDisableClientState(" + N(array) + ")"); };
    t.drawElements = [](GLenum mode, GLsizei count, GLenum type, const void*) {
        Call("glDrawElements(" + Join(Primitive(mode), I(count), N(type)) + ")");
    };
    // GLU's own function, which turns an error code into text; calls to it are not recorded.
    t.errorString = &gluErrorString;
    t.build1DMipmaps = [](GLenum target, GLint internal, GLsizei w, GLenum format, GLenum type, const void*) -> GLint {
        Call("gluBuild1DMipmaps(" + Join(N(target), N(static_cast<GLenum>(internal)), I(w), N(format), N(type)) + ")");
        // 0 is GLU's value for success. No levels are built, and no glTexImage1D lines follow from
        // this call.
        return 0;
    };
    t.build2DMipmaps = [](GLenum target, GLint internal, GLsizei w, GLsizei h, GLenum format, GLenum type, const void*) -> GLint {
        Call("gluBuild2DMipmaps(" + Join(N(target), N(static_cast<GLenum>(internal)), I(w), I(h), N(format), N(type)) + ")");
        return 0;
    };
    return t;
}
