/*
 * Drives a renderer against recorded GL calls and compares the order and arguments of those calls
 * with what each texture operation should send. The tests cover applying, replacing and deleting
 * textures, copying the frame buffer into them and managing off-screen targets. RecordingGL
 * gathers the calls; Take hands them over and empties the log, while Count and Matching look at
 * what has gathered since, so they must come before a Take that would drain their calls. The
 * renderer caches bindings and enables, so the expected calls depend on what was applied earlier
 * in the same test. Derived fixtures add extensions to choose other paths.
 */
#include "RecordedRenderer.h"

#include <GL/glext.h>

namespace {
// An RGB image of 4 × 4 with pixels, freed after its upload.
OTexture NewTexture(unsigned short filter, unsigned short unit = 0)
{
    OTexture texture(3, 1);
    texture.Create(2, 4, 4, 9, true);
    // The filter mode is set before the first apply because that apply sends the filter parameters
    // along with the upload. It also picks the upload path: mode 3 builds mipmaps, mode 0 sends a
    // single level.
    texture.GetImage()->filterMode = filter;
    texture.unit = unit;
    return texture;
}

TEST_F(RecordedRenderer, FirstApplyUploadsSecondOnlyBinds)
{
    OTexture texture = NewTexture(3);
    texture.GetImage()->priority = 0.5f;
    renderer->SetTexture(&texture);
    // The first apply does everything: it generates name 1, enables the target, binds, sets wrap,
    // filter and priority, then uploads. The parameters come before the image, and the environment
    // and generation state follow it. The whole list is compared, so an extra or reordered call
    // fails too.
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glActiveTextureARB(GL_TEXTURE0_ARB)", "glGenTextures -> 1", "glEnable(GL_TEXTURE_2D)",
            "glBindTexture(GL_TEXTURE_2D, 1)", "glMatrixMode(GL_TEXTURE)", "glLoadIdentity",
            "glMatrixMode(GL_MODELVIEW)", "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT)",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT)",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST)",
            "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)", "glPrioritizeTextures(1, 0.5)",
            "gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGB, 4, 4, GL_RGB, GL_UNSIGNED_BYTE)",
            "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)", "glDisable(GL_TEXTURE_GEN_S)",
            "glDisable(GL_TEXTURE_GEN_T)", "glDisable(GL_TEXTURE_GEN_R)", "glDisable(GL_TEXTURE_GEN_Q)"}));
    EXPECT_EQ(g_TextureNames, (std::set<unsigned int>{1}));
    // The upload releases the pixels and clears the image's flags, which is why the next apply has
    // nothing left to send.
    EXPECT_EQ(texture.GetImage()->pixels, nullptr);
    EXPECT_EQ(texture.GetImage()->flags, 0);
    renderer->SetTexture(&texture);
    // Name 1 is still bound and its target enabled on this unit, so neither glBindTexture nor
    // glEnable appears. The active unit, texture matrix, environment and generation state are sent
    // again on each apply, since they may differ while the image stays the same.
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glActiveTextureARB(GL_TEXTURE0_ARB)", "glMatrixMode(GL_TEXTURE)", "glLoadIdentity",
            "glMatrixMode(GL_MODELVIEW)", "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)",
            "glDisable(GL_TEXTURE_GEN_S)", "glDisable(GL_TEXTURE_GEN_T)", "glDisable(GL_TEXTURE_GEN_R)",
            "glDisable(GL_TEXTURE_GEN_Q)"}));
    // Index 8 lies past the last recorded unit, 7, yet still yields a usable record: the one
    // holding the image just applied on unit 0.
    EXPECT_EQ(renderer->GetTexture(8)->GetImage(), texture.GetImage());

    // Another image on the same unit binds its own name without enabling again.
    OTexture other = NewTexture(0);
    // Clamping S alone shows that the two directions are independent: S becomes GL_CLAMP_TO_EDGE
    // while T stays GL_REPEAT.
    other.flagsLow |= OTexture::CLAMP_S;
    // A priority this small sends no glPrioritizeTextures; the expected run goes from the filters
    // straight to anisotropy and upload, whereas 0.5 above did send one.
    other.GetImage()->priority = 0.001f;
    // The request for 8 is reduced to 4 in the call expected below.
    other.GetImage()->anisotropy = 8;
    renderer->SetTexture(&other);
    const Calls calls = RecordingGL::Take();
    EXPECT_TRUE(ContainsRun(calls, {"glActiveTextureARB(GL_TEXTURE0_ARB)", "glGenTextures -> 2",
                                       "glBindTexture(GL_TEXTURE_2D, 2)"}))
        << Dump(calls);
    EXPECT_TRUE(ContainsRun(calls, {"glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE)",
                                       "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT)",
                                       "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)",
                                       "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)",
                                       "glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4)",
                                       "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels)"}))
        << Dump(calls);
}

