/*
 * Checks how the OpenGL version, the extension string and the table of extension rows and entry
 * points are filled. Nearly all tests hand the loader a FakeDriver's answers through an
 * OGLExtensionSource and then read the global results, which each load writes anew, so a test has
 * to load before it looks at them. The row test needs no load because it reads the table's fixed
 * names and counts. The last test opens a real window and asks the actual driver.
 */
#include "render/OGLExtensions.h"

#include "render/OGLExtensionTable.h"
#include "platform/PWindow.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>

namespace {
// A driver that offers the given strings and hands out a distinct address for
// every name it is asked for.
struct FakeDriver {
    const char* version = "1.5.0";
    std::string extensions;
    // Without a value there is no window-system string at all, which differs from an empty one.
    std::optional<std::string> windowSystem;
    PGLWindowSystem kind = PGLWindowSystem::GLX;
    std::map<std::string, int> asked;
    char addresses[4096] = {};

    // The functions hold a pointer to this driver, so it must outlive the source and must not
    // move. They read the strings at the time of the call, whereas the window system's kind is
    // copied here.
    OGLExtensionSource Source()
    {
        OGLExtensionSource s;
        s.getString = [this](unsigned int name) -> const char* {
            if (name == GL_VERSION) {
                return version;
            }
            return name == GL_EXTENSIONS ? extensions.c_str() : nullptr;
        };
        s.resolve = [this](const char* name) -> void* {
            ++asked[name];
            // The address only has to be non-null. It points into a plain array and must not be
            // called.
            return &addresses[std::hash<std::string>{}(name) % sizeof(addresses)];
        };
        s.windowSystemExtensions = [this] { return windowSystem; };
        s.windowSystem = kind;
        return s;
    }
};

TEST(OGLExtensions, VersionRule)
{
    struct Case {
        const char* text;
        int expected;
    };
    // The digits up to the second dot are strung together and everything between them is skipped.
    // In "1.2 build 6.4" the second dot follows the 6, which gives 126; the Mesa text gives 4, 5
    // and 22, so 4522. "0.9" gives 9 and is raised to 10, and a number too large for an int stops
    // at INT_MAX.
    const Case cases[] = {
        {"1.5.0", 15},
        {"2.0.1", 20},
        {"1.1", 11},
        {"0.9", 10}, // raised to the minimum
        {"1.2 build 6.4", 126},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4522},
        {"1.99999999999999.3", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeDriver driver;
        driver.version = c.text;
        LoadGLExtensions(nullptr, driver.Source());
        EXPECT_EQ(g_GLVersion, c.expected);
    }
    FakeDriver none;
    none.version = nullptr;
    // A driver without a version string must leave the earlier value alone; 37 is a number that no
    // load here would produce.
    g_GLVersion = 37;
    LoadGLExtensions(nullptr, none.Source());
    EXPECT_EQ(g_GLVersion, 37);
    EXPECT_EQ(ParseGLVersion(nullptr, GL_VERSION_BEFORE_LOAD), 11);
}

TEST(OGLExtensions, BufferIsCutAt8191)
{
    FakeDriver driver;
    driver.windowSystem = "GLX_ARB_multisample GLX_EXT_swap_control";
    // The buffer keeps 8191 characters and the terminating zero. A string that fills it leaves no
    // room even for the separating blank.
    driver.extensions = std::string(9000, 'x');
    LoadGLExtensions(nullptr, driver.Source());
    EXPECT_EQ(std::strlen(g_GLExtensions), 8191u);
    EXPECT_EQ(std::strchr(g_GLExtensions, ' '), nullptr); // no blank, no window-system string

    // 8189 characters, the blank and the first letter of the window-system string make exactly
    // 8191.
    driver.extensions = std::string(8189, 'x');
    LoadGLExtensions(nullptr, driver.Source());
    EXPECT_EQ(std::strlen(g_GLExtensions), 8191u);
    EXPECT_EQ(std::string(g_GLExtensions + 8189), " G");

    // The shorter result shows that a GL load starts the buffer afresh instead of adding to it.
    driver.extensions = "GL_A GL_B";
    LoadGLExtensions(nullptr, driver.Source());
    EXPECT_STREQ(g_GLExtensions, "GL_A GL_B GLX_ARB_multisample GLX_EXT_swap_control");
    // This load appends the window-system string to what is there and does not look for repeats,
    // so two calls leave three copies in all.
    LoadWGLExtensions(nullptr, driver.Source());
    LoadWGLExtensions(nullptr, driver.Source());
    EXPECT_STREQ(g_GLExtensions,
        "GL_A GL_B GLX_ARB_multisample GLX_EXT_swap_control GLX_ARB_multisample GLX_EXT_swap_control"
        " GLX_ARB_multisample GLX_EXT_swap_control");
}

TEST(OGLExtensions, PresenceBySubstringAndPointersWhateverTheFlag)
{
    FakeDriver driver;
    driver.extensions = "GL_EXT_texture3D GL_ARB_multitexture GL_SGIS_generate_mipmap";
    LoadGLExtensions(nullptr, driver.Source());
    const OGLExtensionTable& t = g_GLExtensionTable;
    // Presence is a plain substring search, so a name counts as present when a longer one contains
    // it. The reverse does not hold: GL_EXT_texture_object is not found in this string.
    EXPECT_TRUE(t.IsPresent(OGLExtensionTable::FindRow("GL_EXT_texture"))); // part of GL_EXT_texture3D
    EXPECT_TRUE(t.IsPresent(OGLExtensionTable::FindRow("GL_EXT_texture3D")));
    EXPECT_FALSE(t.IsPresent(OGLExtensionTable::FindRow("GL_EXT_texture_object")));
    EXPECT_TRUE(t.IsPresent(OGLExtensionTable::ARB_MULTITEXTURE));
    EXPECT_TRUE(t.IsPresent(OGLExtensionTable::SGIS_GENERATE_MIPMAP));
    EXPECT_FALSE(t.IsPresent(OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS));

    // Absent rows still get every pointer the driver hands out.
    EXPECT_NE(t.GetEntry(OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS, "glDrawRangeElementsEXT"), nullptr);
    int nvFence = OGLExtensionTable::FindRow("GL_NV_fence");
    // Entry 0 may only be read once the row is known to have entries.
    ASSERT_GT(OGLExtensionTable::GetEntryCount(nvFence), 0);
    EXPECT_NE(t.GetEntry(nvFence, 0), nullptr);
    EXPECT_EQ(t.GetEntry(OGLExtensionTable::ARB_MULTITEXTURE, "glNoSuchFunction"), nullptr);
    // One load asks for each entry point once.
    EXPECT_EQ(driver.asked["glMultiTexCoord2fvARB"], 1);
    EXPECT_EQ(driver.asked.count("wglChoosePixelFormatARB"), 0u); // no WGL: never asked for
    EXPECT_EQ(t.GetEntry(OGLExtensionTable::WGL_ARB_PIXEL_FORMAT, "wglChoosePixelFormatARB"), nullptr);
}

TEST(OGLExtensions, RowsAndEntryPointsTheSystemReads)
{
    struct Row {
        int index;
        const char* name;
        int entries;
    };
    // The constants are row indices, so inserting a row in the table without moving them would
    // make them name another extension. An entry count of 0 marks an extension that brings no
    // functions.
    const Row rows[] = {
        {OGLExtensionTable::ARB_MULTITEXTURE, "GL_ARB_multitexture", 34},
        {OGLExtensionTable::ARB_TEXTURE_ENV_ADD, "GL_ARB_texture_env_add", 0},
        {OGLExtensionTable::ARB_TEXTURE_ENV_COMBINE, "GL_ARB_texture_env_combine", 0},
        {OGLExtensionTable::ARB_TEXTURE_ENV_DOT3, "GL_ARB_texture_env_dot3", 0},
        {OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS, "GL_EXT_draw_range_elements", 1},
        {OGLExtensionTable::EXT_TEXTURE_FILTER_ANISOTROPIC, "GL_EXT_texture_filter_anisotropic", 0},
        {OGLExtensionTable::SGIS_GENERATE_MIPMAP, "GL_SGIS_generate_mipmap", 0},
        {OGLExtensionTable::WGL_ARB_EXTENSIONS_STRING, "WGL_ARB_extensions_string", 1},
        {OGLExtensionTable::WGL_ARB_MULTISAMPLE, "WGL_ARB_multisample", 0},
        {OGLExtensionTable::WGL_ARB_PBUFFER, "WGL_ARB_pbuffer", 5},
        {OGLExtensionTable::WGL_ARB_PIXEL_FORMAT, "WGL_ARB_pixel_format", 3},
        {OGLExtensionTable::WGL_ARB_RENDER_TEXTURE, "WGL_ARB_render_texture", 3},
        {OGLExtensionTable::WGL_EXT_SWAP_CONTROL, "WGL_EXT_swap_control", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(OGLExtensionTable::GetName(r.index), r.name);
        EXPECT_EQ(OGLExtensionTable::GetEntryCount(r.index), r.entries);
    }
    EXPECT_STREQ(OGLExtensionTable::GetEntryName(OGLExtensionTable::ARB_MULTITEXTURE, 0), "glActiveTextureARB");
    // Entries count from 0, so the last of 34 is number 33.
    EXPECT_STREQ(OGLExtensionTable::GetEntryName(OGLExtensionTable::ARB_MULTITEXTURE, 33), "glMultiTexCoord4svARB");
    EXPECT_STREQ(OGLExtensionTable::GetEntryName(OGLExtensionTable::WGL_ARB_PIXEL_FORMAT, 2), "wglChoosePixelFormatARB");
    // The groups: GL rows then WGL rows, each in ASCII order.
    for (int row = 1; row < OGLExtensionTable::ROW_COUNT; ++row) {
        // The order holds within each group only, so the first WGL row is not compared with the
        // last GL row. The strict comparison also rules out a name that occurs twice.
        if (row != OGLExtensionTable::GL_ROW_COUNT) {
            EXPECT_LT(std::strcmp(OGLExtensionTable::GetName(row - 1), OGLExtensionTable::GetName(row)), 0) << row;
        }
    }
    EXPECT_EQ(std::strncmp(OGLExtensionTable::GetName(OGLExtensionTable::GL_ROW_COUNT), "WGL_", 4), 0);
    // An unknown name and a null name both give -1, which is no valid row index.
    EXPECT_EQ(OGLExtensionTable::FindRow("GL_NO_such"), -1);
    EXPECT_EQ(OGLExtensionTable::FindRow(nullptr), -1);
}

TEST(OGLExtensions, WindowSystemFlags)
{
    struct Case {
        const char* name;
        PGLWindowSystem kind;
        std::optional<std::string> ws;
        const char* gl;
        // The expected flags of the WGL rows. The one for pbuffer also serves for render texture,
        // as the two must agree in every case.
        bool string, pixelFormat, multisample, pbuffer, swap;
    };
    // The WGL rows describe what the window system can do, whatever it is called there. The first
    // GLX case offers multisampling, swap control and framebuffer objects under their own names;
    // the bare one offers none of them and keeps only the first two flags. EGL reports
    // multisampling and swap control although its strings name neither. Without a context all are
    // false.
    const Case cases[] = {
        {"glx", PGLWindowSystem::GLX, "GLX_ARB_multisample GLX_MESA_swap_control", "GL_ARB_framebuffer_object", true, true,
            true, true, true},
        {"bare glx", PGLWindowSystem::GLX, "GLX_SGIX_fbconfig", "GL_ARB_multitexture", true, true, false, false, false},
        {"egl", PGLWindowSystem::EGL, "EGL_KHR_image", "GL_EXT_framebuffer_object", true, true, true, true, true},
        {"no context", PGLWindowSystem::NONE, std::nullopt, "", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDriver driver;
        driver.kind = c.kind;
        driver.windowSystem = c.ws;
        driver.extensions = c.gl;
        LoadGLExtensions(nullptr, driver.Source());
        const OGLExtensionTable& t = g_GLExtensionTable;
        EXPECT_EQ(t.IsPresent(OGLExtensionTable::WGL_ARB_EXTENSIONS_STRING), c.string);
        EXPECT_EQ(t.IsPresent(OGLExtensionTable::WGL_ARB_PIXEL_FORMAT), c.pixelFormat);
        EXPECT_EQ(t.IsPresent(OGLExtensionTable::WGL_ARB_MULTISAMPLE), c.multisample);
        EXPECT_EQ(t.IsPresent(OGLExtensionTable::WGL_ARB_PBUFFER), c.pbuffer);
        EXPECT_EQ(t.IsPresent(OGLExtensionTable::WGL_ARB_RENDER_TEXTURE), c.pbuffer);
        EXPECT_EQ(t.IsPresent(OGLExtensionTable::WGL_EXT_SWAP_CONTROL), c.swap);
        // This WGL row has no counterpart in any of the cases and must stay absent throughout.
        EXPECT_FALSE(t.IsPresent(OGLExtensionTable::FindRow("WGL_I3D_genlock")));
    }
}

TEST(OGLExtensions, SystemSourceGivesOwnSwapControl)
{
    FakeDriver driver;
    OGLExtensionSource source = driver.Source();
    // Only the substitutes come from the real system; strings and addresses are still the fake
    // driver's.
    source.substitute = OGLExtensionSource::System().substitute;
    LoadGLExtensions(nullptr, source);
    // The substitute is the program's own function, so the entry must be that exact address and
    // not one from the driver.
    EXPECT_EQ(g_GLExtensionTable.GetEntry(OGLExtensionTable::WGL_EXT_SWAP_CONTROL, "wglSwapIntervalEXT"),
        reinterpret_cast<void*>(&PGLSwapIntervalEXT));
    // A WGL function without a substitute stays null, since the driver is not asked for it here.
    EXPECT_EQ(g_GLExtensionTable.GetEntry(OGLExtensionTable::WGL_ARB_PBUFFER, 0), nullptr);
}

TEST(OGLExtensions, RealContextOffersWhatTheSystemReads)
{
    // The hint has to be set before SDL starts its video part. The offscreen driver lets the test
    // run without a display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    PWindowRequest request;
    request.title = "Glimmerdeep";
    request.clientWidth = 64;
    request.clientHeight = 64;
    // Kept to the end of the process, as the game keeps its context: once SDL
    // unloads the driver, the driver's one-time allocations look like leaks.
    static PWindow* window = PCreateSystemWindow(request).release();
    ASSERT_NE(window, nullptr);
    // The driver answers for the context that is current on this thread, so this must come before
    // the load.
    ASSERT_TRUE(window->MakeContextCurrent());
    LoadGLExtensions(nullptr);
    // By the digit rule, version 1.4 reads as 14.
    EXPECT_GE(g_GLVersion, 14);
    const int rows[] = {OGLExtensionTable::ARB_MULTITEXTURE, OGLExtensionTable::ARB_TEXTURE_ENV_ADD,
        OGLExtensionTable::ARB_TEXTURE_ENV_COMBINE, OGLExtensionTable::ARB_TEXTURE_ENV_DOT3,
        OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS, OGLExtensionTable::EXT_TEXTURE_FILTER_ANISOTROPIC,
        OGLExtensionTable::SGIS_GENERATE_MIPMAP, OGLExtensionTable::WGL_ARB_EXTENSIONS_STRING,
        OGLExtensionTable::WGL_ARB_MULTISAMPLE, OGLExtensionTable::WGL_ARB_PBUFFER,
        OGLExtensionTable::WGL_ARB_PIXEL_FORMAT, OGLExtensionTable::WGL_ARB_RENDER_TEXTURE,
        OGLExtensionTable::WGL_EXT_SWAP_CONTROL};
    for (int row : rows) {
        EXPECT_TRUE(g_GLExtensionTable.IsPresent(row)) << OGLExtensionTable::GetName(row);
    }
    const char* used[] = {"glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord2fvARB"};
    for (const char* name : used) {
        EXPECT_NE(g_GLExtensionTable.GetEntry(OGLExtensionTable::ARB_MULTITEXTURE, name), nullptr) << name;
    }
    EXPECT_NE(g_GLExtensionTable.GetEntry(OGLExtensionTable::EXT_DRAW_RANGE_ELEMENTS, 0), nullptr);
    // GetFunction casts the stored address to the given type, so the type must match the
    // function's real signature.
    auto swapInterval =
        g_GLExtensionTable.GetFunction<int (*)(int)>(OGLExtensionTable::WGL_EXT_SWAP_CONTROL, "wglSwapIntervalEXT");
    ASSERT_NE(swapInterval, nullptr);
    (void)swapInterval(0); // may be refused; must not crash
}
}
