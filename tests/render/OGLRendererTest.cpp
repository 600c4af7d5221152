/*
 * Runs the renderer against a table of recording functions and compares the GL calls it makes, as
 * text and in order. The fixture keeps the calls made while opening apart, so a test sees its own
 * calls; Take hands over the record and empties it, and Clear drops calls that just prepare a
 * state. Answers of the pretended driver, such as its version or a failing makeCurrent, are set
 * through the recorder, before opening where they decide how the renderer opens. Further tests
 * check the code tables, the wrapping of extension names, failed openings and the layout of the
 * function table.
 */
#include "render/OGLRenderer.h"

#include "RecordedRenderer.h"
#include "render/OGLExtensions.h"
#include "render/ORenderStates.h"
#include "render/OVideoBuffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

namespace {
// The window, a disabled depth test and a lit material are in force after
// opening; fog, blending, textures and lights 0 to 6 are off.
TEST_F(RecordedRenderer, OpeningAppliesEveryDefaultWithCachingOff)
{
    EXPECT_TRUE(renderer->IsOpen());
    // Caching is on again by now. Had it been on while the defaults were applied, states equal to
    // the stored ones would have sent nothing and GL would have been trusted to agree.
    EXPECT_TRUE(renderer->IsCaching());
    EXPECT_EQ(g_Renderer, renderer.get());
    // GL queries and the lookup of extension functions need a current context, so nothing may come
    // before this call.
    EXPECT_EQ(opening.front(), "makeCurrent") << Dump(opening);
    EXPECT_TRUE(ContainsRun(opening, {"loadExtensions", "glGetIntegerv(GL_RED_BITS)"})) << Dump(opening);
    // The order matters around the clear: glClear obeys the colour mask, the depth mask and the
    // scissor box, so both masks are opened and the scissor test is switched off before it, and
    // the clear colour is set first.
    EXPECT_TRUE(ContainsRun(opening,
        {"glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST)", "glDisable(GL_BLEND)", "glDisable(GL_FOG)",
            "glEnable(GL_CULL_FACE)", "glCullFace(GL_BACK)", "glEnable(GL_LIGHTING)",
            "glMaterialfv(GL_FRONT, GL_AMBIENT, (0.2, 0.2, 0.2, 1))",
            "glMaterialfv(GL_FRONT, GL_DIFFUSE, (0.8, 0.8, 0.8, 1))",
            "glMaterialfv(GL_FRONT, GL_SPECULAR, (0, 0, 0, 1))", "glMaterialfv(GL_FRONT, GL_EMISSION, (0, 0, 0, 1))",
            "glMaterialf(GL_FRONT, GL_SHININESS, 128)", "glColorMask(1, 1, 1, 1)", "glDisable(GL_ALPHA_TEST)",
            "glEnable(GL_DEPTH_TEST)", "glDepthFunc(GL_LESS)", "glDepthMask(1)", "glDisable(GL_STENCIL_TEST)",
            "glDisable(GL_SCISSOR_TEST)", "glViewport(0, 0, 800, 600)", "glClearColor(0, 0, 0, 1)",
            "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)", "glMatrixMode(GL_PROJECTION)", "glLoadIdentity"}))
        << Dump(opening);
    // Every unit is switched off, each target by name, with the units the
    // hardware has activated first.
    EXPECT_TRUE(ContainsRun(opening,
        {"glActiveTextureARB(GL_TEXTURE3_ARB)", "glDisable(GL_TEXTURE_1D)", "glDisable(GL_TEXTURE_2D)",
            "glDisable(GL_TEXTURE_3D)", "glDisable(GL_TEXTURE_CUBE_MAP)",
            "glLightModelfv(GL_LIGHT_MODEL_AMBIENT, (0.2, 0.2, 0.2, 1))"}))
        << Dump(opening);
    // The expected texts rest on the recorder's naming of constants, so this name is checked by
    // itself.
    EXPECT_EQ(RecordingGL::Name(GL_TEXTURE3_ARB), "GL_TEXTURE3_ARB");
    // Four units are reported, and each is activated once, unit 0 included.
    int activations = 0;
    for (const std::string& call : opening) {
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        activations += call.rfind("glActiveTextureARB", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(activations, 4);
    // The ambient call ends the texture run above and begins this one, which ties the two
    // together: texture units first, then lights.
    EXPECT_TRUE(ContainsRun(opening,
        {"glLightModelfv(GL_LIGHT_MODEL_AMBIENT, (0.2, 0.2, 0.2, 1))", "glDisable(GL_LIGHT0)", "glDisable(GL_LIGHT1)",
            "glDisable(GL_LIGHT2)", "glDisable(GL_LIGHT3)", "glDisable(GL_LIGHT4)", "glDisable(GL_LIGHT5)",
            "glDisable(GL_LIGHT6)"}))
        << Dump(opening);
    // The driver reports eight lights, but the renderer drives 0 to 6; the remaining slot of its
    // own list holds the global ambient light.
    EXPECT_EQ(opening.back(), "glDisable(GL_LIGHT6)");
}

TEST_F(RecordedRenderer, OpeningReadsAndLogsTheLimits)
{
    EXPECT_EQ(renderer->GetMaxLights(), 8);
    EXPECT_EQ(renderer->GetMaxTextureSize(), 4096);
    EXPECT_EQ(renderer->GetMaxTextureUnits(), 4);
    EXPECT_EQ(renderer->GetMaxAnisotropy(), 4);
    EXPECT_EQ(renderer->GetMaxElementsVertices(), 3000);
    EXPECT_EQ(renderer->GetMaxElementsIndices(), 3000);
    EXPECT_EQ(renderer->GetMaxMaterialTextures(), 8);
    EXPECT_EQ(renderer->GetRendererType(), 1);
    const std::vector<std::string> lines = log.Lines();
    // There is no comma after the first literal, so heading and rule join into one log line. The
    // stack depths are 0 because that is what the recorder answers.
    const std::vector<std::string> limits = {"GL Limits"
                                             "=======================================================================",
        "   GL_MAX_LIGHTS           = 8", "   GL_MAX_TEXTURE_SIZE     = 4096 x 4096", "   GL_MAX_ANISOTROPY = 4",
        "   GL_MAX_TEXTURE_UNIT_ARB = 4", "   GL_MAX_ELEMENTS_VERTICES= 3000", "   GL_MAX_ELEMENTS_INDICES = 3000",
        "   GL_MAX_MODELVIEW_STACK_DEPTH    = 0", "   GL_MAX_PROJECTION_STACK_DEPTH   = 0",
        "   GL_MAX_TEXTURE_STACK_DEPTH      = 0", "   GL_MAX_ATTRIB_STACK_DEPTH       = 0",
        "   GL_MAX_CLIENT_ATTRIB_STACK_DEPTH= 0"};
    EXPECT_TRUE(ContainsRun(lines, limits)) << Dump(lines);
    EXPECT_TRUE(ContainsRun(lines,
        {"GL vendor    :  Recording vendor", "GL version   :  1.5 Recording", "GL renderer  :  Recording renderer"}))
        << Dump(lines);
    EXPECT_TRUE(ContainsRun(lines, {"Supported GL extensions:*****************************************************",
                                       "    GL_ARB_multitexture GL_EXT_texture_filter_anisotropic"}))
        << Dump(lines);
}

TEST_F(RecordedRenderer, CachingLeavesOutRedundantSwitches)
{
    OFog fog(0.5f);
    fog.enabled = 1;
    renderer->SetFog(&fog);
    // Fog was switched on just to make the next call a real change, so the calls for that are
    // dropped.
    RecordingGL::Clear();
    fog.enabled = 0;
    // The same object is altered and passed again, and the change is noticed, so the renderer
    // compares with its own copy and not with the caller's object. The second call finds fog
    // already off and sends nothing.
    renderer->SetFog(&fog);
    renderer->SetFog(&fog);
    EXPECT_EQ(RecordingGL::Take(), Calls{"glDisable(GL_FOG)"});

    // The depth test in force since opening is enabled and writing.
    ODepthTest depth(1, 0);
    renderer->SetDepthTest(&depth);
    EXPECT_TRUE(RecordingGL::Take().empty());
    // Function and write flag both differ from those in force, so these two go out without a new
    // glEnable. The second argument means read-only: 1 closes the depth mask.
    ODepthTest readOnly(3, 1);
    renderer->SetDepthTest(&readOnly);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glDepthFunc(GL_LEQUAL)", "glDepthMask(0)"}));
    // Switching off sends no parameters, so GL still holds GL_LEQUAL and the closed mask from
    // before. Switching on again must therefore send function and mask, although the stored copy
    // already has the new values.
    depth.enabled = 0;
    renderer->SetDepthTest(&depth);
    renderer->SetDepthTest(&depth);
    depth.enabled = 1;
    renderer->SetDepthTest(&depth);
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glDisable(GL_DEPTH_TEST)", "glEnable(GL_DEPTH_TEST)", "glDepthFunc(GL_LESS)", "glDepthMask(1)"}));

    // For blending just the switch is cached: the second call leaves out glEnable but sends the
    // blend function again.
    OBlend blend;
    blend.enabled = 1;
    renderer->SetBlend(&blend);
    renderer->SetBlend(&blend);
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glEnable(GL_BLEND)", "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)",
            "glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)"}));

    // The scissor test is switched off every time.
    OScissorTest scissor(1, 2, 3, 4);
    renderer->SetScissorTest(&scissor);
    scissor.enabled = 0;
    renderer->SetScissorTest(&scissor);
    renderer->SetScissorTest(&scissor);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glEnable(GL_SCISSOR_TEST)", "glScissor(1, 2, 3, 4)",
                                       "glDisable(GL_SCISSOR_TEST)", "glDisable(GL_SCISSOR_TEST)"}));

    // For these states null means no change, unlike SetMaterial, where null turns lighting off.
    renderer->SetFog(nullptr);
    renderer->SetDepthTest(nullptr);
    renderer->SetCamera(nullptr);
    EXPECT_TRUE(RecordingGL::Take().empty());
    // The depth test set last is still the one in force and can be read back.
    EXPECT_EQ(renderer->GetDepthTest()->function, 1);
}

