#include "render/OGLRenderer.h"

#include "core/OLog.h"
#include "core/OMath.h"
#include "core/OWindow.h"
#include "render/FrameBufferContext.h"
#include "render/OGLExtensionTable.h"
#include "render/OGLExtensions.h"
#include "render/ORenderStates.h"
#include "render/OVideoBuffer.h"
#include "render/PBufferContext.h"

#include <GL/glext.h>

#include <cstring>

std::set<unsigned int> g_TextureNames;

namespace {
constexpr const char* SHORT_SEPARATOR = "----------------------------------";
constexpr const char* CLOSING_RULE = "================================================================================";
constexpr int LOG_LINE_LIMIT = 80;

bool HasExtension(int row)
{
    return g_GLExtensionTable.IsPresent(row);
}

void LogEmptyLine()
{
    g_Log.Print("%s", "\n");
}

GLenum FaceOf(int flags)
{
    const bool front = (flags & OMaterial::FLAG_FRONT) != 0;
    const bool back = (flags & OMaterial::FLAG_BACK) != 0;
    if (front && back) {
        return GL_FRONT_AND_BACK;
    }
    if (front) {
        return GL_FRONT;
    }
    if (back) {
        return GL_BACK;
    }
    return GL_NONE;
}

bool IsCullingFace(GLenum face)
{
    return face == GL_FRONT || face == GL_BACK;
}

GLboolean ByteSet(unsigned int mask, int shift)
{
    return ((mask >> shift) & 0xFFu) != 0 ? GL_TRUE : GL_FALSE;
}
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

GLenum OGLRenderer::GetGLCompareFunc(int code)
{
    static constexpr GLenum FUNCTIONS[] = {
        GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return code >= 0 && code < 8 ? FUNCTIONS[code] : GL_LESS;
}

GLenum OGLRenderer::GetGLStencilOp(int code)
{
    static constexpr GLenum OPERATIONS[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return code >= 0 && code < 6 ? OPERATIONS[code] : GL_KEEP;
}

GLenum OGLRenderer::GetGLBlendFactor(int operand, int code)
{
    static constexpr GLenum SOURCE[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
        GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA_SATURATE};
    static constexpr GLenum DESTINATION[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_COLOR,
        GL_ONE_MINUS_DST_ALPHA, GL_ONE};
    if (code < 0 || code > 6) {
        return operand == 0 ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    }
    return operand == 0 ? SOURCE[code] : DESTINATION[code];
}

GLenum OGLRenderer::GetGLFogMode(int mode)
{
    if (mode == 0) {
        return GL_LINEAR;
    }
    return mode == 2 ? GL_EXP2 : GL_EXP;
}

GLenum OGLRenderer::GetGLTextureTarget(int targetCode)
{
    switch (targetCode) {
    case 1:
        return GL_TEXTURE_1D;
    case 3:
        return GL_TEXTURE_CUBE_MAP;
    case 4:
        return GL_TEXTURE_3D;
    default:
        return GL_TEXTURE_2D;
    }
}

GLenum OGLRenderer::GetGLPixelFormat(int formatCode)
{
    if (formatCode == 9) {
        return GL_RGB;
    }
    return formatCode == 10 ? GL_RGBA : GL_LUMINANCE;
}

GLenum OGLRenderer::GetGLInternalFormat(int formatCode)
{
    switch (formatCode) {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_ALPHA;
    case 3:
        return GL_LUMINANCE_ALPHA;
    case 4:
        return GL_INTENSITY;
    case 9:
        return GL_RGB;
    default:
        return GL_RGBA;
    }
}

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
        if (!first) {
            ++p;
        }
        while (*p != '\0' && *p != ' ') {
            ++p;
        }
        first = false;
        const std::string segment(start, static_cast<size_t>(p - start));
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

bool OGLRenderer::IsOpen()
{
    ORenderStates* r = GetTargetStates(0);
    return r != nullptr && r->targetContext != nullptr && r->targetContext->glContext != nullptr;
}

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
        Close();
        return false;
    }
    OVideoBuffer format;
    if (!gl.readPixelFormat(format)) {
        return FailOpen(context);
    }
    g_FrameBufferFormat = format;
    context.format = format;
    context.Dump();
    g_Log.Print("%s", SHORT_SEPARATOR);
    context.glContext = surface;

    gl.loadExtensions(gl, surface);
    LogOpenGLInfo();
    g_Log.Close();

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

    g_Renderer = this;
    caching = 0;
    SetCurrentTarget(0);
    record->SetDefaults();
    caching = 1;
    g_Log.Close();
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
    if (!force && GetRenderTarget() == static_cast<int>(id) && g_Renderer == this) {
        return true;
    }
    g_Renderer = this;
    SetCurrentTarget(static_cast<int>(id));
    FrameBufferContext* context = r->targetContext;
    if (context == nullptr) {
        return false;
    }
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
    for (unsigned depth = r->GetDepth(); depth > 0; --depth) {
        PushState(false);
    }
    FrameBufferContext* context = r->targetContext;
    if (context == nullptr) {
        return;
    }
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
    for (unsigned id = 1; id < MAX_RENDER_TARGETS; ++id) {
        if (GetTargetStates(id) != nullptr) {
            (void)DeletePBuffer(id);
        }
    }
    ORenderStates* record = GetTargetStates(0);
    if (record != nullptr) {
        (void)SetRenderTarget(0, true);
        const bool hasContext = record->targetContext != nullptr && record->targetContext->glContext != nullptr;
        if (hasContext) {
            for (unsigned int name : g_TextureNames) {
                gl.deleteTextures(1, &name);
            }
        }
        g_TextureNames.clear();
        record->ReleaseTextures();
        delete ExchangeTargetStates(0, nullptr);
        if (hasContext && gl.hasCurrentContext() && !gl.releaseCurrent()) {
            g_Log.Error("Close(): wglMakeCurrent(0, 0) failed. Win32 error code %d", 0);
        }
        // The platform window owns the context and deletes it with itself.
        windowContext.reset();
    }
    SetCurrentTarget(0);
    return true;
}

void OGLRenderer::PushState(bool push)
{
    ORenderStates* r = States();
    if (r == nullptr) {
        return;
    }
    if (push) {
        gl.pushMatrix();
        r->PushAll();
    } else {
        gl.popMatrix();
        r->PopAll();
    }
}

void OGLRenderer::ApplyStates()
{
    if (ORenderStates* r = States()) {
        r->ApplyAll();
    }
}

void OGLRenderer::SetCamera(OCamera* camera)
{
    ORenderStates* r = States();
    if (camera == nullptr || r == nullptr) {
        return;
    }
    if (camera->IsEnabled()) {
        int x = 0, y = 0, width = 0, height = 0;
        camera->GetViewport(x, y, width, height);
        gl.viewport(x, y, width, height);
        const int flags = r->restoring != 0 ? 0 : camera->GetClearFlags();
        const OVector4 color = camera->GetClearColor();
        GLbitfield mask = 0;
        if ((flags & OCamera::CLEAR_COLOR) != 0) {
            mask |= GL_COLOR_BUFFER_BIT;
            gl.clearColor(color.x, color.y, color.z, color.w);
        }
        if ((flags & OCamera::CLEAR_DEPTH) != 0) {
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if ((flags & OCamera::CLEAR_STENCIL) != 0 && g_FrameBufferFormat.stencilBits != 0) {
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        if ((flags & OCamera::CLEAR_ACCUM) != 0 && g_FrameBufferFormat.GetAccumBits() != 0) {
            mask |= GL_ACCUM_BUFFER_BIT;
        }
        if (mask != 0) {
            // Depth writes off would keep the depth buffer from clearing.
            const ODepthTest& inForce = r->depthTest.Top();
            const bool writing = inForce.IsEnabled() && inForce.depthWrite != 0;
            std::unique_ptr<ODepthTest> saved;
            if ((flags & OCamera::CLEAR_DEPTH) != 0 && !writing) {
                saved = std::make_unique<ODepthTest>(r->depthTest.Current());
                ODepthTest clearing = *saved;
                clearing.depthWrite = 1;
                clearing.Enable();
            }
            gl.clear(mask);
            if (saved != nullptr && !(saved->IsEnabled() && saved->depthWrite != 0)) {
                saved->Apply();
            }
        }
        float planeWidth = 0.0f, planeHeight = 0.0f, nearDistance = 0.0f, farDistance = 0.0f;
        unsigned char perspective = 0;
        camera->GetProjection(planeWidth, planeHeight, nearDistance, farDistance, perspective);
        gl.matrixMode(GL_PROJECTION);
        gl.loadIdentity();
        const double w = planeWidth / 2.0;
        const double h = planeHeight / 2.0;
        if (perspective != 0) {
            gl.frustum(-w, w, -h, h, nearDistance, farDistance);
        } else {
            gl.ortho(-w, w, -h, h, nearDistance, farDistance);
        }
        gl.matrixMode(GL_MODELVIEW);
        if (r->restoring == 0) {
            gl.loadMatrixf(camera->frame.InverseOfFrame().m);
        }
    } else if (!(caching != 0 && !r->camera.Top().IsEnabled())) {
        gl.matrixMode(GL_PROJECTION);
        gl.loadIdentity();
        gl.matrixMode(GL_MODELVIEW);
        gl.loadIdentity();
    }
    r->camera.Set(*camera);
}

void OGLRenderer::SetFog(OFog* fog)
{
    ORenderStates* r = States();
    if (fog == nullptr || r == nullptr) {
        return;
    }
    if (fog->IsEnabled()) {
        gl.enable(GL_FOG);
        gl.fogf(GL_FOG_START, fog->start);
        gl.fogf(GL_FOG_END, fog->end);
        gl.fogi(GL_FOG_MODE, static_cast<GLint>(GetGLFogMode(fog->mode)));
        gl.fogfv(GL_FOG_COLOR, &fog->color.x);
        gl.fogf(GL_FOG_DENSITY, fog->density);
        gl.hint(GL_FOG_HINT, GL_DONT_CARE);
    } else if (!(caching != 0 && !r->fog.Top().IsEnabled())) {
        gl.disable(GL_FOG);
    }
    r->fog.Set(*fog);
}

void OGLRenderer::SetLight(OLight* light)
{
    ORenderStates* r = States();
    if (light == nullptr || r == nullptr) {
        return;
    }
    OStateStack<OLight>* stack = r->GetLightStack(light->index);
    if (stack == nullptr) {
        return;
    }
    if (light->IsEnabled()) {
        if (light->index == OLight::GLOBAL_AMBIENT) {
            gl.lightModelfv(GL_LIGHT_MODEL_AMBIENT, &light->ambient.x);
        } else {
            const GLenum id = GL_LIGHT0 + static_cast<GLenum>(light->index);
            gl.enable(id);
            gl.lightfv(id, GL_AMBIENT, &light->ambient.x);
            gl.lightfv(id, GL_DIFFUSE, &light->diffuse.x);
            gl.lightfv(id, GL_SPECULAR, &light->specular.x);
            const OVector3 z = light->GetAxis(2);
            if (light->positional != 0) {
                const OVector3 p = light->GetPosition();
                const GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
                gl.lightfv(id, GL_POSITION, position);
                if (light->spotCutoff <= 90) {
                    gl.lighti(id, GL_SPOT_CUTOFF, light->spotCutoff);
                    const GLfloat direction[3] = {z.x, z.y, z.z};
                    gl.lightfv(id, GL_SPOT_DIRECTION, direction);
                } else {
                    gl.lighti(id, GL_SPOT_CUTOFF, 180);
                }
                const unsigned exponent = static_cast<unsigned>(light->spotExponent);
                gl.lighti(id, GL_SPOT_EXPONENT, exponent < 129 ? static_cast<GLint>(exponent) : 128);
                gl.lightf(id, GL_CONSTANT_ATTENUATION, light->constantAttenuation);
                gl.lightf(id, GL_LINEAR_ATTENUATION, light->linearAttenuation);
                gl.lightf(id, GL_QUADRATIC_ATTENUATION, light->quadraticAttenuation);
            } else {
                const GLfloat direction[4] = {-z.x, -z.y, -z.z, 0.0f};
                gl.lightfv(id, GL_POSITION, direction);
                gl.lighti(id, GL_SPOT_CUTOFF, 180);
            }
        }
    } else if (!(caching != 0 && !stack->Top().IsEnabled())) {
        if (light->index == OLight::GLOBAL_AMBIENT) {
            static constexpr GLfloat BLACK[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            gl.lightModelfv(GL_LIGHT_MODEL_AMBIENT, BLACK);
        } else {
            gl.disable(GL_LIGHT0 + static_cast<GLenum>(light->index));
        }
    }
    stack->Set(*light);
}

void OGLRenderer::SetMaterial(OMaterial* material)
{
    ORenderStates* r = States();
    if (r == nullptr) {
        return;
    }
    const OMaterial& m0 = r->material.Top();
    if (material == nullptr) {
        if (m0.IsEnabled()) {
            gl.disable(GL_LIGHTING);
            gl.color4f(1.0f, 1.0f, 1.0f, 1.0f);
        }
        OMaterial off;
        off.CopyStateFrom(m0);
        off.enabled = 0;
        r->material.Set(off);
        return;
    }
    int newFlags = material->flags;
    if (!material->IsEnabled()) {
        newFlags &= ~OMaterial::FLAG_LIT;
    }
    int oldFlags = caching != 0 ? m0.flags : 0;
    if (!m0.IsEnabled()) {
        oldFlags &= ~OMaterial::FLAG_LIT;
    }
    const GLenum f = FaceOf(newFlags);
    const GLenum g = FaceOf(oldFlags);
    const auto set = [&](int bit) { return (newFlags & bit) != 0 && (oldFlags & bit) == 0; };
    const auto cleared = [&](int bit) { return (newFlags & bit) == 0 && (oldFlags & bit) != 0; };

    if (f != g) {
        if (IsCullingFace(g) && !IsCullingFace(f)) {
            gl.disable(GL_CULL_FACE);
        }
        if (IsCullingFace(f) && !IsCullingFace(g)) {
            gl.enable(GL_CULL_FACE);
        }
        if (f == GL_FRONT) {
            gl.cullFace(GL_BACK);
        } else if (f == GL_BACK) {
            gl.cullFace(GL_FRONT);
        }
        if (f == GL_FRONT_AND_BACK) {
            gl.lightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        } else if (g == GL_FRONT_AND_BACK) {
            gl.lightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
        }
    }
    if (f != GL_NONE) {
        if (set(OMaterial::FLAG_WIREFRAME)) {
            gl.polygonMode(f, GL_LINE);
        } else if (cleared(OMaterial::FLAG_WIREFRAME)) {
            gl.polygonMode(f, GL_FILL);
        }
    }
    if (set(OMaterial::FLAG_LIT)) {
        gl.enable(GL_LIGHTING);
    } else if (cleared(OMaterial::FLAG_LIT)) {
        gl.disable(GL_LIGHTING);
    }
    if (g_GLVersion >= 12) {
        if (set(OMaterial::FLAG_SEPARATE_SPECULAR)) {
            gl.lightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        } else if (cleared(OMaterial::FLAG_SEPARATE_SPECULAR)) {
            gl.lightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
        }
    }
    if ((newFlags & OMaterial::FLAG_LIT) != 0) {
        const bool ambient = (newFlags & (OMaterial::FLAG_TRACK_AMBIENT | OMaterial::FLAG_TRACK_AMBIENT_DIFFUSE)) != 0;
        const bool diffuse = (newFlags & (OMaterial::FLAG_TRACK_DIFFUSE | OMaterial::FLAG_TRACK_AMBIENT_DIFFUSE)) != 0;
        const bool specular = (newFlags & OMaterial::FLAG_TRACK_SPECULAR) != 0;
        const bool emission = (newFlags & OMaterial::FLAG_TRACK_EMISSION) != 0;
        const bool tracking = (newFlags & OMaterial::FLAG_TRACK_MASK) != 0;
        const bool wasTracking = (oldFlags & OMaterial::FLAG_TRACK_MASK) != 0;
        if (tracking) {
            GLenum mode = GL_EMISSION;
            const OVector4* color = &material->emission;
            if (ambient && diffuse) {
                mode = GL_AMBIENT_AND_DIFFUSE;
                color = &material->ambient;
            } else if (ambient) {
                mode = GL_AMBIENT;
                color = &material->ambient;
            } else if (diffuse) {
                mode = GL_DIFFUSE;
                color = &material->diffuse;
            } else if (specular) {
                mode = GL_SPECULAR;
                color = &material->specular;
            }
            gl.color4fv(&color->x);
            if (f != GL_NONE) {
                gl.colorMaterial(f, mode);
            }
        }
        if (tracking && !wasTracking) {
            gl.enable(GL_COLOR_MATERIAL);
        } else if (!tracking && wasTracking) {
            gl.disable(GL_COLOR_MATERIAL);
        }
        if (f != GL_NONE) {
            if (!ambient) {
                gl.materialfv(f, GL_AMBIENT, &material->ambient.x);
            }
            if (!diffuse) {
                gl.materialfv(f, GL_DIFFUSE, &material->diffuse.x);
            }
            if (!specular) {
                gl.materialfv(f, GL_SPECULAR, &material->specular.x);
            }
            if (!emission) {
                gl.materialfv(f, GL_EMISSION, &material->emission.x);
            }
            gl.materialf(f, GL_SHININESS, material->shininess);
        }
    } else {
        gl.color4fv(&material->ambient.x);
    }
    r->material.Set(*material);
}

void OGLRenderer::SetBlend(OBlend* blend)
{
    ORenderStates* r = States();
    if (blend == nullptr || r == nullptr) {
        return;
    }
    const bool inForce = r->blend.Top().IsEnabled();
    if (blend->IsEnabled()) {
        if (!(caching != 0 && inForce)) {
            gl.enable(GL_BLEND);
        }
        gl.blendFunc(GetGLBlendFactor(blend->source.operand, blend->source.code),
            GetGLBlendFactor(blend->destination.operand, blend->destination.code));
    } else if (!(caching != 0 && !inForce)) {
        gl.disable(GL_BLEND);
    }
    r->blend.Set(*blend);
}

void OGLRenderer::SetColorTest(OColorTest* test)
{
    ORenderStates* r = States();
    if (test == nullptr || r == nullptr) {
        return;
    }
    if (test->IsEnabled()) {
        gl.colorMask(ByteSet(test->mask, 24), ByteSet(test->mask, 16), ByteSet(test->mask, 8),
            ByteSet(test->mask, 0));
    } else if (!(caching != 0 && !r->colorMask.Top().IsEnabled())) {
        gl.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    r->colorMask.Set(*test);
}

void OGLRenderer::SetAlphaTest(OAlphaTest* test)
{
    ORenderStates* r = States();
    if (test == nullptr || r == nullptr) {
        return;
    }
    if (test->IsEnabled()) {
        gl.enable(GL_ALPHA_TEST);
        gl.alphaFunc(GetGLCompareFunc(test->function), test->reference);
    } else if (!(caching != 0 && !r->alphaTest.Top().IsEnabled())) {
        gl.disable(GL_ALPHA_TEST);
    }
    r->alphaTest.Set(*test);
}

void OGLRenderer::SetDepthTest(ODepthTest* test)
{
    ORenderStates* r = States();
    if (test == nullptr || r == nullptr) {
        return;
    }
    const ODepthTest& inForce = r->depthTest.Top();
    if (!test->IsEnabled()) {
        if (!(caching != 0 && !inForce.IsEnabled())) {
            gl.disable(GL_DEPTH_TEST);
        }
    } else if (caching != 0 && inForce.IsEnabled()) {
        if (test->function != inForce.function) {
            gl.depthFunc(GetGLCompareFunc(test->function));
        }
        if (test->depthWrite != 0 && inForce.depthWrite == 0) {
            gl.depthMask(GL_TRUE);
        } else if (test->depthWrite == 0 && inForce.depthWrite != 0) {
            gl.depthMask(GL_FALSE);
        }
    } else {
        gl.enable(GL_DEPTH_TEST);
        gl.depthFunc(GetGLCompareFunc(test->function));
        gl.depthMask(test->depthWrite != 0 ? GL_TRUE : GL_FALSE);
    }
    r->depthTest.Set(*test);
}

void OGLRenderer::SetStencilTest(OStencilTest* test)
{
    ORenderStates* r = States();
    if (test == nullptr || r == nullptr) {
        return;
    }
    if (test->IsEnabled()) {
        gl.enable(GL_STENCIL_TEST);
        gl.stencilFunc(GetGLCompareFunc(test->function), test->reference, test->compareMask);
        gl.stencilMask(test->writeMask);
        gl.stencilOp(GetGLStencilOp(test->failOperation), GetGLStencilOp(test->depthFailOperation),
            GetGLStencilOp(test->passOperation));
    } else if (!(caching != 0 && !r->stencilTest.Top().IsEnabled())) {
        gl.disable(GL_STENCIL_TEST);
    }
    r->stencilTest.Set(*test);
}

void OGLRenderer::SetScissorTest(OScissorTest* test)
{
    ORenderStates* r = States();
    if (test == nullptr || r == nullptr) {
        return;
    }
    if (test->IsEnabled()) {
        gl.enable(GL_SCISSOR_TEST);
        gl.scissor(test->x, test->y, test->width, test->height);
    } else {
        gl.disable(GL_SCISSOR_TEST);
    }
    r->scissorTest.Set(*test);
}

namespace {
bool MatrixModeOf(int which, GLenum& mode)
{
    switch (which) {
    case ORenderer::MATRIX_MODELVIEW:
        mode = GL_MODELVIEW;
        return true;
    case ORenderer::MATRIX_PROJECTION:
        mode = GL_PROJECTION;
        return true;
    case ORenderer::MATRIX_TEXTURE:
        mode = GL_TEXTURE;
        return true;
    default:
        return false;
    }
}
}

void OGLRenderer::LoadMatrix(const float m[16], int which)
{
    if (m == nullptr || States() == nullptr) {
        return;
    }
    GLenum mode = GL_MODELVIEW;
    if (MatrixModeOf(which, mode)) {
        gl.matrixMode(mode);
    }
    gl.loadMatrixf(m);
}

void OGLRenderer::MultMatrix(const float m[16], int which)
{
    if (m == nullptr || States() == nullptr) {
        return;
    }
    GLenum mode = GL_MODELVIEW;
    if (MatrixModeOf(which, mode)) {
        gl.matrixMode(mode);
    }
    gl.multMatrixf(m);
}

void OGLRenderer::GetMatrix(float m[16], int which)
{
    ORenderStates* r = States();
    if (m == nullptr || r == nullptr) {
        return;
    }
    switch (which) {
    case MATRIX_MODELVIEW:
        gl.getFloatv(GL_MODELVIEW_MATRIX, m);
        break;
    case MATRIX_CAMERA_FRAME:
        std::memcpy(m, r->camera.Top().frame.m, sizeof(float) * 16);
        break;
    case MATRIX_MODELVIEW_INVERSE: {
        OMatrix4 modelview;
        gl.getFloatv(GL_MODELVIEW_MATRIX, modelview.m);
        std::memcpy(m, modelview.InverseOfFrame().m, sizeof(float) * 16);
        break;
    }
    case MATRIX_VIEW:
        std::memcpy(m, r->camera.Top().frame.InverseOfFrame().m, sizeof(float) * 16);
        break;
    case MATRIX_PROJECTION:
        gl.getFloatv(GL_PROJECTION_MATRIX, m);
        break;
    case MATRIX_TEXTURE:
        gl.getFloatv(GL_TEXTURE_MATRIX, m);
        break;
    default:
        break;
    }
}

OCamera* OGLRenderer::GetCamera()
{
    ORenderStates* r = States();
    return r != nullptr ? &r->camera.Top() : nullptr;
}

OLight* OGLRenderer::GetLight(int slot)
{
    ORenderStates* r = States();
    const unsigned stack = static_cast<unsigned>(slot) % ORenderStates::LIGHT_STACKS;
    return r != nullptr ? &r->lights[stack].Top() : nullptr;
}

OTexture* OGLRenderer::GetTexture(int unit)
{
    ORenderStates* r = States();
    const unsigned stack = static_cast<unsigned>(unit) % ORenderStates::TEXTURE_STACKS;
    return r != nullptr ? &r->textures[stack].Top() : nullptr;
}

ODepthTest* OGLRenderer::GetDepthTest()
{
    ORenderStates* r = States();
    return r != nullptr ? &r->depthTest.Top() : nullptr;
}

OScissorTest* OGLRenderer::GetScissorTest()
{
    ORenderStates* r = States();
    return r != nullptr ? &r->scissorTest.Top() : nullptr;
}

void OGLRenderer::SetTextureUnit(int unit)
{
    ORenderStates* r = States();
    if (r == nullptr) {
        return;
    }
    r->textureUnit = unit >= 0 ? unit % ORenderStates::TEXTURE_STACKS : 0;
    ActivateTextureUnit(r->textureUnit);
}

void OGLRenderer::ActivateTextureUnit(int unit)
{
    if (gl.activeTextureARB != nullptr && unit < maxTextureUnits) {
        gl.activeTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    }
}

void OGLRenderer::DisableTexturing(const OTexObject* image)
{
    if (image != nullptr) {
        gl.disable(GetGLTextureTarget(image->target));
        return;
    }
    gl.disable(GL_TEXTURE_1D);
    gl.disable(GL_TEXTURE_2D);
    if (g_GLVersion >= 12) {
        gl.disable(GL_TEXTURE_3D);
    }
    if (g_GLVersion >= 13) {
        gl.disable(GL_TEXTURE_CUBE_MAP);
    }
}

namespace {
GLint FilterOf(unsigned short mode, GLint& magnify)
{
    magnify = GL_LINEAR;
    switch (mode) {
    case 0:
        magnify = GL_NEAREST;
        return GL_NEAREST;
    case 1:
        return GL_LINEAR;
    case 2:
        return GL_NEAREST_MIPMAP_NEAREST;
    case 3:
        return GL_LINEAR_MIPMAP_NEAREST;
    case 4:
        return GL_NEAREST_MIPMAP_LINEAR;
    default:
        return GL_LINEAR_MIPMAP_LINEAR;
    }
}
}

void OGLRenderer::UploadImage(GLenum target, OTexture& texture, OTexObject& image)
{
    const GLint clamp = g_GLVersion >= 12 ? GL_CLAMP_TO_EDGE : GL_CLAMP;
    const auto wrap = [&](unsigned int flag) {
        return (texture.flagsLow & flag) != 0 ? clamp : static_cast<GLint>(GL_REPEAT);
    };
    gl.texParameteri(target, GL_TEXTURE_WRAP_S, wrap(OTexture::CLAMP_S));
    if (target != GL_TEXTURE_1D) {
        gl.texParameteri(target, GL_TEXTURE_WRAP_T, wrap(OTexture::CLAMP_T));
    }
    if (target == GL_TEXTURE_3D || target == GL_TEXTURE_CUBE_MAP) {
        gl.texParameteri(target, GL_TEXTURE_WRAP_R, wrap(OTexture::CLAMP_R));
    }
    GLint magnify = GL_LINEAR;
    const GLint minify = FilterOf(image.filterMode, magnify);
    gl.texParameteri(target, GL_TEXTURE_MIN_FILTER, minify);
    gl.texParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
    if (image.anisotropy > 0 && maxAnisotropy != 0) {
        const int anisotropy = image.anisotropy < maxAnisotropy ? image.anisotropy : maxAnisotropy;
        gl.texParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(anisotropy));
    }
    if (g_GLVersion >= 11 && image.priority > 0.001f) {
        gl.prioritizeTextures(1, &image.textureName, &image.priority);
    }
    const bool generateMipmaps = HasExtension(OGLExtensionTable::SGIS_GENERATE_MIPMAP);
    if (generateMipmaps) {
        gl.texParameteri(target, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    }
    const GLint internalFormat = static_cast<GLint>(GetGLInternalFormat(image.internalFormat));
    const GLenum dataFormat = GetGLPixelFormat(image.dataFormat);
    const unsigned char* pixels = image.pixels.get();
    // GLU reads the pixels it builds mipmaps from: storage without data is
    // made by OpenGL itself, level 0 only.
    const bool single = image.filterMode < 2 || generateMipmaps || pixels == nullptr;
    if (target == GL_TEXTURE_1D) {
        if (single) {
            gl.texImage1D(target, 0, internalFormat, image.width, 0, dataFormat, GL_UNSIGNED_BYTE, pixels);
        } else {
            (void)gl.build1DMipmaps(target, internalFormat, image.width, dataFormat, GL_UNSIGNED_BYTE, pixels);
        }
    } else if (target == GL_TEXTURE_2D) {
        if (single) {
            gl.texImage2D(target, 0, internalFormat, image.width, image.height, 0, dataFormat, GL_UNSIGNED_BYTE,
                pixels);
        } else {
            (void)gl.build2DMipmaps(target, internalFormat, image.width, image.height, dataFormat,
                GL_UNSIGNED_BYTE, pixels);
        }
    }
    if (pixels != nullptr && g_GLVersion >= 11 && (image.flags & OTexObject::FLAG_FREE_AFTER_UPLOAD) != 0) {
        image.pixels.reset();
    }
    image.flags &= ~(OTexObject::FLAG_FREE_AFTER_UPLOAD | OTexObject::FLAG_UPLOAD_PENDING);
}

void OGLRenderer::ApplyTextureEnvironment(const OTexture& texture)
{
    const unsigned int high = texture.flagsHigh;
    const bool combine = HasExtension(OGLExtensionTable::ARB_TEXTURE_ENV_COMBINE);
    GLenum combineMode = 0;
    if ((high & OTexture::ENV_REPLACE) != 0) {
        gl.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    } else if ((high & OTexture::ENV_DECAL) != 0) {
        gl.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    } else if ((high & OTexture::ENV_BLEND) != 0) {
        gl.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
        if (texture.envColor) {
            gl.texEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, &texture.envColor->x);
        }
    } else if ((high & OTexture::ENV_ADD) != 0
        && (combine || HasExtension(OGLExtensionTable::ARB_TEXTURE_ENV_ADD))) {
        combineMode = GL_ADD;
    } else if ((high & OTexture::ENV_SUBTRACT) != 0 && combine) {
        combineMode = GL_SUBTRACT_ARB;
    } else if ((high & OTexture::ENV_DOT3) != 0 && HasExtension(OGLExtensionTable::ARB_TEXTURE_ENV_DOT3)) {
        combineMode = GL_DOT3_RGB_ARB;
    } else {
        gl.texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }
    if (combineMode != 0) {
        const auto env = [this](GLenum name, GLenum value) {
            gl.texEnvf(GL_TEXTURE_ENV, name, static_cast<GLfloat>(value));
        };
        env(GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
        env(GL_COMBINE_RGB_ARB, combineMode);
        env(GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
        env(GL_SOURCE1_RGB_ARB, GL_TEXTURE);
        env(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
        env(GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    }
}

void OGLRenderer::ApplyTextureGeneration(const OTexture& texture)
{
    static constexpr GLenum COORDINATES[4] = {GL_S, GL_T, GL_R, GL_Q};
    static constexpr GLenum GENERATION[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    static constexpr GLfloat UNIT_PLANES[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const unsigned int low = texture.flagsLow;
    const unsigned int objectBits = (low >> 16) & 0xFu;
    const unsigned int eyeBits = (low >> 20) & 0xFu;
    const unsigned int sphereBits = (low >> 24) & 0xFu;
    const auto planes = [&](int i) {
        return texture.genPlanes ? &texture.genPlanes->m[4 * i] : &UNIT_PLANES[4 * i];
    };
    if (objectBits != 0 || eyeBits != 0) {
        const bool eye = objectBits == 0;
        const unsigned int bits = eye ? eyeBits : objectBits;
        bool pushed = false;
        ORenderStates* r = States();
        if (eye && texture.eyeMatrix) {
            gl.matrixMode(GL_MODELVIEW);
            gl.pushMatrix();
            gl.loadMatrixf(texture.eyeMatrix->m);
            pushed = true;
        } else if (eye && r != nullptr && r->restoring != 0) {
            gl.matrixMode(GL_MODELVIEW);
            gl.pushMatrix();
            gl.loadMatrixf(r->camera.Top().frame.InverseOfFrame().m);
            pushed = true;
        }
        for (int i = 0; i < 4; ++i) {
            if ((bits & (1u << i)) != 0) {
                gl.texGeni(COORDINATES[i], GL_TEXTURE_GEN_MODE, eye ? GL_EYE_LINEAR : GL_OBJECT_LINEAR);
                gl.texGenfv(COORDINATES[i], eye ? GL_EYE_PLANE : GL_OBJECT_PLANE, planes(i));
                gl.enable(GENERATION[i]);
            } else {
                gl.disable(GENERATION[i]);
            }
        }
        if (pushed) {
            gl.popMatrix();
        }
    } else if (sphereBits != 0) {
        for (int i = 0; i < 4; ++i) {
            if ((sphereBits & (1u << i)) != 0) {
                gl.texGeni(COORDINATES[i], GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
                gl.enable(GENERATION[i]);
            } else {
                gl.disable(GENERATION[i]);
            }
        }
    } else {
        for (GLenum generation : GENERATION) {
            gl.disable(generation);
        }
    }
}

void OGLRenderer::SetTexture(OTexture* texture)
{
    ORenderStates* r = States();
    if (r == nullptr) {
        return;
    }
    if (texture == nullptr) {
        for (int unit = 0; unit < ORenderStates::TEXTURE_STACKS; ++unit) {
            OTexture& t = r->textures[unit].Current();
            if (!t.IsEnabled()) {
                continue;
            }
            if (unit < maxTextureUnits) {
                ActivateTextureUnit(unit);
                DisableTexturing(t.GetImage());
            }
            t.enabled = 0;
        }
        return;
    }
    const unsigned unit = texture->unit;
    if (unit >= static_cast<unsigned>(ORenderStates::TEXTURE_STACKS)) {
        return;
    }
    OStateStack<OTexture>& stack = r->textures[unit];
    if (static_cast<int>(unit) >= maxTextureUnits) {
        stack.Set(*texture);
        return;
    }
    // The texture may be the entry in force itself: read it before anything changes.
    const OTexture& inForce = stack.Top();
    OTexObject* image = texture->GetImage();
    OTexObject* current = inForce.GetImage();
    const bool currentEnabled = inForce.IsEnabled();
    SetTextureUnit(static_cast<int>(unit));

    if (image == nullptr || !texture->IsEnabled()) {
        if (!(caching != 0 && !currentEnabled)) {
            DisableTexturing(current);
        }
        stack.Set(*texture);
        return;
    }
    const bool upload
        = image->width != 0 && image->height != 0 && (image->flags & OTexObject::FLAG_UPLOAD_PENDING) != 0;
    if (upload && image->textureName == 0 && g_GLVersion >= 11) {
        gl.genTextures(1, &image->textureName);
        g_TextureNames.insert(image->textureName);
    }
    bool changed = false;
    if (current != nullptr && current->target != image->target) {
        gl.disable(GetGLTextureTarget(current->target));
        changed = true;
    }
    if (caching == 0 || !currentEnabled || current == nullptr) {
        changed = true;
    }
    const GLenum target = GetGLTextureTarget(image->target);
    if (changed) {
        gl.enable(target);
    }
    if (g_GLVersion >= 11 && (changed || (current != nullptr && current->textureName != image->textureName))) {
        gl.bindTexture(target, image->textureName);
    }
    gl.matrixMode(GL_TEXTURE);
    if (texture->textureMatrix) {
        gl.loadMatrixf(texture->textureMatrix->m);
    } else {
        gl.loadIdentity();
    }
    gl.matrixMode(GL_MODELVIEW);
    if (upload || g_GLVersion < 11) {
        UploadImage(target, *texture, *image);
    }
    ApplyTextureEnvironment(*texture);
    ApplyTextureGeneration(*texture);
    stack.Set(*texture);
}

void OGLRenderer::DeleteTexture(OTexObject* image)
{
    if (image == nullptr || image->textureName == 0 || g_TextureNames.empty()) {
        return;
    }
    const unsigned int name = image->textureName;
    if (States() != nullptr) {
        for (int unit = 0; unit < ORenderStates::TEXTURE_STACKS; ++unit) {
            OTexture* t = GetTexture(unit);
            if (t != nullptr && t->GetImage() != nullptr && t->GetImage()->textureName == name) {
                t->Disable();
            }
        }
    }
    gl.deleteTextures(1, &name);
    g_TextureNames.erase(name);
    image->textureName = 0;
}

void OGLRenderer::CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels)
{
    ORenderStates* r = States();
    if (texture == nullptr || r == nullptr) {
        return;
    }
    const OScissorTest region = r->scissorTest.Current();
    const bool keep = !(mode == 2 && !readPixels);
    if (texture->GetImage() == nullptr) {
        texture->image.Reset(new OTexObject);
    }
    const int width = NextPowerOfTwo(region.width);
    const int height = NextPowerOfTwo(region.height);
    if (width == 0 || height == 0) {
        return;
    }
    OTexObject* image = texture->GetImage();
    if ((image->pixels == nullptr && keep) || image->width != width || image->height != height) {
        texture->Create(2, width, height, 10, keep);
        image = texture->GetImage();
    }
    if (!keep && !HasExtension(OGLExtensionTable::SGIS_GENERATE_MIPMAP)) {
        // Only level 0 is copied.
        image->filterMode = 1;
    }
    if (!readPixels) {
        std::unique_ptr<unsigned char[]> pixels = std::move(image->pixels);
        image->flags = image->textureName != 0 ? 0 : OTexObject::FLAG_UPLOAD_PENDING;
        SetTexture(texture);
        image->pixels = std::move(pixels);
    }
    if (mode != 2) {
        return;
    }
    const FrameBufferContext* context = r->targetContext;
    const bool doubleBuffered = context != nullptr && context->format.doubleBuffered != 0;
    gl.readBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    if (!readPixels) {
        if (image->target == 1) {
            gl.copyTexSubImage1D(GL_TEXTURE_1D, 0, 0, region.x, region.y, region.width);
        } else if (image->target == 2) {
            gl.copyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, region.x, region.y, region.width, region.height);
        }
    } else if (image->pixels != nullptr) {
        gl.readPixels(region.x, region.y, region.width, region.height, GetGLPixelFormat(image->dataFormat),
            GL_UNSIGNED_BYTE, image->pixels.get());
        image->flags = OTexObject::FLAG_UPLOAD_PENDING;
    }
}


PWindow* OGLRenderer::WindowSurface() const
{
    return windowContext != nullptr ? static_cast<PWindow*>(windowContext->glContext) : nullptr;
}

bool OGLRenderer::HasFramebufferObjects() const
{
    return gl.genFramebuffers != nullptr && gl.deleteFramebuffers != nullptr && gl.bindFramebuffer != nullptr
        && gl.framebufferTexture2D != nullptr && gl.checkFramebufferStatus != nullptr
        && gl.genRenderbuffers != nullptr && gl.deleteRenderbuffers != nullptr && gl.bindRenderbuffer != nullptr
        && gl.renderbufferStorage != nullptr && gl.framebufferRenderbuffer != nullptr;
}

bool OGLRenderer::CreateTargetBuffers(PBufferContext& target)
{
    PWindow* surface = WindowSurface();
    if (target.textureKind != 2) {
        // Framebuffer objects here draw into two-dimensional textures only.
        return false;
    }
    target.glContext = gl.createSharedContext(surface);
    if (target.glContext == nullptr) {
        return false;
    }
    gl.genFramebuffers(1, &target.framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl.genTextures(1, &target.colorTexture);
    gl.bindTexture(GL_TEXTURE_2D, target.colorTexture);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.bindTexture(GL_TEXTURE_2D, 0);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colorTexture, 0);
    if (target.format.depthBits > 0) {
        gl.genRenderbuffers(1, &target.depthBuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer);
        gl.renderbufferStorage(GL_RENDERBUFFER, target.format.depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
            target.width, target.height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthBuffer);
    }
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return false;
    }
    // What the target really has: RGBA bytes, the depth asked for, one buffer.
    target.format.redBits = target.format.greenBits = target.format.blueBits = target.format.alphaBits = 8;
    target.format.depthBits = target.format.depthBits > 16 ? 24 : (target.format.depthBits > 0 ? 16 : 0);
    target.format.stencilBits = 0;
    target.format.samples = 0;
    target.format.acceleration = g_FrameBufferFormat.acceleration;
    return true;
}

void OGLRenderer::DeleteTargetBuffers(PBufferContext& target)
{
    if (target.glContext != nullptr && gl.makeSharedContextCurrent(WindowSurface(), target.glContext)) {
        if (target.depthBuffer != 0) {
            gl.deleteRenderbuffers(1, &target.depthBuffer);
        }
        if (target.colorTexture != 0) {
            gl.deleteTextures(1, &target.colorTexture);
        }
        if (target.framebuffer != 0) {
            gl.deleteFramebuffers(1, &target.framebuffer);
        }
    }
    if (gl.hasCurrentContext() && !gl.releaseCurrent()) {
        g_Log.Error("PBufferDelete(): wglMakeCurrent(0, 0) failed. Win32 error code %d", 0);
    }
    gl.deleteSharedContext(target.glContext);
    target.glContext = nullptr;
    target.framebuffer = 0;
    target.colorTexture = 0;
    target.depthBuffer = 0;
    target.window = nullptr;
}

int OGLRenderer::CreatePBuffer(const OVideoBuffer* requestedFormat, OTexture* texture, bool)
{
    OTexObject* image = texture != nullptr ? texture->GetImage() : nullptr;
    if (image == nullptr || image->width == 0 || image->height == 0) {
        g_Log.Error("Cannot create PBuffer with zero size");
        return 0;
    }
    if (!HasFramebufferObjects()) {
        g_Log.Error("WGL_ARB_pbuffer extension not found. There is no support for PBuffer!");
        g_Log.Print("%s", SHORT_SEPARATOR);
        return 0;
    }
    const unsigned previous = static_cast<unsigned>(GetRenderTarget());
    ORenderStates* window = GetTargetStates(0);
    if (window == nullptr || window->targetContext == nullptr || WindowSurface() == nullptr) {
        g_Log.Error("PBuffer could not be created since main buffer context not initialized yet.");
        g_Log.Print("%s", SHORT_SEPARATOR);
        return 0;
    }
    const unsigned id = FindFreeTarget();
    if (id == 0) {
        g_Log.Error("PBuffer could not be created: max pixel buffers limit was reached.");
        g_Log.Print("%s", SHORT_SEPARATOR);
        return 0;
    }
    ORenderStates* record = new ORenderStates;
    delete ExchangeTargetStates(id, record);
    auto context = std::make_unique<PBufferContext>();
    PBufferContext& target = *context;
    record->targetContext = context.get();
    targetContexts[id] = std::move(context);
    if (requestedFormat != nullptr) {
        target.format = *requestedFormat;
    }
    target.format.doubleBuffered = 0;
    target.format.drawToPBuffer = 1;
    target.format.bindToTexture = 1;
    target.mipmaps = image->filterMode >= 2 ? 1 : 0;
    target.textureKind = image->target >= 1 && image->target <= 3 ? image->target : 0;
    target.width = image->width;
    target.height = image->height;

    g_Log.Print("%s", SHORT_SEPARATOR);
    g_Log.Print("PBuffer requested format:");
    target.Dump();
    // Framebuffer objects take no pixel-format number: the request's sizes make the buffers.
    const int number = target.format.formatNumber;
    if (number != 0) {
        g_Log.Print("Creating pbuffer with user supplied pixel format number %d...", number);
    }
    const bool created = CreateTargetBuffers(target);
    unsigned result = 0;
    if (created) {
        g_Log.Print("%s", SHORT_SEPARATOR);
        g_Log.Print("PBuffer was created. ID=%d, Format number=%d.", static_cast<int>(id), number);
        target.Dump();
        g_Log.Print("%s", SHORT_SEPARATOR);
        (void)SetRenderTarget(id, false);
        record->SetDefaults();
        result = id;
    } else {
        if (number != 0) {
            g_Log.Error("Failed to create PBuffer with user supplied pixel format number");
        }
        (void)DeletePBuffer(id);
        g_Log.Error("No valid pixel formats for PBuffer found!");
    }
    g_Log.Print("%s", SHORT_SEPARATOR);
    (void)SetRenderTarget(previous, false);
    return static_cast<int>(result);
}

bool OGLRenderer::DeletePBuffer(unsigned id)
{
    const int returnTo = GetRenderTarget() == static_cast<int>(id) ? 0 : GetRenderTarget();
    g_Log.Print("%s", SHORT_SEPARATOR);
    if (id >= MAX_RENDER_TARGETS) {
        g_Log.Error("Request to delete PBuffer with not valid ID=%d.", static_cast<int>(id));
        g_Log.Print("%s", SHORT_SEPARATOR);
        return false;
    }
    ORenderStates* r = GetTargetStates(id);
    if (r == nullptr || id == 0) {
        g_Log.Error("PBuffer with ID=%d could not be deleted since it does not exist!", static_cast<int>(id));
    } else {
        (void)SetRenderTarget(id, false);
        if (r->targetContext != nullptr) {
            (void)BindPBufferTexture(id, nullptr);
        }
        r->ReleaseTextures();
        delete ExchangeTargetStates(id, nullptr);
        std::unique_ptr<PBufferContext> context = std::move(targetContexts[id]);
        if (context != nullptr) {
            DeleteTargetBuffers(*context);
        }
        g_Log.Print("PBuffer with ID=%d deleted!", static_cast<int>(id));
    }
    g_Log.Print("%s", SHORT_SEPARATOR);
    (void)SetRenderTarget(static_cast<unsigned>(returnTo), false);
    return true;
}

bool OGLRenderer::BindPBufferTexture(unsigned id, OTexture* texture)
{
    if (texture != nullptr && texture->GetImage() == nullptr) {
        return false;
    }
    if (id == 0 || id >= MAX_RENDER_TARGETS || GetTargetStates(id) == nullptr || targetContexts[id] == nullptr) {
        return true;
    }
    PBufferContext& target = *targetContexts[id];
    if (target.bound != 0 && texture != nullptr) {
        const OTexObject* boundImage = target.boundTexture.GetImage();
        if (boundImage != nullptr && boundImage->textureName == texture->GetImage()->textureName) {
            return true;
        }
        (void)BindPBufferTexture(id, nullptr);
    }
    if (texture == nullptr) {
        if (target.bound == 0) {
            return true;
        }
        target.boundTexture.Apply();
        target.bound = 0;
        target.boundTexture.ReleaseImage();
        return true;
    }
    if (!HasFramebufferObjects() || target.format.bindToTexture == 0 || target.framebuffer == 0) {
        return true;
    }
    OTexObject& image = *texture->GetImage();
    if (image.textureName == 0) {
        std::unique_ptr<unsigned char[]> pixels = std::move(image.pixels);
        image.flags = OTexObject::FLAG_UPLOAD_PENDING;
        texture->Apply();
        image.pixels = std::move(pixels);
    } else {
        texture->Apply();
    }
    if (image.textureName == 0 || image.target != 2) {
        return false;
    }
    // The colour buffer becomes the texture's picture: copied in the target's
    // own context, which shares the texture.
    const unsigned previous = static_cast<unsigned>(GetRenderTarget());
    if (!SetRenderTarget(id, false)) {
        (void)SetRenderTarget(previous, false);
        return false;
    }
    ORenderStates& record = *GetTargetStates(id);
    const OTexObject* inForce = record.textures[record.textureUnit].Top().GetImage();
    gl.bindTexture(GL_TEXTURE_2D, image.textureName);
    gl.copyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, image.width < target.width ? image.width : target.width,
        image.height < target.height ? image.height : target.height);
    gl.bindTexture(GL_TEXTURE_2D, inForce != nullptr ? inForce->textureName : 0);
    gl.flush();
    (void)SetRenderTarget(previous, false);
    // Bound again where it is drawn, so that the copy shows there.
    gl.bindTexture(GL_TEXTURE_2D, image.textureName);
    target.bound = 1;
    target.boundTexture = *texture;
    return true;
}