TEST_F(RecordedRenderer, StorageWithoutPixelsNeverGoesToGLU)
{
    OTexture texture = NewTexture(5);
    // An image with a size but no pixels still needs its storage allocated. glTexImage2D accepts a
    // null pointer for that, whereas gluBuild2DMipmaps has to read the source image to scale it,
    // so even a mipmapping filter mode must take the plain path.
    texture.GetImage()->pixels.reset();
    renderer->SetTexture(&texture);
    EXPECT_EQ(RecordingGL::Matching("gluBuild").size(), 0u);
    EXPECT_EQ(RecordingGL::Matching("glTexImage2D"),
        Calls{"glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, null)"});
}

TEST_F(RecordedRenderer, TextureEnvironmentAndGeneration)
{
    struct Case {
        // The two words are copied into flagsLow and flagsHigh. In the cases below the high word
        // picks the environment mode and the low word picks coordinate generation for S, T, R and
        // Q separately.
        unsigned int low;
        unsigned int high;
        Calls expected;
    };
    const std::string NO_GEN[4] = {"glDisable(GL_TEXTURE_GEN_S)", "glDisable(GL_TEXTURE_GEN_T)",
        "glDisable(GL_TEXTURE_GEN_R)", "glDisable(GL_TEXTURE_GEN_Q)"};
    // Where several environment bits are set, one wins: 0x6 contains both 0x2 and 0x4 and gives
    // GL_REPLACE, although 0x4 alone gives GL_DECAL. Object-linear bits switch off sphere mapping
    // for the whole texture, not just for their own coordinate: 0x20000 with 0x4000000 generates T
    // and leaves R disabled, while 0x4000000 alone generates R.
    const Case cases[] = {
        {0, 0x2, {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE)", NO_GEN[0], NO_GEN[1], NO_GEN[2], NO_GEN[3]}},
        {0, 0x6, {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE)", NO_GEN[0], NO_GEN[1], NO_GEN[2], NO_GEN[3]}},
        {0, 0x4, {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL)", NO_GEN[0], NO_GEN[1], NO_GEN[2], NO_GEN[3]}},
        {0, 0x8, {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND)", NO_GEN[0], NO_GEN[1], NO_GEN[2], NO_GEN[3]}},
        // No combine extensions here: add, subtract and dot3 fall back to modulate.
        {0, 0x10, {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)", NO_GEN[0], NO_GEN[1], NO_GEN[2], NO_GEN[3]}},
        {0, 0x70, {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)", NO_GEN[0], NO_GEN[1], NO_GEN[2], NO_GEN[3]}},
        {0x10000 | 0x40000, 0x1,
            {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)",
                "glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR)", "glTexGenfv(GL_S, GL_OBJECT_PLANE, (1, 0, 0, 0))",
                "glEnable(GL_TEXTURE_GEN_S)", "glDisable(GL_TEXTURE_GEN_T)",
                "glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR)", "glTexGenfv(GL_R, GL_OBJECT_PLANE, (0, 0, 1, 0))",
                "glEnable(GL_TEXTURE_GEN_R)", "glDisable(GL_TEXTURE_GEN_Q)"}},
        // Object-linear bits win over sphere-map bits.
        {0x20000 | 0x4000000, 0x1,
            {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)", "glDisable(GL_TEXTURE_GEN_S)",
                "glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR)", "glTexGenfv(GL_T, GL_OBJECT_PLANE, (0, 1, 0, 0))",
                "glEnable(GL_TEXTURE_GEN_T)", "glDisable(GL_TEXTURE_GEN_R)", "glDisable(GL_TEXTURE_GEN_Q)"}},
        {0x4000000, 0x1,
            {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)", "glDisable(GL_TEXTURE_GEN_S)",
                "glDisable(GL_TEXTURE_GEN_T)", "glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP)",
                "glEnable(GL_TEXTURE_GEN_R)", "glDisable(GL_TEXTURE_GEN_Q)"}},
        // Eye-linear planes under the current modelview when nothing else is given.
        {0x800000, 0x1,
            {"glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)", "glDisable(GL_TEXTURE_GEN_S)",
                "glDisable(GL_TEXTURE_GEN_T)", "glDisable(GL_TEXTURE_GEN_R)",
                "glTexGeni(GL_Q, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR)", "glTexGenfv(GL_Q, GL_EYE_PLANE, (0, 0, 0, 1))",
                "glEnable(GL_TEXTURE_GEN_Q)"}},
    };
    // Applying once before the loop gets the name, parameters and upload out of the way, so that
    // each case sees only the state that is sent every time.
    OTexture texture = NewTexture(1);
    renderer->SetTexture(&texture);
    for (const Case& c : cases) {
        texture.flagsLow = c.low;
        texture.flagsHigh = c.high;
        RecordingGL::Clear();
        renderer->SetTexture(&texture);
        Calls calls = RecordingGL::Take();
        // The four calls dropped are glActiveTextureARB, glMatrixMode(GL_TEXTURE), glLoadIdentity
        // and glMatrixMode(GL_MODELVIEW). A change to the number of calls sent before the
        // environment mode must change this count as well.
        calls.erase(calls.begin(), calls.begin() + 4); // unit, texture matrix
        EXPECT_EQ(calls, c.expected) << std::hex << c.low << " " << c.high;
    }

    // An eye matrix is loaded around the planes.
    texture.flagsLow = 0x100000;
    // GL transforms an eye plane by the inverse of the modelview matrix current when the plane is
    // specified, so the texture's own matrix has to be loaded before glTexGenfv. The push and pop
    // keep the modelview used for drawing unchanged.
    texture.eyeMatrix.Reset(new OMatrix4(OMatrix4().SetIdentity()));
    RecordingGL::Clear();
    renderer->SetTexture(&texture);
    EXPECT_TRUE(ContainsRun(RecordingGL::Take(),
        {"glMatrixMode(GL_MODELVIEW)", "glPushMatrix", "glLoadMatrixf",
            "glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR)", "glTexGenfv(GL_S, GL_EYE_PLANE, (1, 0, 0, 0))",
            "glEnable(GL_TEXTURE_GEN_S)", "glDisable(GL_TEXTURE_GEN_T)", "glDisable(GL_TEXTURE_GEN_R)",
            "glDisable(GL_TEXTURE_GEN_Q)", "glPopMatrix"}));
}

class CombiningRenderer : public RecordedRenderer {
protected:
    void Configure() override
    {
        // Extension names are separated by spaces, so the added text starts with one to keep it
        // apart from the last name already in the string.
        RecordingGL::Get().extensions
            += " GL_ARB_texture_env_combine GL_ARB_texture_env_dot3 GL_SGIS_generate_mipmap";
    }
};

TEST_F(CombiningRenderer, CombineModesAndDriverMipmaps)
{
    OTexture texture = NewTexture(3);
    texture.flagsHigh = OTexture::ENV_SUBTRACT;
    renderer->SetTexture(&texture);
    const Calls calls = RecordingGL::Take();
    // With driver mipmaps available, filter mode 3 no longer goes through GLU.
    // GL_GENERATE_MIPMAP_SGIS must be set before glTexImage2D, because it is the upload of the
    // base level that triggers generation. For subtraction the order of the sources matters: GL
    // computes source 0 minus source 1, here the previous stage minus the texture.
    EXPECT_TRUE(ContainsRun(calls,
        {"glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, 1)",
            "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels)",
            "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB)",
            "glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_SUBTRACT_ARB)",
            "glTexEnvf(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB)",
            "glTexEnvf(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE)",
            "glTexEnvf(GL_TEXTURE_ENV, GL_OPERAND0_RGB_ARB, GL_SRC_COLOR)",
            "glTexEnvf(GL_TEXTURE_ENV, GL_OPERAND1_RGB_ARB, GL_SRC_COLOR)"}))
        << Dump(calls);
    // Changing the flags of a texture that is already bound is enough, as the environment is sent
    // on each apply. The log is not emptied between these two modes, but each count looks for a
    // call that only its own mode sends.
    texture.flagsHigh = OTexture::ENV_ADD;
    renderer->SetTexture(&texture);
    EXPECT_EQ(RecordingGL::Count("glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_ADD)"), 1);
    texture.flagsHigh = OTexture::ENV_DOT3;
    renderer->SetTexture(&texture);
    EXPECT_EQ(RecordingGL::Count("glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_DOT3_RGB_ARB)"), 1);
}

TEST_F(RecordedRenderer, UnitsAndNoTexture)
{
    // Unit numbers are clamped to the hardware's range of 0 to 3, so 11 selects unit 3 and -2
    // selects unit 0.
    renderer->SetTextureUnit(11);
    EXPECT_EQ(States().textureUnit, 3);
    renderer->SetTextureUnit(-2);
    EXPECT_EQ(States().textureUnit, 0);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glActiveTextureARB(GL_TEXTURE3_ARB)", "glActiveTextureARB(GL_TEXTURE0_ARB)"}));

    // Units beyond the hardware's four are only recorded; units past 7 are ignored.
    OTexture high = NewTexture(1, 5);
    renderer->SetTexture(&high);
    EXPECT_TRUE(RecordingGL::Take().empty());
    // The record for unit 5 holds the image even though GL was never told about it, so the units
    // known to the renderer can outnumber those of the hardware.
    EXPECT_EQ(renderer->GetTexture(5)->GetImage(), high.GetImage());
    OTexture outside = NewTexture(1, 8);
    renderer->SetTexture(&outside);
    EXPECT_TRUE(RecordingGL::Take().empty());

    OTexture first = NewTexture(1, 0);
    OTexture third = NewTexture(1, 2);
    renderer->SetTexture(&first);
    renderer->SetTexture(&third);
    RecordingGL::Clear();
    // A null texture turns off the units in use rather than just the active one. Unit 1 holds
    // nothing and is skipped, and unit 5 is only marked disabled in its record because the
    // hardware has no such unit.
    renderer->SetTexture(nullptr);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glActiveTextureARB(GL_TEXTURE0_ARB)", "glDisable(GL_TEXTURE_2D)",
                                       "glActiveTextureARB(GL_TEXTURE2_ARB)", "glDisable(GL_TEXTURE_2D)"}));
    EXPECT_FALSE(renderer->GetTexture(0)->IsEnabled());
    EXPECT_FALSE(renderer->GetTexture(2)->IsEnabled());
    EXPECT_FALSE(renderer->GetTexture(5)->IsEnabled());
    // The walk over the units does not restore the one active before it; the last unit it had to
    // switch stays active.
    EXPECT_EQ(States().textureUnit, 2);
    // The next texture on the unit enables its target again.
    renderer->SetTexture(&first);
    EXPECT_EQ(RecordingGL::Count("glEnable(GL_TEXTURE_2D)"), 1);
}