TEST_F(RecordedRenderer, ParametersOfEnabledStatesGoEveryTime)
{
    OFog fog(0.25f);
    fog.enabled = 1;
    // Mode 0 is linear fog, yet the density goes out as well: start, end and density are sent
    // whatever the mode uses.
    fog.mode = 0;
    renderer->SetFog(&fog);
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glEnable(GL_FOG)", "glFogf(GL_FOG_START, 1)", "glFogf(GL_FOG_END, 5)", "glFogi(GL_FOG_MODE, GL_LINEAR)",
            "glFogfv(GL_FOG_COLOR, (0.5, 0.5, 0.5, 1))", "glFogf(GL_FOG_DENSITY, 0.25)",
            "glHint(GL_FOG_HINT, GL_DONT_CARE)"}));

    // Each channel has one byte of the mask. Red and blue get FF, green and alpha get 00, which
    // gives (1, 0, 1, 0).
    OColorTest mask(0xFF00FF00);
    mask.enabled = 1;
    renderer->SetColorTest(&mask);
    OAlphaTest alpha(6, 0.5f);
    alpha.enabled = 1;
    renderer->SetAlphaTest(&alpha);
    OStencilTest stencil;
    stencil.enabled = 1;
    stencil.function = 2;
    stencil.reference = 3;
    stencil.compareMask = 255;
    // Operation codes run from 0 to 5: 5 is GL_INVERT and 3 is GL_INCR, while 9 below lies outside
    // and falls back to GL_KEEP.
    stencil.failOperation = 5;
    stencil.depthFailOperation = 9;
    stencil.passOperation = 3;
    stencil.writeMask = 15;
    renderer->SetStencilTest(&stencil);
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glColorMask(1, 0, 1, 0)", "glEnable(GL_ALPHA_TEST)", "glAlphaFunc(GL_GEQUAL, 0.5)",
            "glEnable(GL_STENCIL_TEST)", "glStencilFunc(GL_EQUAL, 3, 255)", "glStencilMask(15)",
            "glStencilOp(GL_INVERT, GL_KEEP, GL_INCR)"}));
}

