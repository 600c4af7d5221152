/*
 * Makes and removes render targets, and copies what was drawn into one over to a caller's texture.
 * A target lives under an id in two places: a state record in the table behind GetTargetStates,
 * and a PBufferContext owned by targetContexts, to which the record holds a plain pointer.
 * CreatePBuffer fills both places before it makes the GL objects, so that DeletePBuffer can clear
 * up after a failure as well as at the end of use. Id 0 is the window, which lets CreatePBuffer
 * return 0 for failure. Calls that switch targets finish by selecting the earlier one, or the
 * window if that one was deleted.
 */
#include "render/OGLRenderer.h"

#include "core/OLog.h"
#include "render/OVideoBuffer.h"
#include "render/ORenderStates.h"
#include "render/PBufferContext.h"

#include <GL/glext.h>

// Off-screen targets: framebuffer objects, each drawn with a context of its
// own that shares the window's textures.

PWindow* OGLRenderer::WindowSurface() const
{
    return windowContext != nullptr ? static_cast<PWindow*>(windowContext->glContext) : nullptr;
}

// All ten entry points must be present, because the code that makes and deletes targets calls them
// without testing each pointer again.
bool OGLRenderer::HasFramebufferObjects() const
{
    return gl.genFramebuffers != nullptr && gl.deleteFramebuffers != nullptr && gl.bindFramebuffer != nullptr
        && gl.framebufferTexture2D != nullptr && gl.checkFramebufferStatus != nullptr
        && gl.genRenderbuffers != nullptr && gl.deleteRenderbuffers != nullptr && gl.bindRenderbuffer != nullptr
        && gl.renderbufferStorage != nullptr && gl.framebufferRenderbuffer != nullptr;
}

// Can return false halfway, with the context and some GL names already stored in `target`. Nothing
// is undone here: CreatePBuffer answers with DeletePBuffer, and DeleteTargetBuffers skips names
// that are still 0.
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
    // GL's default minifying filter expects mipmaps. Only level 0 is allocated here, so the
    // texture would be incomplete without this setting.
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.bindTexture(GL_TEXTURE_2D, 0);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.colorTexture, 0);
    if (target.format.depthBits > 0) {
        gl.genRenderbuffers(1, &target.depthBuffer);
        gl.bindRenderbuffer(GL_RENDERBUFFER, target.depthBuffer);
        // The depth asked for picks one of two sizes: 24 or 32 bits give 24-bit storage, 8 or 16
        // give 16-bit, and 0 never gets here.
        gl.renderbufferStorage(GL_RENDERBUFFER, target.format.depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
            target.width, target.height);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depthBuffer);
    }
    if (gl.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        return false;
    }
    // What the target really has: RGBA bytes, the depth asked for, one buffer.
    target.format.redBits = target.format.greenBits = target.format.blueBits = target.format.alphaBits = 8;
    // Must match the storage chosen above, so a request for 32 is recorded as 24, 8 as 16, and 0
    // stays 0.
    target.format.depthBits = target.format.depthBits > 16 ? 24 : (target.format.depthBits > 0 ? 16 : 0);
    target.format.stencilBits = 0;
    target.format.samples = 0;
    target.format.acceleration = g_FrameBufferFormat.acceleration;
    return true;
}

void OGLRenderer::DeleteTargetBuffers(PBufferContext& target)
{
    // Framebuffer objects are not shared between contexts, so the target's own context has to be
    // current for its framebuffer name to mean the right object.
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
    // The context is released before it is deleted. No context is current afterwards, so the
    // caller has to select a target again, as DeletePBuffer does.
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

// The size comes from the texture's image, not from the requested format, which may be null.
// Returns the new id, or 0 on failure.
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
    // The record and the context go into their tables before any step that can fail on the GL
    // side, so the failure branch below can simply call DeletePBuffer with this id.
    delete ExchangeTargetStates(id, record);
    auto context = std::make_unique<PBufferContext>();
    PBufferContext& target = *context;
    record->targetContext = context.get();
    targetContexts[id] = std::move(context);
    if (requestedFormat != nullptr) {
        target.format = *requestedFormat;
    }
    // These three override whatever the request held. BindPBufferTexture copies nothing when
    // bindToTexture is 0.
    target.format.doubleBuffered = 0;
    target.format.drawToPBuffer = 1;
    target.format.bindToTexture = 1;
    target.mipmaps = image->filterMode >= 2 ? 1 : 0;
    // Kinds outside 1 to 3 become 0, and CreateTargetBuffers accepts 2 alone, so an image with
    // target 4 is stored as 0 and then refused.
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
        // Runs while the new target is selected, before the earlier one is put back below.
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

// Returns false for an id out of range only. Id 0 or an unused id is logged as an error, yet the
// result is true.
bool OGLRenderer::DeletePBuffer(unsigned id)
{
    // If the target being deleted is the selected one, the window (0) is selected at the end
    // instead.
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
        // Taking the context out empties its slot at once, while the object itself lives to the
        // end of this block for DeleteTargetBuffers to use. The binding was given up earlier
        // because BindPBufferTexture needs both the record and this slot.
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

// A null texture ends the binding. True does not prove that a copy was made: it is also returned
// for an unknown id or a target without a framebuffer.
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
        // The texture already bound is not copied again. To get a newer picture into it, end the
        // binding with null first.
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
        // The texture has no GL name yet. The pixels are held back while Apply runs, as the
        // target's colours will replace the picture, and are then returned to the image.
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
    // Remembered so that the target's context gets back the binding its record describes once the
    // copy is done.
    const OTexObject* inForce = record.textures[record.textureUnit].Top().GetImage();
    gl.bindTexture(GL_TEXTURE_2D, image.textureName);
    // Only the area both have is copied: a 512 by 512 target and a 256 by 128 image give 256 by
    // 128 texels from the lower left corner.
    gl.copyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, image.width < target.width ? image.width : target.width,
        image.height < target.height ? image.height : target.height);
    gl.bindTexture(GL_TEXTURE_2D, inForce != nullptr ? inForce->textureName : 0);
    // Another context will draw with this texture, and it can count on the copy only after the
    // commands of this one have been flushed.
    gl.flush();
    (void)SetRenderTarget(previous, false);
    // Bound again where it is drawn, so that the copy shows there.
    gl.bindTexture(GL_TEXTURE_2D, image.textureName);
    target.bound = 1;
    target.boundTexture = *texture;
    return true;
}
