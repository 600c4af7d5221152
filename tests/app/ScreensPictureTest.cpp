#include "app/screens/GBonusInfoWnd.h"
#include "app/screens/GClosingWnd.h"
#include "app/screens/GHiScoreWnd.h"
#include "app/screens/GIntroWnd.h"
#include "app/screens/GHelpWnd.h"
#include "app/screens/GMenuWnd.h"
#include "app/screens/GOptionsWnd.h"
#include "app/screens/GPickGameWnd.h"
#include "app/GOptions.h"
#include "app/screens/GQuitTheGameWnd.h"
#include "app/screens/GTop10Wnd.h"

#include "OffscreenWindow.h"
#include "ScreenOwner.h"
#include "support/GoldenPicture.h"
#include "render/OGLRenderer.h"
#include "ui/O3DCheckbox.h"
#include "ui/O3DInterface.h"
#include "ui/O3DSlider.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {
// Half the game's window: the view still spans 1024 x 768 units.
constexpr int WIDTH = 512;
constexpr int HEIGHT = 384;

// The bonus information as the turtle's level opens it.
struct TurtleInfoWnd : GBonusInfoWnd {
    bool Init(GIScreenOwner* newOwner, int keep, int command)
    {
        return GBonusInfoWnd::Init(newOwner, keep, command, "info_turtle.yrn");
    }
};

std::string Golden(const std::string& shot)
{
    return std::string(GLIMMER_SOURCE_DIR) + "/tests/app/golden/" + shot;
}

// Draws a screen as the program shows it: on its own root, inited on the
// generated data, updated with frames until shown (the intro: once), posed,
// then its own Draw over a cleared picture.
template <class Screen>
PpmPicture Shoot(RecordingOwner& owner, float frameMs, int frames,
    const std::function<void(Screen&)>& pose = nullptr)
{
    O3DInterface root;
    root.SetViewportSize(WIDTH, HEIGHT);
    auto* screen = new Screen();
    root.AddChild(screen);
    EXPECT_TRUE(screen->Init(&owner, 1, 0));
    for (int i = 0; i < frames; ++i) {
        root.Update(frameMs);
    }
    if (pose) {
        pose(*screen);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screen->Draw();
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return PpmPicture::ReadFrameBuffer(0, 0, WIDTH, HEIGHT);
}

// The intro before its fade (at 1000 of its 3000 ms) and the shown menu, quit confirmation and closing
// picture and the game choice on Mesa's offscreen driver, each against its golden picture
// (tests/app/golden/make_screens_golden.sh).
TEST(ScreensPicture, TheScreensMatchTheirGoldenPictures)
{
    DriverAllocations driver;
    OVideoBuffer request = OffscreenRequest();
    std::unique_ptr<SurfaceWindow> window = OpenOffscreenWindow(request, WIDTH, HEIGHT);
    if (window == nullptr) {
        GTEST_SKIP() << "no offscreen OpenGL context";
    }
    auto renderer = std::make_unique<OGLRenderer>();
    ASSERT_TRUE(renderer->Open(window.get(), &request));
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    {
        InRunFolder run;
        ASSERT_TRUE(run.entered);
        g_UICamera = OCamera();
        RecordingOwner owner;
        owner.width = WIDTH;
        owner.height = HEIGHT;
        // The level text's camera on the picture's size.
        const OCamera screenCamera = g_ScreenCamera;
        g_ScreenCamera.SetViewport(0, 0, WIDTH, HEIGHT);
        // As the program: the intro comes first and sets the camera up.
        GIntroWnd::SetupCamera(WIDTH, HEIGHT);
        struct Shot {
            const char* name;
            std::function<PpmPicture()> take;
        };
        const Shot shots[] = {
            {"intro_shot.ppm", [&] { return Shoot<GIntroWnd>(owner, 1000.0f, 1); }},
            // The three looks side by side: continue hovered, options pressed.
            {"menu_shot.ppm",
                [&] {
                    return Shoot<GMenuWnd>(owner, 100.0f, 10, [](GMenuWnd& menu) {
                        menu.GetButton(1)->SetState(CTRL_HOVER, true);
                        menu.GetButton(2)->SetState(CTRL_PRESSED, true);
                    });
                }},
            {"quit_shot.ppm", [&] { return Shoot<GQuitTheGameWnd>(owner, 100.0f, 10); }},
            {"closing_shot.ppm", [&] { return Shoot<GClosingWnd>(owner, 100.0f, 10); }},
            {"help_shot.ppm", [&] { return Shoot<GHelpWnd>(owner, 100.0f, 10); }},
            // The last page, the OK button hovered.
            {"help_last_shot.ppm",
                [&] {
                    return Shoot<GHelpWnd>(owner, 100.0f, 10, [](GHelpWnd& help) {
                        help.OnChildClick(help.GetBonusesTab(), 1, nullptr);
                        help.OnChildClick(help.GetDown(), 1, nullptr);
                        help.GetOk()->SetState(CTRL_HOVER, true);
                    });
                }},
            // Over no "top.dat": ten empty rows, row 0 violet, no Clear.
            {"top10_shot.ppm", [&] { return Shoot<GTop10Wnd>(owner, 100.0f, 10); }},
            {"hi_score_shot.ppm",
                [&] {
                    g_Options.iScore = 4711;
                    g_Options.iPlayerName = "Kapitan Nemo";
                    PpmPicture picture = Shoot<GHiScoreWnd>(owner, 100.0f, 10);
                    g_Options = GOptions();
                    return picture;
                }},
            // The box ticked, OK hovered.
            {"bonus_info_shot.ppm",
                [&] {
                    return Shoot<TurtleInfoWnd>(owner, 100.0f, 10, [](TurtleInfoWnd& info) {
                        info.GetCheckbox()->Select(1);
                        info.GetOk()->SetState(CTRL_HOVER, true);
                    });
                }},
            // A returning player at level 3, the level-up arrow hovered.
            {"pick_shot.ppm",
                [&] {
                    g_Options.iFirstStart = false;
                    g_Options.iLevel = 2;
                    g_Options.iMaxLevelArcade = 5;
                    return Shoot<GPickGameWnd>(owner, 100.0f, 10,
                        [](GPickGameWnd& pick) { pick.GetLevelUp()->SetState(CTRL_HOVER, true); });
                }},
            // Music off at 30 %, sound at 75 %, 800 x 600 chosen, the sound
            // thumb and OK hovered.
            {"options_shot.ppm",
                [&] {
                    g_Options.iMusic = false;
                    g_Options.iMusicVolume = 19660;
                    g_Options.iSoundVolume = 49151;
                    g_Options.iResolution = 0;
                    PpmPicture picture = Shoot<GOptionsWnd>(owner, 100.0f, 10, [](GOptionsWnd& options) {
                        options.GetSoundSlider()->GetThumb()->SetState(CTRL_HOVER, true);
                        options.GetOk()->SetState(CTRL_HOVER, true);
                    });
                    g_Options = GOptions();
                    return picture;
                }},
        };
        for (const Shot& shot : shots) {
            SCOPED_TRACE(shot.name);
            const PpmPicture picture = shot.take();
            ASSERT_TRUE(picture.Write(std::string(here) + "/" + shot.name));
            ExpectLikeGolden(picture, Golden(shot.name), "tests/app/golden/make_screens_golden.sh");
        }
        g_Options = GOptions();
        g_ScreenCamera = screenCamera;
    }
    renderer.reset();
}
} // namespace
