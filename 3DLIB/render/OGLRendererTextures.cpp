/*
 * Selects texture units, binds and uploads texture images, and copies the frame buffer into them.
 * SetTexture is the hub: it compares the request with the top of that unit's state stack, enables
 * and binds what differs, loads the texture matrix, uploads pending pixels, sets the environment
 * and coordinate generation, and records the texture on the stack last. CopyFrameBufferToTexture
 * goes through it to bind its destination before a direct copy. Names generated here are kept in
 * g_TextureNames until DeleteTexture removes them.
 */
#include "render/OGLRenderer.h"

#include "core/OMath.h"
#include "render/FrameBufferContext.h"
#include "render/OGLExtensionTable.h"
#include "render/OGLExtensions.h"
#include "render/PBufferContext.h"
#include "render/ORenderStates.h"

#include <GL/glext.h>

// Texture units, texture objects and frame-buffer copies.

void OGLRenderer::SetTextureUnit(int unit)
{
    ORenderStates* r = States();
    if (r == nullptr) {
        return;
    }
    // Indices past the last stack wrap round and negative ones become 0. The unit is recorded even
    // when the hardware lacks it; ActivateTextureUnit then leaves OpenGL's selection alone.
    r->textureUnit = unit >= 0 ? unit % ORenderStates::TEXTURE_STACKS : 0;
    ActivateTextureUnit(r->textureUnit);
}

void OGLRenderer::ActivateTextureUnit(int unit)
{
    // The unit enums are consecutive, so unit 2 selects GL_TEXTURE0_ARB + 2.
    if (gl.activeTextureARB != nullptr && unit < maxTextureUnits) {
        gl.activeTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
    }
}

void OGLRenderer::DisableTexturing(const OTexObject* image)
{
    // The image names the one target to turn off. Without an image the target is unknown, so each
    // one the context supports is disabled.
    if (image != nullptr) {
        gl.disable(GetGLTextureTarget(image->target));
        return;
    }
    gl.disable(GL_TEXTURE_1D);
    gl.disable(GL_TEXTURE_2D);
    // 3D textures are core from OpenGL 1.2 and cube maps from 1.3; on an older context these enums
    // would raise GL_INVALID_ENUM.
    if (g_GLVersion >= 12) {
        gl.disable(GL_TEXTURE_3D);
    }
    if (g_GLVersion >= 13) {
        gl.disable(GL_TEXTURE_CUBE_MAP);
    }
}

namespace {
// Returns the minifying filter and hands the magnifying one back through the reference.
// Magnification has no mipmap variants, so it is linear for each mode but 0. Modes from 2 up
// sample mipmaps, and any above 5 count as trilinear.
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

// Works on whatever texture is bound to the target, so SetTexture binds before it calls this.
void OGLRenderer::UploadImage(GLenum target, OTexture& texture, OTexObject& image)
{
    // GL_CLAMP, the fallback before 1.2, lets linear filtering mix the border colour in at the
    // edges.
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
    // The request is capped at the supported maximum: 16 against a maximum of 8 sets 8.
    if (image.anisotropy > 0 && maxAnisotropy != 0) {
        const int anisotropy = image.anisotropy < maxAnisotropy ? image.anisotropy : maxAnisotropy;
        gl.texParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<GLfloat>(anisotropy));
    }
    // A priority of 0.001 or less counts as not set and leaves the one OpenGL holds.
    if (g_GLVersion >= 11 && image.priority > 0.001f) {
        gl.prioritizeTextures(1, &image.textureName, &image.priority);
    }
    const bool generateMipmaps = HasExtension(OGLExtensionTable::SGIS_GENERATE_MIPMAP);
    // Must come before the image call: the lower levels are generated when level 0 is specified. A
    // later copy into level 0 refreshes them too.
    if (generateMipmaps) {
        gl.texParameteri(target, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
    }
    const GLint internalFormat = static_cast<GLint>(GetGLInternalFormat(image.internalFormat));
    const GLenum dataFormat = GetGLPixelFormat(image.dataFormat);
    const unsigned char* pixels = image.pixels.get();
    // GLU reads the pixels it builds mipmaps from: storage without data is
    // made by OpenGL itself, level 0 only.
    const bool single = image.filterMode < 2 || generateMipmaps || pixels == nullptr;
    // Filter modes 0 and 1 sample level 0 alone, so one image is enough for them. Null pixels give
    // storage with undefined contents, which a frame-buffer copy can fill.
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
    // OpenGL 1.0 has no texture objects, so SetTexture sends the pixels again at each use and the
    // block has to stay.
    if (pixels != nullptr && g_GLVersion >= 11 && (image.flags & OTexObject::FLAG_FREE_AFTER_UPLOAD) != 0) {
        image.pixels.reset();
    }
    // Clearing the pending flag keeps the next SetTexture from uploading the same pixels again.
    image.flags &= ~(OTexObject::FLAG_FREE_AFTER_UPLOAD | OTexObject::FLAG_UPLOAD_PENDING);
}

// The first usable flag wins, in the order of the tests. A flag whose extension is missing is
// passed over for the ones after it, down to GL_MODULATE. Modes that need the combiner only set
// combineMode here; 0 means the mode has already been sent.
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
        // Without a colour of its own the texture blends with the one the unit already holds.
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
        // Argument 0 is the previous unit's result and argument 1 this unit's texel, so the order
        // matters for subtraction: 0.75 coming in and a texel of 0.25 give 0.5.
        env(GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
        env(GL_SOURCE1_RGB_ARB, GL_TEXTURE);
        env(GL_OPERAND0_RGB_ARB, GL_SRC_COLOR);
        env(GL_OPERAND1_RGB_ARB, GL_SRC_COLOR);
    }
}

