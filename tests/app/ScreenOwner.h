#pragma once

#include "app/screens/GIScreenOwner.h"
#include "app/screens/GInterface.h"
#include "render/OCamera.h"

#include <unistd.h>

#include <string>
#include <vector>

// Records what the screens ask of the application.
class RecordingOwner : public GIScreenOwner {
public:
    void SetFinishedScreen(GInterface* screen) override { finished.push_back(screen); }
    void Dispatch(int command) override { dispatched.push_back(command); }
    void ApplyResolution() override { ++resolutions; }
    int GetClientWidth() const override { return width; }
    int GetClientHeight() const override { return height; }

    std::vector<GInterface*> finished;
    std::vector<int> dispatched;
    int resolutions = 0;
    int width = 1024;
    int height = 768;
};

// The generated run folder as the current one, and the UI camera as the
// program has it once the intro has set it up; both restored afterwards.
class InRunFolder {
public:
    InRunFolder()
        : camera(g_UICamera)
    {
        char buffer[4096];
        previous = getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
        entered = chdir(GLIMMER_RUN_DIR) == 0;
    }
    ~InRunFolder()
    {
        g_UICamera = camera;
        if (chdir(previous.c_str()) != 0) {
            previous.clear();
        }
    }
    InRunFolder(const InRunFolder&) = delete;
    InRunFolder& operator=(const InRunFolder&) = delete;

    bool entered = false;

private:
    OCamera camera;
    std::string previous;
};

#include "app/screens/GIntroWnd.h"
#include "core/OSound.h"
#include "support/FakeAudioSink.h"
#include "ui/O3DInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A sound player whose every effect ends at once, telling each play.
class WatchingSink : public FakeAudioSink {
public:
    bool PlaySingle(const PWaveFormat& format, const uint8_t* samples, size_t size) override
    {
        if (onPlay) {
            onPlay();
        }
        return FakeAudioSink::PlaySingle(format, samples, size);
    }
    bool IsSinglePlaying() const override { return false; }

    std::function<void()> onPlay;
};

// Screens opened as the program opens them, on the generated data: on a root
// interface of a 1024 x 768 window whose UI camera the intro has set up, with
// the click sound loaded into a recording player.
class ScreenRun : public ::testing::Test {
protected:
    ScreenRun()
        : savedSound(g_Sound)
    {
        EXPECT_TRUE(run.entered);
        g_UICamera = OCamera();
        GIntroWnd::SetupCamera(1024, 768);
        root.SetViewportSize(1024, 768);
        sound = std::make_unique<OSound>(sink);
        EXPECT_TRUE(sound->Load(GInterface::CLICK_SOUND, "SOUNDS\\24.wav"));
        g_Sound = sound.get();
    }
    ~ScreenRun() override
    {
        g_Sound = savedSound;
        Close();
    }

    template <class Screen>
    Screen* Open()
    {
        auto* opened = new Screen();
        screen = opened;
        root.AddChild(opened);
        EXPECT_TRUE(opened->Init(&owner, 1, 0));
        return opened;
    }
    // Takes the open screen, if any, off the root and deletes it.
    void Close()
    {
        if (screen != nullptr) {
            root.RemoveChild(screen);
            delete screen;
            screen = nullptr;
        }
    }
    // The intro with the result the dispatcher gives it.
    GIntroWnd* OpenIntro()
    {
        auto* intro = new GIntroWnd();
        screen = intro;
        root.AddChild(intro);
        EXPECT_TRUE(intro->Init(&owner, 0, 17));
        return intro;
    }
    // One long frame shows an opening screen.
    void Show()
    {
        root.Update(1000.0f);
        ASSERT_EQ(screen->GetScreenState(), GInterface::SCREEN_SHOWN);
    }
    // As the window hands a key on: to the open screen, then to its root.
    void Key(int key)
    {
        bool allow = true;
        screen->OnKeyDown(key, &allow);
        allow = true;
        root.OnKeyDown(key, &allow);
        allow = true;
        screen->OnKeyUp(key, &allow);
        allow = true;
        root.OnKeyUp(key, &allow);
    }
    // A left click at a window point, y counted up from the bottom.
    void ClickAt(float x, float y)
    {
        bool allow = true;
        root.OnMouseMove(static_cast<int>(x), static_cast<int>(y), &allow);
        allow = true;
        root.OnKeyDown(OInterface::KEY_LEFT_BUTTON, &allow);
        allow = true;
        root.OnKeyUp(OInterface::KEY_LEFT_BUTTON, &allow);
    }
    void Click(const OControl* control) { ClickAt((control->x0 + control->x1) * 0.5f, (control->y0 + control->y1) * 0.5f); }
    size_t Sounds() const { return sink.singlePlays.size(); }

    InRunFolder run;
    RecordingOwner owner;
    O3DInterface root;
    WatchingSink sink;
    std::unique_ptr<OSound> sound;
    OSound* savedSound;
    GInterface* screen = nullptr;
};
