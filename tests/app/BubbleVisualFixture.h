#pragma once

#include "app/scene/GResources.h"
#include "app/scene/GVisualSpace.h"
#include "app/visuals/GVBubble.h"
#include "core/OSound.h"
#include "platform/PDisplay.h"
#include "platform/PRandom.h"
#include "render/OGLRenderer.h"
#include "render/OScreenMode.h"
#include "support/FakeAudioSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A display that offers nothing: the scene made for the visuals never shows.
class BlankDisplay : public PDisplay {
public:
    std::optional<PDisplayMode> GetCurrentMode() override { return PDisplayMode{}; }
    std::vector<PDisplayMode> ListModes() override { return {}; }
    bool SetFullScreenMode(PWindow*, const PDisplayMode&) override { return false; }
    void ApplyFullScreenStyle(PWindow*) override {}
    void ReturnToDesktop(PWindow*) override {}
    PWindowFrame GetFrame(PWindow*) override { return {}; }
    void SetStyle(PWindow*, uint32_t) override {}
    void PlaceWindow(PWindow*, int, int, int, int) override {}
    PWindow* FindThreadWindow() override { return nullptr; }
};

// The scene without a window (and by default without a renderer); it records
// the splashes.
class SplashScene : public GVisualSpace {
public:
    struct Splash {
        double x, y, strength;
    };
    explicit SplashScene(GSceneHooks hooks = NoRenderer()) : GVisualSpace(nullptr, std::move(hooks)) {}
    void SplashAt(double x, double y, double strength) override { splashes.push_back({x, y, strength}); }
    static GSceneHooks NoRenderer()
    {
        GSceneHooks hooks;
        hooks.makeRenderer = [] { return std::unique_ptr<OGLRenderer>(); };
        return hooks;
    }
    std::vector<Splash> splashes;
};

// The generated shared resources, read from the run folder the first time a
// suite needs them.
inline void LoadSharedResourcesOnce()
{
    if (g_Resources.models.empty()) {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(GLIMMER_RUN_DIR);
        ASSERT_TRUE(g_Resources.Load());
        std::filesystem::current_path(here);
    }
}

// The generated shared resources, a recording scene as g_Scene, and g_Sound
// on a fake sink with the appearance sounds loaded, seeded.
class BubbleVisualTest : public testing::Test {
protected:
    static void SetUpTestSuite() { LoadSharedResourcesOnce(); }

    BubbleVisualTest()
    {
        SetScreenModeDisplay(&display);
        scene = std::make_unique<SplashScene>();
        g_Scene = scene.get();
        PSeedRandom(35);
        EXPECT_TRUE(sound.SetDirectSound(true));
        // Voice n plays effect n.
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(GLIMMER_RUN_DIR);
        for (int id = 0; id < OSound::EFFECT_COUNT; ++id) {
            EXPECT_TRUE(sound.Load(id, "sounds/" + std::to_string(id) + ".wav"));
        }
        std::filesystem::current_path(here);
        g_Sound = &sound;
    }
    ~BubbleVisualTest() override
    {
        g_Sound = nullptr;
        g_Scene = nullptr;
        scene.reset();
        SetScreenModeDisplay(nullptr);
    }

    // The effects started since the last call, by id; every sound then ends.
    std::vector<int> Played()
    {
        std::vector<int> ids;
        for (size_t i = 0; i < sink.voices.size(); ++i) {
            if (sink.voices[i].starts > 0) {
                ids.push_back(static_cast<int>(i));
                sink.voices[i].starts = 0;
            }
        }
        sink.Finish();
        return ids;
    }

    // Milliseconds of dt steps until the visual reports 7; -1 after limit.
    static double UntilFinished(GVBubble& visual, double dt, double limit = 5000.0)
    {
        for (double t = dt; t <= limit; t += dt) {
            visual.Update(dt);
            if (visual.state == GVB_FINISHED) {
                return t;
            }
        }
        return -1.0;
    }

    BlankDisplay display;
    std::unique_ptr<SplashScene> scene;
    FakeAudioSink sink;
    OSound sound{sink};
};