// Chooses one kind of generation for the whole unit: object linear before eye linear, and either
// before sphere mapping. Coordinates outside the chosen mask are disabled explicitly, since
// generation left on by the unit's previous texture would otherwise persist.
void OGLRenderer::ApplyTextureGeneration(const OTexture& texture)
{
    static constexpr GLenum COORDINATES[4] = {GL_S, GL_T, GL_R, GL_Q};
    static constexpr GLenum GENERATION[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    static constexpr GLfloat UNIT_PLANES[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const unsigned int low = texture.flagsLow;
    // Each kind has four bits, S lowest and Q highest. A flagsLow of 0x00030000 gives objectBits
    // 3: S and T are generated, R and Q are not.
    const unsigned int objectBits = (low >> 16) & 0xFu;
    const unsigned int eyeBits = (low >> 20) & 0xFu;
    const unsigned int sphereBits = (low >> 24) & 0xFu;
    const auto planes = [&](int i) {
        // Each plane is four floats, so T reads elements 4 to 7. The unit planes pass x, y, z and
        // w straight through as S, T, R and Q.
        return texture.genPlanes ? &texture.genPlanes->m[4 * i] : &UNIT_PLANES[4 * i];
    };
    if (objectBits != 0 || eyeBits != 0) {
        const bool eye = objectBits == 0;
        const unsigned int bits = eye ? eyeBits : objectBits;
        bool pushed = false;
        ORenderStates* r = States();
        // OpenGL transforms an eye plane by the inverse of the modelview matrix in force when the
        // plane is specified. The matrix the planes refer to must therefore be loaded before the
        // glTexGenfv calls, and is needed only while they run.
        if (eye && texture.eyeMatrix) {
            gl.matrixMode(GL_MODELVIEW);
            gl.pushMatrix();
            gl.loadMatrixf(texture.eyeMatrix->m);
            pushed = true;
        } else if (eye && r != nullptr && r->restoring != 0) {
            // With no matrix from the texture, a restore uses the inverse of the top camera frame
            // instead of whatever modelview matrix happens to be loaded.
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
        // Pops only what was pushed here: an eye-linear texture with neither matrix uses the
        // caller's modelview as it stands.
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

// A null texture turns off the enabled ones on all units. Otherwise the texture's own unit number
// decides where it goes, and the texture is recorded there even when it is disabled or the
// hardware lacks the unit.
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
            // A unit beyond the hardware's count has a record but no OpenGL state, so clearing its
            // flag is enough.
            if (unit < maxTextureUnits) {
                ActivateTextureUnit(unit);
                DisableTexturing(t.GetImage());
            }
            t.enabled = 0;
        }
        return;
    }
    const unsigned unit = texture->unit;
    // Out-of-range units are ignored here, not wrapped as in SetTextureUnit.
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
        // The disable is skipped only when caching is on and the record says the unit is off
        // already.
        if (!(caching != 0 && !currentEnabled)) {
            DisableTexturing(current);
        }
        stack.Set(*texture);
        return;
    }
    const bool upload
        = image->width != 0 && image->height != 0 && (image->flags & OTexObject::FLAG_UPLOAD_PENDING) != 0;
    // Names are generated at the first upload. Recording them matters: DeleteTexture does nothing
    // while the set is empty.
    if (upload && image->textureName == 0 && g_GLVersion >= 11) {
        gl.genTextures(1, &image->textureName);
        g_TextureNames.insert(image->textureName);
    }
    bool changed = false;
    // With several targets enabled OpenGL samples the one of highest dimension, so a 2D target
    // left on would hide a new 1D texture.
    if (current != nullptr && current->target != image->target) {
        gl.disable(GetGLTextureTarget(current->target));
        changed = true;
    }
    // With caching off the record is not relied on: the target is enabled and bound afresh.
    if (caching == 0 || !currentEnabled || current == nullptr) {
        changed = true;
    }
    const GLenum target = GetGLTextureTarget(image->target);
    if (changed) {
        gl.enable(target);
    }
    // When the target is already enabled, only a different name needs a bind: going from name 5 to
    // 7 binds, from 5 to 5 does not.
    if (g_GLVersion >= 11 && (changed || (current != nullptr && current->textureName != image->textureName))) {
        gl.bindTexture(target, image->textureName);
    }
    // Loaded even when the texture has no matrix, as the previous texture's would otherwise stay
    // on the unit. Leaving GL_TEXTURE selected would send later matrix calls to the wrong stack.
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
    // Recorded last, because the comparisons above need the previous entry.
    stack.Set(*texture);
}

// Disables the texture on the units that use the name before deleting it. OpenGL may hand a freed
// name out again, and a record still holding it could make SetTexture skip a bind it needs.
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
    // Zero makes SetTexture generate a new name at the next pending upload.
    image->textureName = 0;
}