TEST_F(RecordedRenderer, DeletingAnImageInForceDisablesItsUnit)
{
    OTexture texture = NewTexture(1, 1);
    renderer->SetTexture(&texture);
    // The name is read now because DeleteTexture resets it to 0 in the image.
    const unsigned int name = texture.GetImage()->textureName;
    ASSERT_NE(name, 0u);
    RecordingGL::Clear();
    renderer->DeleteTexture(texture.GetImage());
    // The record's own state is disabled, so caching sends no disable.
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glActiveTextureARB(GL_TEXTURE1_ARB)", "glDeleteTextures(" + std::to_string(name) + ")"}));
    EXPECT_FALSE(renderer->GetTexture(1)->IsEnabled());
    EXPECT_TRUE(g_TextureNames.empty());
    EXPECT_EQ(texture.GetImage()->textureName, 0u);
    // An image whose name is already 0 has nothing to delete, so deleting it twice sends no call;
    // a null image is accepted in the same way.
    renderer->DeleteTexture(texture.GetImage());
    renderer->DeleteTexture(nullptr);
    EXPECT_TRUE(RecordingGL::Take().empty());
}

TEST_F(RecordedRenderer, CopyingTheFrameBufferIntoATexture)
{
    OScissorTest region(16, 8, 800, 600);
    renderer->SetScissorTest(&region);
    OTexture target(3, 1);
    RecordingGL::Clear();
    renderer->CopyFrameBufferToTexture(2, &target, false);
    OTexObject* image = target.GetImage();
    ASSERT_NE(image, nullptr);
    // Both sides grow to the next power of two: 800 and 600 each become 1024. The storage is
    // allocated without pixels, and the region is then copied into its lower left corner, leaving
    // the rest of the image unfilled.
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 1024);
    EXPECT_EQ(image->dataFormat, 10);
    EXPECT_EQ(image->pixels, nullptr);
    EXPECT_EQ(image->filterMode, 1);
    const Calls calls = RecordingGL::Take();
    EXPECT_TRUE(ContainsRun(calls, {"glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1024, 1024, 0, GL_RGBA, GL_UNSIGNED_BYTE, null)"}))
        << Dump(calls);
    EXPECT_EQ(calls.back(), "glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 16, 8, 800, 600)");
    EXPECT_EQ(calls[calls.size() - 2], "glReadBuffer(GL_FRONT)");

    // The region still fits the existing storage, so the second copy keeps the same image and only
    // replaces its contents with glCopyTexSubImage2D.
    renderer->CopyFrameBufferToTexture(2, &target, false);
    EXPECT_EQ(target.GetImage(), image);
    const Calls again = RecordingGL::Take();
    EXPECT_EQ(RecordingGL::Count("glGenTextures -> 2"), 0);
    for (const std::string& call : again) {
        EXPECT_NE(call.rfind("glTexImage2D", 0), 0u) << call;
    }
    EXPECT_EQ(again.back(), "glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 16, 8, 800, 600)");

    // Reading the pixels keeps a block and uploads it on the next apply.
    OTexture kept(3, 1);
    renderer->CopyFrameBufferToTexture(2, &kept, true);
    ASSERT_NE(kept.GetImage(), nullptr);
    EXPECT_NE(kept.GetImage()->pixels, nullptr);
    EXPECT_EQ(kept.GetImage()->flags, OTexObject::FLAG_UPLOAD_PENDING);
    // Read into rows of the block's width, the packing put back afterwards.
    const Calls read = RecordingGL::Take();
    // Rows of 800 pixels are read into a block 1024 pixels wide. Without the row length GL would
    // pack the rows 800 apart and the image would come out slanted. The value returns to 0 because
    // pack settings persist and would distort later reads.
    EXPECT_TRUE(ContainsRun(read, {"glPixelStorei(GL_PACK_ROW_LENGTH, 1024)",
                                      "glReadPixels(16, 8, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE)",
                                      "glPixelStorei(GL_PACK_ROW_LENGTH, 0)"}))
        << Dump(read);

    // A region too large for any image leaves the kept block alone and reads nothing into it.
    OScissorTest huge(0, 0, 40000, 40000);
    renderer->SetScissorTest(&huge);
    RecordingGL::Clear();
    // The size is checked before anything is sent or changed: the log stays empty and the image
    // keeps its earlier width of 1024.
    renderer->CopyFrameBufferToTexture(2, &kept, true);
    EXPECT_EQ(kept.GetImage()->width, 1024);
    EXPECT_EQ(RecordingGL::Count("glReadPixels(0, 0, 40000, 40000, GL_RGBA, GL_UNSIGNED_BYTE)"), 0);
    EXPECT_TRUE(RecordingGL::Take().empty());

    OScissorTest empty(0, 0, 0, 600);
    renderer->SetScissorTest(&empty);
    OTexture none(3, 1);
    RecordingGL::Clear();
    renderer->CopyFrameBufferToTexture(2, &none, false);
    // An empty region still gives the texture an image object, but one of width 0 for which no
    // storage is allocated and no copy is made.
    EXPECT_EQ(none.GetImage()->width, 0);
    EXPECT_TRUE(RecordingGL::Take().empty());
}

