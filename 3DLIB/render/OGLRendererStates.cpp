/*
 * Turns state objects into fixed-function OpenGL calls and notes each one in the record that
 * States() returns, which holds a stack for every kind of state. A setter sends its GL calls first
 * and stores the object with Set last, so that the top of the stack describes what GL holds. Where
 * a setter skips calls, it relies on that match, and GL state changed without going through the
 * setters would break it. The matrix calls go straight to GL, apart from the camera's matrices,
 * which are read from the record. Without a record the setters do nothing and the getters return
 * null. The code tables answer unknown codes with a usable default.
 */
#include "render/OGLRenderer.h"

#include "render/OGLExtensions.h"
#include "render/ORenderStates.h"
#include "render/OVideoBuffer.h"

#include <cstring>

// The state setters, the matrices and the code tables.

namespace {
// Names the faces to be drawn, not the ones to be culled. With neither flag the result is GL_NONE,
// which SetMaterial must keep away from calls that take a face.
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

// Culling is needed only when exactly one side is drawn; both sides or neither leave it off.
bool IsCullingFace(GLenum face)
{
    return face == GL_FRONT || face == GL_BACK;
}

// Any non-zero byte counts as on. With mask 0xFF000100, shifts 24 and 8 give GL_TRUE, while 16 and
// 0 give GL_FALSE.
GLboolean ByteSet(unsigned int mask, int shift)
{
    return ((mask >> shift) & 0xFFu) != 0 ? GL_TRUE : GL_FALSE;
}
}