// Sizes the texture to the scissor region, and for mode 2 also copies the picture. With readPixels
// the picture goes through the image's pixel block; otherwise OpenGL copies it straight into the
// bound texture.
void OGLRenderer::CopyFrameBufferToTexture(int mode, OTexture* texture, bool readPixels)
{
    ORenderStates* r = States();
    if (texture == nullptr || r == nullptr) {
        return;
    }
    const OScissorTest region = r->scissorTest.Current();
    // False only for a direct copy, the one case that needs no pixel block in memory.
    const bool keep = !(mode == 2 && !readPixels);
    if (texture->GetImage() == nullptr) {
        texture->image.Reset(new OTexObject);
    }
    // A region of 640 by 480 gets an image of 1024 by 512; the picture fills only its first 640
    // columns and 480 rows.
    const int width = NextPowerOfTwo(region.width);
    const int height = NextPowerOfTwo(region.height);
    if (width == 0 || height == 0) {
        return;
    }
    OTexObject* image = texture->GetImage();
    // A block of the right size is reused, so repeated copies of one region do not allocate again.
    if ((image->pixels == nullptr && keep) || image->width != width || image->height != height) {
        texture->Create(2, width, height, 10, keep);
        image = texture->GetImage();
        if (image->width != width || image->height != height) {
            // Refused as too large (logged): the old block cannot hold the region.
            return;
        }
    }
    if (!keep && !HasExtension(OGLExtensionTable::SGIS_GENERATE_MIPMAP)) {
        // Only level 0 is copied.
        image->filterMode = 1;
    }
    if (!readPixels) {
        // With the pixels held aside, an upload started by SetTexture only makes storage and
        // cannot release the block. An image that already has a name is taken to have storage, so
        // only an unnamed one is marked pending.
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
    // An off-screen target is a framebuffer object: it has no front or back
    // buffer to name, only its colour attachment.
    const auto* offscreen = dynamic_cast<const PBufferContext*>(context);
    if (offscreen != nullptr && offscreen->framebuffer != 0) {
        gl.readBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        gl.readBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    }
    if (!readPixels) {
        if (image->target == 1) {
            // Writes into level 0 of the texture SetTexture has just bound. A sub-image copy needs
            // existing storage, and a 1D target takes a single row of the region.
            gl.copyTexSubImage1D(GL_TEXTURE_1D, 0, 0, region.x, region.y, region.width);
        } else if (image->target == 2) {
            gl.copyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, region.x, region.y, region.width, region.height);
        }
    } else if (image->pixels != nullptr) {
        // The block's rows are the image's width long; a narrower region
        // read packed would shear the picture it uploads.
        const bool narrower = region.width < image->width;
        // For a region 640 wide in an image 1024 wide, the second row must start at pixel 1024,
        // not 640. The row length is context state, so it goes back to 0 for other reads.
        if (narrower) {
            gl.pixelStorei(GL_PACK_ROW_LENGTH, image->width);
        }
        gl.readPixels(region.x, region.y, region.width, region.height, GetGLPixelFormat(image->dataFormat),
            GL_UNSIGNED_BYTE, image->pixels.get());
        if (narrower) {
            gl.pixelStorei(GL_PACK_ROW_LENGTH, 0);
        }
        // The picture is only in memory so far; the next SetTexture with this image uploads it.
        image->flags = OTexObject::FLAG_UPLOAD_PENDING;
    }
}