class FramebufferRenderer : public RecordedRenderer {
protected:
    void Configure() override { RecordingGL::Get().extensions += " GL_ARB_framebuffer_object"; }
};

TEST_F(FramebufferRenderer, OffScreenTargetLifecycle)
{
    OTexture texture(3, 1);
    texture.Create(2, 256, 256, 10, false);
    texture.GetImage()->filterMode = 1;
    OVideoBuffer request;
    request.depthBits = 24;
    const int id = renderer->CreatePBuffer(&request, &texture, true);
    // Off-screen targets are numbered from 1, since 0 stands for the window and is also what a
    // failed creation returns. Creating one does not select it.
    ASSERT_EQ(id, 1);
    EXPECT_EQ(renderer->GetRenderTarget(), 0);
    EXPECT_TRUE(log.Contains("PBuffer was created. ID=1, Format number=0."));
    EXPECT_TRUE(log.Contains("   width x height      : 256x256"));
    const Calls made = RecordingGL::Take();
    EXPECT_TRUE(ContainsRun(made, {"createSharedContext", "glGenFramebuffers -> 1", "glBindFramebuffer(GL_FRAMEBUFFER, 1)"}))
        << Dump(made);
    EXPECT_TRUE(ContainsRun(made, {"glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 256, 256)"})) << Dump(made);
    // Building the target needs its own context to be current, so the window's context has to be
    // made current again at the end; otherwise later calls would go to the new target.
    EXPECT_EQ(made.back(), "makeCurrent");

    EXPECT_TRUE(renderer->SelectRenderTarget(1));
    EXPECT_EQ(RecordingGL::Take(), Calls{"makeSharedContextCurrent"});
    // Copying from it reads its colour attachment, the window its front buffer.
    OScissorTest region(0, 0, 64, 64);
    renderer->SetScissorTest(&region);
    OTexture copy(3, 1);
    renderer->CopyFrameBufferToTexture(2, &copy, true);
    EXPECT_EQ(RecordingGL::Matching("glReadBuffer"), Calls{"glReadBuffer(GL_COLOR_ATTACHMENT0)"});
    RecordingGL::Clear();
    EXPECT_TRUE(renderer->SelectRenderTarget(0));
    renderer->SetScissorTest(&region);
    renderer->CopyFrameBufferToTexture(2, &copy, true);
    EXPECT_EQ(RecordingGL::Matching("glReadBuffer"), Calls{"glReadBuffer(GL_FRONT)"});
    RecordingGL::Clear();
    EXPECT_TRUE(renderer->BindPBufferTexture(0, &texture));
    EXPECT_TRUE(renderer->BindPBufferTexture(1, &texture));
    const Calls bound = RecordingGL::Take();
    // The target's contents reach the texture by a copy of its full 256 by 256 size, not by
    // attaching the target itself.
    EXPECT_TRUE(ContainsRun(bound, {"glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, 256, 256)"})) << Dump(bound);
    // Binding the same target again, with no switch in between, returns true without copying a
    // second time.
    EXPECT_TRUE(renderer->BindPBufferTexture(1, &texture));
    EXPECT_TRUE(RecordingGL::Take().empty());

    // The result tells a bad number from a vacant one: 250 is outside the range of targets and
    // gives false, while 7 is in range but unused and gives true with a log message.
    EXPECT_FALSE(renderer->DeletePBuffer(250));
    EXPECT_TRUE(log.Contains("Request to delete PBuffer with not valid ID=250."));
    EXPECT_TRUE(renderer->DeletePBuffer(7));
    EXPECT_TRUE(log.Contains("PBuffer with ID=7 could not be deleted since it does not exist!"));
    RecordingGL::Clear();
    EXPECT_TRUE(renderer->DeletePBuffer(1));
    EXPECT_TRUE(log.Contains("PBuffer with ID=1 deleted!"));
    EXPECT_EQ(renderer->GetTargetStates(1), nullptr);
    EXPECT_EQ(renderer->GetRenderTarget(), 0);
    const Calls deleted = RecordingGL::Take();
    EXPECT_EQ(RecordingGL::Count("deleteSharedContext"), 0);
    // Framebuffer objects are not shared between contexts, so this one has to be deleted while its
    // own context is still current. Only then is the context released and destroyed.
    EXPECT_TRUE(ContainsRun(deleted, {"glDeleteFramebuffers(1)", "releaseCurrent", "deleteSharedContext"})) << Dump(deleted);
}