TEST_F(RecordedRenderer, ClearingDepthWritesThroughADisabledDepthTest)
{
    ODepthTest off(1, 0);
    off.enabled = 0;
    // Puts the depth test out of force first, so the camera has to work around it in order to
    // clear depth.
    renderer->SetDepthTest(&off);
    OCamera camera;
    camera.enabled = 1;
    camera.SetClearFlags(14);
    camera.SetClearColor(0.0f, 0.5f, 1.0f, 1.0f);
    camera.SetViewport(0, 0, 64, 32);
    RecordingGL::Clear();
    renderer->SetCamera(&camera);
    const Calls calls = RecordingGL::Take();
    // glClear leaves the depth buffer alone while the depth mask is closed. The renderer therefore
    // applies an enabled, writing depth test just before the clear and switches it off again
    // straight after.
    EXPECT_TRUE(ContainsRun(calls,
        {"glViewport(0, 0, 64, 32)", "glClearColor(0, 0.5, 1, 1)", "glEnable(GL_DEPTH_TEST)", "glDepthFunc(GL_LESS)",
            "glDepthMask(1)", "glClear(GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT)", "glDisable(GL_DEPTH_TEST)",
            "glMatrixMode(GL_PROJECTION)", "glLoadIdentity"}))
        << Dump(calls);
    // The view matrix comes last, so the modelview matrix is the selected one when the caller goes
    // on to transform and draw.
    EXPECT_EQ(calls.back(), "glLoadMatrixf");
    // The detour for the clear is not stored: the renderer still takes the depth test to be off,
    // as GL does.
    EXPECT_FALSE(States().depthTest.Top().IsEnabled());
    EXPECT_EQ(renderer->GetCamera()->viewportHeight, 32.0f);

    // Re-applied states neither clear nor reload the view.
    renderer->PushState(true);
    renderer->PushState(false);
    RecordingGL::Clear();
    // ApplyStates sends the stored states again in the middle of a frame. Clearing there would
    // wipe out what is already drawn, and loading the view would throw away the transforms made
    // since.
    renderer->ApplyStates();
    const Calls applied = RecordingGL::Take();
    for (const std::string& call : applied) {
        // The prefix covers glClearColor as well as glClear.
        EXPECT_NE(call.rfind("glClear", 0), 0u) << call;
    }
    EXPECT_FALSE(ContainsRun(applied, {"glMatrixMode(GL_MODELVIEW)", "glLoadMatrixf"})) << Dump(applied);
}