// The code is an index into the table, so the order of entries matters: 3 gives GL_LEQUAL. Codes
// outside 0 to 7 give GL_LESS, GL's own default for depth.
GLenum OGLRenderer::GetGLCompareFunc(int code)
{
    static constexpr GLenum FUNCTIONS[] = {
        GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return code >= 0 && code < 8 ? FUNCTIONS[code] : GL_LESS;
}

// Codes outside 0 to 5 give GL_KEEP, which leaves the stencil value alone.
GLenum OGLRenderer::GetGLStencilOp(int code)
{
    static constexpr GLenum OPERATIONS[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return code >= 0 && code < 6 ? OPERATIONS[code] : GL_KEEP;
}

// Operand 0 selects the source table and any other value the destination table. Code 3, for
// instance, is GL_SRC_ALPHA for the source and GL_DST_ALPHA for the destination.
GLenum OGLRenderer::GetGLBlendFactor(int operand, int code)
{
    static constexpr GLenum SOURCE[] = {GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
        GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA_SATURATE};
    static constexpr GLenum DESTINATION[] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_COLOR,
        GL_ONE_MINUS_DST_ALPHA, GL_ONE};
    if (code < 0 || code > 6) {
        // An unknown code falls back to ordinary transparency: source alpha against one minus
        // source alpha.
        return operand == 0 ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    }
    return operand == 0 ? SOURCE[code] : DESTINATION[code];
}

// 0 is linear, 2 is squared exponential, and every other value, not just 1, is plain exponential.
GLenum OGLRenderer::GetGLFogMode(int mode)
{
    if (mode == 0) {
        return GL_LINEAR;
    }
    return mode == 2 ? GL_EXP2 : GL_EXP;
}

// Code 2 has no case of its own: it reaches the default together with unknown codes.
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

// Only 9 and 10 stand for colour data; every other code is passed on as one luminance value per
// pixel.
GLenum OGLRenderer::GetGLPixelFormat(int formatCode)
{
    if (formatCode == 9) {
        return GL_RGB;
    }
    return formatCode == 10 ? GL_RGBA : GL_LUMINANCE;
}

// Code 10 has no case and gets GL_RGBA from the default, as unknown codes do.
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

// Pushes and pops must balance. The GL matrix is saved beside the record's stacks because they do
// not hold it, and the GL call acts on whichever matrix mode is selected at that moment.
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
        // While the record is restoring, selecting a camera again must not wipe what has been
        // drawn, so no buffer is cleared. The modelview matrix is left alone further down for the
        // same case.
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
        // The stencil and accumulation buffers are cleared only if the frame buffer format has
        // bits for them.
        if ((flags & OCamera::CLEAR_STENCIL) != 0 && g_FrameBufferFormat.stencilBits != 0) {
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        if ((flags & OCamera::CLEAR_ACCUM) != 0 && g_FrameBufferFormat.GetAccumBits() != 0) {
            mask |= GL_ACCUM_BUFFER_BIT;
        }
        if (mask != 0) {
            // Depth writes off would keep the depth buffer from clearing.
            const ODepthTest& inForce = r->depthTest.Top();
            // A disabled depth test counts as not writing, since SetDepthTest leaves the GL depth
            // mask untouched when it disables the test and the mask may still be off.
            const bool writing = inForce.IsEnabled() && inForce.depthWrite != 0;
            std::unique_ptr<ODepthTest> saved;
            if ((flags & OCamera::CLEAR_DEPTH) != 0 && !writing) {
                // Kept as a separate copy, so that the changes made to `clearing` do not touch it
                // and it can be applied again after the clear.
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
        // GL wants the edges around the view axis, so the size is halved: a plane 2 wide and 1.5
        // high gives -1 to 1 and -0.75 to 0.75. For a perspective camera these edges lie on the
        // near plane.
        const double w = planeWidth / 2.0;
        const double h = planeHeight / 2.0;
        if (perspective != 0) {
            gl.frustum(-w, w, -h, h, nearDistance, farDistance);
        } else {
            gl.ortho(-w, w, -h, h, nearDistance, farDistance);
        }
        gl.matrixMode(GL_MODELVIEW);
        if (r->restoring == 0) {
            // The frame places the camera in the world. Its inverse brings the world into the
            // camera's space, which is what the modelview matrix needs before objects are drawn.
            gl.loadMatrixf(camera->frame.InverseOfFrame().m);
        }
    } else if (!(caching != 0 && !r->camera.Top().IsEnabled())) {
        // Reached unless caching is on and the camera in force is already disabled. The other
        // setters use the same double negative: a disable is sent when caching is off, or when the
        // state in force is enabled.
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
        // Start and end matter to linear fog and density to the exponential modes. All are sent,
        // so the mode in use finds its values.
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
    // An index with no stack ends the call here, before it can be added to GL_LIGHT0 below.
    OStateStack<OLight>* stack = r->GetLightStack(light->index);
    if (stack == nullptr) {
        return;
    }
    if (light->IsEnabled()) {
        // The global ambient colour travels as a light with a special index. It belongs to the
        // light model and has no GL light to enable.
        if (light->index == OLight::GLOBAL_AMBIENT) {
            gl.lightModelfv(GL_LIGHT_MODEL_AMBIENT, &light->ambient.x);
        } else {
            const GLenum id = GL_LIGHT0 + static_cast<GLenum>(light->index);
            gl.enable(id);
            gl.lightfv(id, GL_AMBIENT, &light->ambient.x);
            gl.lightfv(id, GL_DIFFUSE, &light->diffuse.x);
            gl.lightfv(id, GL_SPECULAR, &light->specular.x);
            // GL transforms positions and directions by the modelview matrix at the time of the
            // call, so the camera's matrix has to be loaded before lights given in world space.
            const OVector3 z = light->GetAxis(2);
            if (light->positional != 0) {
                const OVector3 p = light->GetPosition();
                const GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
                gl.lightfv(id, GL_POSITION, position);
                // GL accepts a cutoff of 0 to 90 degrees, or exactly 180 for a light without a
                // cone. A setting of 120 is therefore sent as 180.
                if (light->spotCutoff <= 90) {
                    gl.lighti(id, GL_SPOT_CUTOFF, light->spotCutoff);
                    const GLfloat direction[3] = {z.x, z.y, z.z};
                    gl.lightfv(id, GL_SPOT_DIRECTION, direction);
                } else {
                    gl.lighti(id, GL_SPOT_CUTOFF, 180);
                }
                // GL's limit is 128. The unsigned cast lets one test catch both ends: 200 becomes
                // 128, and so does -1, which turns into a huge number.
                const unsigned exponent = static_cast<unsigned>(light->spotExponent);
                gl.lighti(id, GL_SPOT_EXPONENT, exponent < 129 ? static_cast<GLint>(exponent) : 128);
                gl.lightf(id, GL_CONSTANT_ATTENUATION, light->constantAttenuation);
                gl.lightf(id, GL_LINEAR_ATTENUATION, light->linearAttenuation);
                gl.lightf(id, GL_QUADRATIC_ATTENUATION, light->quadraticAttenuation);
            } else {
                // A fourth component of 0 makes this a direction, and GL expects it to point
                // towards the light. The light shines along its z axis, hence the minus signs.
                const GLfloat direction[4] = {-z.x, -z.y, -z.z, 0.0f};
                gl.lightfv(id, GL_POSITION, direction);
                // The same GL light may have been a spot before, and its old cone would otherwise
                // stay in force.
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
        // No material means unlit white. The record keeps the state of the last material but is
        // marked disabled, so the next call knows that lighting is off.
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
        // A disabled material is drawn unlit whatever its flags say, and it ends in the plain
        // colour branch at the bottom.
        newFlags &= ~OMaterial::FLAG_LIT;
    }
    int oldFlags = caching != 0 ? m0.flags : 0;
    if (!m0.IsEnabled()) {
        // Lighting is off in GL when the material in force is disabled, so its flag must not hide
        // the need to enable it again.
        oldFlags &= ~OMaterial::FLAG_LIT;
    }
    const GLenum f = FaceOf(newFlags);
    const GLenum g = FaceOf(oldFlags);
    // `set` and `cleared` report changes only; a bit that is equal in both sets of flags causes no
    // GL call.
    const auto set = [&](int bit) { return (newFlags & bit) != 0 && (oldFlags & bit) == 0; };
    const auto cleared = [&](int bit) { return (newFlags & bit) == 0 && (oldFlags & bit) != 0; };

    if (f != g) {
        // Going from front only to both sides, for example, turns culling off here and two-sided
        // lighting on below.
        if (IsCullingFace(g) && !IsCullingFace(f)) {
            gl.disable(GL_CULL_FACE);
        }
        if (IsCullingFace(f) && !IsCullingFace(g)) {
            gl.enable(GL_CULL_FACE);
        }
        if (f == GL_FRONT) {
            // GL is told which side to drop, so drawing the front means culling the back.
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
    // GL_NONE is not a face that glPolygonMode accepts.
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
    // The separate specular control came with OpenGL 1.2, and the version is held here as 12.
    if (g_GLVersion >= 12) {
        if (set(OMaterial::FLAG_SEPARATE_SPECULAR)) {
            gl.lightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        } else if (cleared(OMaterial::FLAG_SEPARATE_SPECULAR)) {
            gl.lightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
        }
    }
    if ((newFlags & OMaterial::FLAG_LIT) != 0) {
        // Ambient and diffuse can be asked for by one combined flag or by two single ones; both
        // ways lead to GL_AMBIENT_AND_DIFFUSE below.
        const bool ambient = (newFlags & (OMaterial::FLAG_TRACK_AMBIENT | OMaterial::FLAG_TRACK_AMBIENT_DIFFUSE)) != 0;
        const bool diffuse = (newFlags & (OMaterial::FLAG_TRACK_DIFFUSE | OMaterial::FLAG_TRACK_AMBIENT_DIFFUSE)) != 0;
        const bool specular = (newFlags & OMaterial::FLAG_TRACK_SPECULAR) != 0;
        const bool emission = (newFlags & OMaterial::FLAG_TRACK_EMISSION) != 0;
        const bool tracking = (newFlags & OMaterial::FLAG_TRACK_MASK) != 0;
        const bool wasTracking = (oldFlags & OMaterial::FLAG_TRACK_MASK) != 0;
        if (tracking) {
            GLenum mode = GL_EMISSION;
            const OVector4* color = &material->emission;
            // GL tracks with one mode at a time, so the first match wins. Ambient with diffuse
            // must come first, or the ambient test would take that case too.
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
            // The colour and the tracking mode are set before tracking is enabled, because
            // enabling it copies the current colour into the material at once.
            gl.color4fv(&color->x);
            if (f != GL_NONE) {
                gl.colorMaterial(f, mode);
            }
        }
        if (tracking && !wasTracking) {
            gl.enable(GL_COLOR_MATERIAL);
        } else if (!tracking && wasTracking) {
            // Must come before the material colours are sent, since GL ignores values for a
            // property that is still tracked.
            gl.disable(GL_COLOR_MATERIAL);
        }
        if (f != GL_NONE) {
            // Tracked properties are skipped, as they take their value from the current colour.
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
        // Without lighting GL draws with the current colour alone, and the ambient colour supplies
        // it.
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
        // Only the enable is skipped by caching; the factors are sent each time, since they may
        // differ between two enabled blends.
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
        // The mask holds one byte per channel, from red in the highest to alpha in the lowest.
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
        // With the test already on, only what differs from the top of the stack is sent.
        if (test->function != inForce.function) {
            gl.depthFunc(GetGLCompareFunc(test->function));
        }
        if (test->depthWrite != 0 && inForce.depthWrite == 0) {
            gl.depthMask(GL_TRUE);
        } else if (test->depthWrite == 0 && inForce.depthWrite != 0) {
            gl.depthMask(GL_FALSE);
        }
    } else {
        // Function and mask are both sent here, because after a disabled test the record does not
        // show which values GL still holds.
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
        // The write mask limits stencil clears as well as drawing, so it affects a later clear by
        // SetCamera.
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
        // Sent without looking at the stack, so caching has no influence on the scissor test.
        gl.disable(GL_SCISSOR_TEST);
    }
    r->scissorTest.Set(*test);
}

namespace {
// Returns false and leaves `mode` untouched for codes that have no GL matrix stack, such as the
// camera frame.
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
    // For a code without a stack the matrix goes to whichever mode is selected. A mode chosen here
    // stays selected after the call, which matters to later matrix calls and to PushState.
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
    // GL multiplies on the right, so the new matrix acts on vertices before the one already
    // loaded.
    gl.multMatrixf(m);
}

// Fills `m` with 16 floats in GL's column order. An unknown code leaves the array as it was.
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
        // Comes from the record and not from GL: this is the camera's place in the world, while
        // MATRIX_VIEW gives the inverse of it.
        std::memcpy(m, r->camera.Top().frame.m, sizeof(float) * 16);
        break;
    case MATRIX_MODELVIEW_INVERSE: {
        OMatrix4 modelview;
        gl.getFloatv(GL_MODELVIEW_MATRIX, modelview.m);
        // Uses the inverse for frames, so the result relies on the modelview matrix being one.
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

// Points at the top of the record's stack, not at a copy. Writing through it changes the record
// without telling GL.
OCamera* OGLRenderer::GetCamera()
{
    ORenderStates* r = States();
    return r != nullptr ? &r->camera.Top() : nullptr;
}

OLight* OGLRenderer::GetLight(int slot)
{
    ORenderStates* r = States();
    // The slot wraps round instead of being refused: one equal to LIGHT_STACKS gives stack 0. The
    // unsigned cast keeps negative slots within the array too.
    const unsigned stack = static_cast<unsigned>(slot) % ORenderStates::LIGHT_STACKS;
    return r != nullptr ? &r->lights[stack].Top() : nullptr;
}

OTexture* OGLRenderer::GetTexture(int unit)
{
    ORenderStates* r = States();
    // Units wrap in the same way, so the index stays below TEXTURE_STACKS.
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