TEST_F(FramebufferRenderer, FailedCreationsLeaveNoTarget)
{
    OTexture flat(3, 1);
    flat.Create(2, 256, 1, 10, false);
    // The height is zeroed after Create so that the texture has an image, but one with no area. A
    // null texture is refused with the same result of 0.
    flat.GetImage()->height = 0;
    EXPECT_EQ(renderer->CreatePBuffer(nullptr, &flat, true), 0);
    EXPECT_EQ(renderer->CreatePBuffer(nullptr, nullptr, true), 0);
    EXPECT_TRUE(log.Contains("Cannot create PBuffer with zero size"));

    OTexture texture(3, 1);
    texture.Create(2, 64, 64, 10, false);
    // A status other than complete makes the creation fail after it has started. The target must
    // then leave no states behind, and the window must stay selected.
    RecordingGL::Get().framebufferStatus = 0;
    EXPECT_EQ(renderer->CreatePBuffer(nullptr, &texture, true), 0);
    EXPECT_EQ(renderer->GetTargetStates(1), nullptr);
    EXPECT_EQ(renderer->GetRenderTarget(), 0);
    EXPECT_TRUE(log.Contains("No valid pixel formats for PBuffer found!"));
    EXPECT_FALSE(log.Contains("PBuffer was created."));
    RecordingGL::Get().framebufferStatus = 0x8CD5;

    // The numbers start at 1 again, so the failed attempts used up no slot. The loop fills targets
    // 1 to 199, which is the limit; the next request returns 0.
    for (int i = 1; i < 200; ++i) {
        ASSERT_EQ(renderer->CreatePBuffer(nullptr, &texture, true), i);
    }
    EXPECT_EQ(renderer->CreatePBuffer(nullptr, &texture, true), 0);
    EXPECT_TRUE(log.Contains("PBuffer could not be created: max pixel buffers limit was reached."));
    // Emptying the log first makes the count cover only what Close does: one shared context
    // destroyed for each of the 199 targets.
    RecordingGL::Clear();
    EXPECT_TRUE(renderer->Close());
    EXPECT_EQ(RecordingGL::Count("deleteSharedContext"), 199);
}

TEST_F(RecordedRenderer, NoOffScreenTargetsWithoutFramebufferObjects)
{
    OTexture texture(3, 1);
    texture.Create(2, 64, 64, 10, false);
    EXPECT_EQ(renderer->CreatePBuffer(nullptr, &texture, true), 0);
    // The expected message names WGL_ARB_pbuffer, although what this fixture lacks compared with
    // FramebufferRenderer is GL_ARB_framebuffer_object.
    EXPECT_TRUE(log.Contains("WGL_ARB_pbuffer extension not found. There is no support for PBuffer!"));
}
}