TEST_F(RecordedRenderer, ADisabledCameraResetsTheMatricesOnce)
{
    OCamera camera;
    // A disabled camera gives identity matrices for projection and modelview, with no viewport and
    // no clear. Setting it a second time changes nothing, so the four calls appear once.
    camera.enabled = 0;
    renderer->SetCamera(&camera);
    renderer->SetCamera(&camera);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glMatrixMode(GL_PROJECTION)", "glLoadIdentity",
                                       "glMatrixMode(GL_MODELVIEW)", "glLoadIdentity"}));
}

TEST_F(RecordedRenderer, MaterialTransitionsAfterTheDefault)
{
    struct Case {
        int flags;
        Calls expected;
    };
    // The cases bear out these flag bits: 1 asks for lighting, 4 and 8 pick front and back faces,
    // and 0x20 and 0x80 make GL take ambient, or ambient and diffuse, from the current colour.
    // Such a tracked part is not sent through glMaterialfv. glColorMaterial comes before the
    // enable, because GL starts tracking at once and would otherwise overwrite whichever part was
    // chosen before.
    const Case cases[] = {
        {0x85,
            {"glColor4fv(0.1, 0.2, 0.3, 1)", "glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE)",
                "glEnable(GL_COLOR_MATERIAL)", "glMaterialfv(GL_FRONT, GL_SPECULAR, (0, 0, 0, 1))",
                "glMaterialfv(GL_FRONT, GL_EMISSION, (0, 0, 0, 1))", "glMaterialf(GL_FRONT, GL_SHININESS, 32)"}},
        {0x25,
            {"glColor4fv(0.1, 0.2, 0.3, 1)", "glColorMaterial(GL_FRONT, GL_AMBIENT)", "glEnable(GL_COLOR_MATERIAL)",
                "glMaterialfv(GL_FRONT, GL_DIFFUSE, (0.8, 0.8, 0.8, 1))",
                "glMaterialfv(GL_FRONT, GL_SPECULAR, (0, 0, 0, 1))", "glMaterialfv(GL_FRONT, GL_EMISSION, (0, 0, 0, 1))",
                "glMaterialf(GL_FRONT, GL_SHININESS, 32)"}},
        // Both faces: no culling, two-sided lighting, wireframe, separate specular.
        {0x1F,
            {"glDisable(GL_CULL_FACE)", "glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1)",
                "glPolygonMode(GL_FRONT_AND_BACK, GL_LINE)",
                "glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR)",
                "glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, (0.1, 0.2, 0.3, 1))",
                "glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, (0.8, 0.8, 0.8, 1))",
                "glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, (0, 0, 0, 1))",
                "glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, (0, 0, 0, 1))",
                "glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 32)"}},
        // Back faces only, unlit: culling flips, lighting goes, the ambient colour draws.
        {0x8, {"glCullFace(GL_FRONT)", "glDisable(GL_LIGHTING)", "glColor4fv(0.1, 0.2, 0.3, 1)"}},
        // No face: culling off, nothing per face.
        {0x1, {"glDisable(GL_CULL_FACE)"}},
    };
    for (const Case& c : cases) {
        OMaterial standard;
        // Each case starts from the standard material, so its list holds the transition from that
        // state and does not depend on the order of the cases.
        renderer->SetMaterial(&standard);
        RecordingGL::Clear();
        OMaterial material;
        material.flags = c.flags;
        material.ambient.Set(0.1f, 0.2f, 0.3f, 1.0f);
        material.shininess = 32.0f;
        renderer->SetMaterial(&material);
        // Flags are printed in hexadecimal, to match the table when a case fails.
        EXPECT_EQ(RecordingGL::Take(), c.expected) << std::hex << c.flags;
        renderer->SetMaterial(&standard);
    }
}

TEST_F(RecordedRenderer, NoMaterialTurnsLightingOffUntilTheNextLitOne)
{
    // Colour is reset to white as lighting goes, or unlit drawing would take whatever colour was
    // current.
    renderer->SetMaterial(nullptr);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glDisable(GL_LIGHTING)", "glColor4f(1, 1, 1, 1)"}));
    EXPECT_FALSE(States().material.Top().IsEnabled());
    // These flags still ask for lighting, so the enabled mark, and not the flags, tells that no
    // material is in force.
    EXPECT_EQ(States().material.Top().flags, 5);
    renderer->SetMaterial(nullptr);
    EXPECT_TRUE(RecordingGL::Take().empty());
    OMaterial lit;
    renderer->SetMaterial(&lit);
    const Calls calls = RecordingGL::Take();
    ASSERT_FALSE(calls.empty());
    // Lighting had been switched off without a material asking for it, so the next lit one must
    // switch it back on before its own values.
    EXPECT_EQ(calls.front(), "glEnable(GL_LIGHTING)");
}

TEST_F(RecordedRenderer, LightIndicesCutoffsAndExponents)
{
    // Index 7 is a valid GL light but lies past the renderer's last one, 6, so it is ignored
    // without a call.
    OLight outOfRange(7);
    outOfRange.enabled = 1;
    renderer->SetLight(&outOfRange);
    EXPECT_TRUE(RecordingGL::Take().empty());
    // A slot number is one above its light's index, with the global ambient light in slot 0.
    // Numbers outside 0 to 7 wrap round: 8 comes to slot 0, and -1 to slot 7, which is light 6.
    EXPECT_EQ(renderer->GetLight(8)->index, OLight::GLOBAL_AMBIENT);
    EXPECT_EQ(renderer->GetLight(-1)->index, 6);

    // Index -1 is the global ambient light. GL has no switch for it, so disabling it sends black.
    OLight ambient(-1);
    ambient.enabled = 1;
    ambient.SetAmbient(0.1f, 0.1f, 0.1f, 1.0f);
    renderer->SetLight(&ambient);
    ambient.enabled = 0;
    renderer->SetLight(&ambient);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glLightModelfv(GL_LIGHT_MODEL_AMBIENT, (0.1, 0.1, 0.1, 1))",
                                       "glLightModelfv(GL_LIGHT_MODEL_AMBIENT, (0, 0, 0, 1))"}));

    struct Case {
        int cutoff;
        int exponent;
        Calls spot;
    };
    // GL accepts a cutoff from 0 to 90 or exactly 180. So 90 stays a cone, while 91 becomes 180, a
    // light shining all round that needs no direction. Exponents are limited to 0 to 128, and both
    // 200 and -1 end up as 128.
    const Case cases[] = {
        {90, 200, {"glLighti(GL_LIGHT2, GL_SPOT_CUTOFF, 90)", "glLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, (0, 0, 1))",
                      "glLighti(GL_LIGHT2, GL_SPOT_EXPONENT, 128)"}},
        {91, 128, {"glLighti(GL_LIGHT2, GL_SPOT_CUTOFF, 180)", "glLighti(GL_LIGHT2, GL_SPOT_EXPONENT, 128)"}},
        {10, -1, {"glLighti(GL_LIGHT2, GL_SPOT_CUTOFF, 10)", "glLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, (0, 0, 1))",
                     "glLighti(GL_LIGHT2, GL_SPOT_EXPONENT, 128)"}},
    };
    for (const Case& c : cases) {
        OLight spot(2);
        spot.enabled = 1;
        spot.positional = 1;
        spot.frame.SetIdentity();
        spot.SetPosition(OVector3(1.0f, 2.0f, 3.0f));
        spot.spotCutoff = c.cutoff;
        spot.spotExponent = c.exponent;
        renderer->SetLight(&spot);
        // The enable is expected in each round although light 2 stays on from the first, so this
        // switch is not cached. The 1 at the end of the position marks a light at a point.
        Calls expected = {"glEnable(GL_LIGHT2)", "glLightfv(GL_LIGHT2, GL_AMBIENT, (1, 1, 1, 1))",
            "glLightfv(GL_LIGHT2, GL_DIFFUSE, (1, 1, 1, 1))", "glLightfv(GL_LIGHT2, GL_SPECULAR, (0, 0, 0, 1))",
            "glLightfv(GL_LIGHT2, GL_POSITION, (1, 2, 3, 1))"};
        expected.insert(expected.end(), c.spot.begin(), c.spot.end());
        expected.insert(expected.end(), {"glLightf(GL_LIGHT2, GL_CONSTANT_ATTENUATION, 1)",
                                            "glLightf(GL_LIGHT2, GL_LINEAR_ATTENUATION, 0)",
                                            "glLightf(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 0)"});
        EXPECT_EQ(RecordingGL::Take(), expected) << c.cutoff;
    }
    // Slot 3 holds light 2, the one set in the loop.
    EXPECT_EQ(renderer->GetLight(3)->index, 2);

    // A directional light shines along its z axis.
    OLight sun(0);
    sun.enabled = 1;
    sun.frame.SetIdentity();
    renderer->SetLight(&sun);
    EXPECT_TRUE(ContainsRun(RecordingGL::Take(),
        {"glLightfv(GL_LIGHT0, GL_POSITION, (-0, -0, -1, 0))", "glLighti(GL_LIGHT0, GL_SPOT_CUTOFF, 180)"}));
}

TEST_F(RecordedRenderer, MatrixCodes)
{
    float m[16];
    for (float& value : m) {
        value = 7.0f;
    }
    // Code 7 names no matrix. Reading it makes no call, and loading it sends glLoadMatrixf without
    // choosing a mode, so the load goes to whichever matrix is selected at that moment. Codes 4
    // and 5 choose projection and texture.
    renderer->GetMatrix(m, 7);
    renderer->LoadMatrix(m, 7);
    renderer->MultMatrix(m, 4);
    renderer->LoadMatrix(m, 5);
    renderer->GetMatrix(m, 4);
    EXPECT_EQ(RecordingGL::Take(),
        (Calls{"glLoadMatrixf", "glMatrixMode(GL_PROJECTION)", "glMultMatrixf", "glMatrixMode(GL_TEXTURE)",
            "glLoadMatrixf", "glGetFloatv(GL_PROJECTION_MATRIX)"}));

    OCamera camera;
    camera.frame.SetIdentity();
    camera.SetPosition(OVector3(1.0f, 2.0f, 3.0f));
    // The disabled camera leaves identity matrices in GL, so the values below can come from the
    // stored camera frame alone.
    camera.enabled = 0;
    renderer->SetCamera(&camera);
    // Code 1 gives the camera's own frame, whose translation is its position.
    renderer->GetMatrix(m, 1);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[14], 3.0f);
    // Code 3 gives the inverse of that frame. With no rotation the inverse just negates the
    // translation.
    renderer->GetMatrix(m, 3);
    EXPECT_EQ(m[12], -1.0f);
    EXPECT_EQ(m[13], -2.0f);
    EXPECT_EQ(m[14], -3.0f);
}

TEST(OGLRendererCodes, OutOfRangeCodesTakeTheDefaultColumn)
{
    EXPECT_EQ(OGLRenderer::GetGLCompareFunc(0), static_cast<GLenum>(GL_NEVER));
    EXPECT_EQ(OGLRenderer::GetGLCompareFunc(7), static_cast<GLenum>(GL_ALWAYS));
    // Codes on either side of 0 to 7 get the same fallback, so a bad value still gives GL a valid
    // constant.
    EXPECT_EQ(OGLRenderer::GetGLCompareFunc(8), static_cast<GLenum>(GL_LESS));
    EXPECT_EQ(OGLRenderer::GetGLCompareFunc(-1), static_cast<GLenum>(GL_LESS));
    EXPECT_EQ(OGLRenderer::GetGLStencilOp(5), static_cast<GLenum>(GL_INVERT));
    EXPECT_EQ(OGLRenderer::GetGLStencilOp(6), static_cast<GLenum>(GL_KEEP));
    // The first argument picks the column, 0 for the source factor and 1 for the destination. Code
    // 6 differs between them because GL_SRC_ALPHA_SATURATE is a source factor; as a destination it
    // becomes GL_ONE. Outside the table the pair falls back to ordinary alpha blending.
    EXPECT_EQ(OGLRenderer::GetGLBlendFactor(0, 6), static_cast<GLenum>(GL_SRC_ALPHA_SATURATE));
    EXPECT_EQ(OGLRenderer::GetGLBlendFactor(1, 6), static_cast<GLenum>(GL_ONE));
    EXPECT_EQ(OGLRenderer::GetGLBlendFactor(1, 2), static_cast<GLenum>(GL_DST_COLOR));
    EXPECT_EQ(OGLRenderer::GetGLBlendFactor(0, 7), static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(OGLRenderer::GetGLBlendFactor(1, -3), static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_EQ(OGLRenderer::GetGLFogMode(0), static_cast<GLenum>(GL_LINEAR));
    EXPECT_EQ(OGLRenderer::GetGLFogMode(2), static_cast<GLenum>(GL_EXP2));
    EXPECT_EQ(OGLRenderer::GetGLFogMode(5), static_cast<GLenum>(GL_EXP));
    EXPECT_EQ(OGLRenderer::GetGLTextureTarget(9), static_cast<GLenum>(GL_TEXTURE_2D));
    // Code 2 means something else in each of these two tables, so a format code has to go through
    // the lookup it was made for.
    EXPECT_EQ(OGLRenderer::GetGLPixelFormat(2), static_cast<GLenum>(GL_LUMINANCE));
    EXPECT_EQ(OGLRenderer::GetGLInternalFormat(2), static_cast<GLenum>(GL_ALPHA));
    EXPECT_EQ(OGLRenderer::GetGLInternalFormat(11), static_cast<GLenum>(GL_RGBA));
}

TEST(OGLRendererCodes, ExtensionNamesWrapBeforeEightyColumns)
{
    const std::string a(30, 'a'), b(30, 'b'), c(30, 'c');
    // The first two names take 30 + 1 + 30 = 61 characters, and a third would make 92, so it moves
    // to a new line. The space that separated it goes along and opens that line.
    EXPECT_EQ(OGLRenderer::WrapExtensionNames((a + " " + b + " " + c).c_str()),
        (std::vector<std::string>{a + " " + b, " " + c}));
    const std::string longName(85, 'x');
    // A name too long for a line is kept whole on its own, with no empty line before it.
    EXPECT_EQ(OGLRenderer::WrapExtensionNames((longName + " y").c_str()),
        (std::vector<std::string>{longName, " y"}));
    // 79 characters fit a line, 80 do not.
    const std::string n39(39, 'n'), n40(40, 'n');
    // Here 39 + 1 + 39 makes 79 and stays on one line; one more letter makes 80 and splits it.
    EXPECT_EQ(OGLRenderer::WrapExtensionNames((n39 + " " + n39).c_str()).size(), 1u);
    EXPECT_EQ(OGLRenderer::WrapExtensionNames((n39 + " " + n40).c_str()).size(), 2u);
    // Neither an empty nor a null list produces a blank line.
    EXPECT_TRUE(OGLRenderer::WrapExtensionNames("").empty());
    EXPECT_TRUE(OGLRenderer::WrapExtensionNames(nullptr).empty());
}

// Pretends a driver with a back buffer and swap control, so that Present swaps buffers instead of
// flushing.
class DoubleBufferedRenderer : public RecordedRenderer {
protected:
    void Configure() override
    {
        RecordingGL::Get().format.doubleBuffered = 1;
        // The leading space keeps this name apart from the last one already in the list.
        RecordingGL::Get().extensions += " WGL_EXT_swap_control";
    }
};

TEST_F(DoubleBufferedRenderer, PresentPopsWhatTheFrameLeftPushed)
{
    renderer->PushState(true);
    renderer->PushState(true);
    EXPECT_EQ(States().GetDepth(), 2u);
    RecordingGL::Clear();
    renderer->Present(false);
    // Matrices are popped before the swap, so the next frame starts with balanced stacks. The swap
    // interval is sent with each Present: 0 for false and 1 for true.
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glPopMatrix", "glPopMatrix", "wglSwapIntervalEXT(0)", "swapBuffers"}));
    EXPECT_EQ(States().GetDepth(), 0u);
    renderer->Present(true);
    EXPECT_EQ(RecordingGL::Take(), (Calls{"wglSwapIntervalEXT(1)", "swapBuffers"}));
}

TEST_F(RecordedRenderer, PresentWithoutBackBufferFlushesOrFinishes)
{
    renderer->Present(false);
    renderer->Present(true);
    // With a single buffer there is nothing to swap. The argument then decides whether to hand the
    // commands over or to wait until they are done.
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glFlush", "glFinish"}));
}

TEST_F(RecordedRenderer, RenderTargets)
{
    // Unknown targets are refused with either flag, and the window stays selected.
    EXPECT_FALSE(renderer->SetRenderTarget(5, false));
    EXPECT_FALSE(renderer->SetRenderTarget(200, true));
    EXPECT_EQ(renderer->GetRenderTarget(), 0);
    EXPECT_TRUE(renderer->SetRenderTarget(0, false));
    // Although the context is no longer current, asking for target 0 with false still succeeds and
    // makes no call. Just the call with true brings the context back.
    RecordingGL::Get().contextIsCurrent = false;
    EXPECT_TRUE(renderer->SetRenderTarget(0, false));
    EXPECT_TRUE(RecordingGL::Take().empty());
    EXPECT_TRUE(renderer->SetRenderTarget(0, true));
    EXPECT_EQ(RecordingGL::Take(), Calls{"makeCurrent"});
    RecordingGL::Get().makeCurrentSucceeds = false;
    RecordingGL::Get().contextIsCurrent = false;
    // A failed activation is returned as false and logged.
    EXPECT_FALSE(renderer->SetRenderTarget(0, true));
    EXPECT_TRUE(log.Contains("SetRenderTarget:: could not activate OpenGL context 0."));
}

TEST_F(RecordedRenderer, CloseDeletesEveryTextureName)
{
    // Planted names are enough here, as the recorder just notes their deletion.
    g_TextureNames = {3, 9};
    EXPECT_TRUE(renderer->Close());
    EXPECT_FALSE(renderer->IsOpen());
    EXPECT_TRUE(g_TextureNames.empty());
    // Textures go before the context is released, because deleting them needs it current.
    EXPECT_EQ(RecordingGL::Take(), (Calls{"glDeleteTextures(3)", "glDeleteTextures(9)", "releaseCurrent"}));
    // The states go with the renderer, so code that may meet a closed renderer has to expect null
    // here and from GetCamera.
    EXPECT_EQ(renderer->GetCurrentStates(), nullptr);
    // Closing again, or drawing on a closed renderer, does nothing.
    EXPECT_TRUE(renderer->Close());
    OFog fog(1.0f);
    renderer->SetFog(&fog);
    renderer->Present(false);
    EXPECT_EQ(renderer->GetCamera(), nullptr);
    EXPECT_TRUE(RecordingGL::Take().empty());
}

class OldContextRenderer : public RecordedRenderer {
protected:
    // Set before the renderer opens, since the version decides how many units it reports and which
    // texture targets it names.
    void Configure() override { RecordingGL::Get().glVersion = 11; }
};

TEST_F(OldContextRenderer, OneTextureUnitBelowOpenGL12)
{
    EXPECT_EQ(renderer->GetMaxTextureUnits(), 1);
    renderer->SetTextureUnit(3);
    // The chosen unit is stored as asked, but with a single unit there is none to activate, so GL
    // hears nothing of it.
    EXPECT_EQ(States().textureUnit, 3);
    EXPECT_TRUE(RecordingGL::Take().empty());
    // Without 1.2 and 1.3 the 3D and cube-map targets are not named.
    EXPECT_TRUE(ContainsRun(opening,
                    {"glDisable(GL_TEXTURE_2D)", "glActiveTextureARB(GL_TEXTURE1_ARB)", "glDisable(GL_TEXTURE_1D)"}))
        << Dump(opening);
}

TEST(OGLRendererOpen, FailuresAreReportedAndLeaveItClosed)
{
    LogCapture log;
    RecordingGL::Reset();
    {
        // Each block destroys its renderer before the next one starts, so no case inherits an open
        // one.
        OGLRenderer renderer(RecordingGL::Table());
        EXPECT_FALSE(renderer.IsOpen());
        EXPECT_EQ(renderer.GetRenderTarget(), 0);
        // Target 0 is reported even while closed, but selecting it needs an open renderer.
        EXPECT_FALSE(renderer.SelectRenderTarget(0));
        EXPECT_TRUE(renderer.Close());
        EXPECT_TRUE(RecordingGL::Take().empty());
        // No window: no pixel format.
        EXPECT_FALSE(renderer.Open(nullptr, nullptr));
        EXPECT_FALSE(renderer.IsOpen());
        EXPECT_TRUE(log.Contains("Could not set pixel format! Exit application!"));
    }
    SurfaceWindow window;
    ASSERT_TRUE(window.Create("test", "test", 64, 64, 0));
    OVideoBuffer request;
    // A pixel format number given by the caller is tried and logged by Open.
    request.formatNumber = 7;
    {
        RecordingGL::Get().makeCurrentSucceeds = false;
        OGLRenderer renderer(RecordingGL::Table());
        EXPECT_FALSE(renderer.Open(&window, &request));
        EXPECT_FALSE(renderer.IsOpen());
        // A failed Open leaves no states behind, the same as after Close.
        EXPECT_EQ(renderer.GetCurrentStates(), nullptr);
        EXPECT_TRUE(log.Contains("Creating main OpenGL context failed."));
        EXPECT_TRUE(log.Contains("Trying to set user supplied pixel format number 7..."));
        EXPECT_TRUE(log.Contains("Running pixel format query procedure..."));
    }
    {
        // Resetting also undoes the makeCurrent failure of the previous block; this time reading
        // back the pixel format is what fails.
        RecordingGL::Reset();
        RecordingGL::Get().readFormatSucceeds = false;
        OGLRenderer renderer(RecordingGL::Table());
        EXPECT_FALSE(renderer.Open(&window, &request));
        EXPECT_FALSE(renderer.IsOpen());
    }
    {
        // Opening an open renderer closes it first.
        RecordingGL::Reset();
        OGLRenderer renderer(RecordingGL::Table());
        ASSERT_TRUE(renderer.Open(&window, &request));
        // The name is planted after the first Open, so its deletion below can come from nothing
        // but the close inside the second.
        g_TextureNames = {4};
        RecordingGL::Clear();
        ASSERT_TRUE(renderer.Open(&window, &request));
        EXPECT_EQ(RecordingGL::Count("glDeleteTextures(4)"), 1);
        EXPECT_TRUE(renderer.IsOpen());
    }
    // The renderers are gone by now, and the global pointer must not be left pointing at one of
    // them.
    EXPECT_EQ(g_Renderer, nullptr);
}
}

namespace {
// A null entry would be called as is: every core entry of the system table
// is filled, and the extension entries wait for the loader.
TEST(OGLFunctions, TheSystemTableFillsEveryCoreEntry)
{
    const OGLFunctions table = OGLFunctions::System();
    // The table is walked as an array, with each entry as wide as one function pointer.
    constexpr size_t ENTRY = sizeof(void (*)());
    static_assert(sizeof(OGLFunctions) % ENTRY == 0, "the table holds function pointers only");
    // This member is the first extension entry and marks the border. A new core function has to be
    // declared before it and a new extension after it, or the test judges the entry by the wrong
    // rule.
    const size_t core = offsetof(OGLFunctions, activeTextureARB) / ENTRY;
    const size_t all = sizeof(OGLFunctions) / ENTRY;
    std::vector<uintptr_t> entries(all);
    // Copying the bytes allows the pointers to be examined as numbers without reading the table
    // through a foreign type. The indices hold as long as uintptr_t is as wide as a function
    // pointer.
    std::memcpy(entries.data(), &table, sizeof table);
    for (size_t i = 0; i < all; ++i) {
        if (i < core) {
            EXPECT_NE(entries[i], 0u) << "entry " << i;
        } else {
            // An entry that is still null shows that the loader has not supplied the extension, so
            // it must not start with a value.
            EXPECT_EQ(entries[i], 0u) << "entry " << i;
        }
    }
}
}
