/*
 * Runs the options screen with simulated mouse and keys and watches g_Options, g_Sound, the music
 * player and the owner. The sound and music boxes act at the click, sliders are read into the
 * volumes by the next Update, and a chosen resolution waits for OK. OK keeps the settings and Back
 * puts back those found on opening, so tests set g_Options before they open the screen. Music
 * starts are counted as opens of the fake sequencer, which already stands at one when a test body
 * begins.
 */
#include "app/screens/GOptionsWnd.h"

#include "app/GOptions.h"
#include "app/screens/GCommand.h"

#include "ScreenOwner.h"
#include "core/OMusic.h"
#include "support/FakeSequencer.h"
#include "support/TempFolder.h"
#include "support/TestWave.h"
#include "ui/O3DCheckbox.h"
#include "ui/O3DSlider.h"

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {
// The options screen over the generated scene, with a music player of two
// tracks on a recording sequencer as g_Music.
class Options : public ScreenRun {
protected:
    // g_Music is switched over only once the player runs and its first track has been opened, so a
    // test can wait for two opens to prove a restart.
    Options()
        : savedMusic(g_Music)
    {
        // The folder of the tracks became the current one.
        EXPECT_EQ(chdir(GLIMMER_RUN_DIR), 0);
        g_Options = GOptions();
        for (int id = 0; id < 2; ++id) {
            tracks.Write("t" + std::to_string(id) + ".mid", TinyMidi());
            EXPECT_TRUE(music->AddTrack(id, tracks.Path() + "/t" + std::to_string(id) + ".mid"));
        }
        music->Play(OMusic::RANDOM_TRACK);
        EXPECT_TRUE(sequencer->WaitForOpens(1));
        g_Music = music.get();
    }
    ~Options() override
    {
        // The members are destroyed after this body, so g_Music must stop pointing at music here.
        g_Music = savedMusic;
        g_Options = GOptions();
    }

    GOptionsWnd* OpenShown()
    {
        GOptionsWnd* options = Open<GOptionsWnd>();
        Show();
        return options;
    }
    // Presses the slider's thumb, drags it to window x and lets go.
    void Drag(const O3DSlider* slider, float x)
    {
        // The path runs along x, so y stays on the thumb's middle throughout. The pointer moves
        // there before the button goes down, so the press lands on the thumb.
        const O3DButton* thumb = slider->GetThumb();
        const int y = static_cast<int>((thumb->y0 + thumb->y1) * 0.5f);
        // Handed to the handlers by address, allow may come back changed, so it is set again
        // before each event.
        bool allow = true;
        root.OnMouseMove(static_cast<int>((thumb->x0 + thumb->x1) * 0.5f), y, &allow);
        allow = true;
        root.OnKeyDown(OInterface::KEY_LEFT_BUTTON, &allow);
        allow = true;
        root.OnMouseMove(static_cast<int>(x), y, &allow);
        allow = true;
        root.OnKeyUp(OInterface::KEY_LEFT_BUTTON, &allow);
    }

    // The order counts: music is built from the sink and the sequencer and, as members die in
    // reverse, goes before them.
    TempFolder tracks;
    FakeAudioSink musicSink;
    std::shared_ptr<FakeSequencer> sequencer = std::make_shared<FakeSequencer>();
    std::unique_ptr<OMusic> music = std::make_unique<OMusic>(musicSink, sequencer, 10);
    OMusic* savedMusic;
};

TEST_F(Options, ControlsComeInOrderWithTheirNamesAndTheOptionsStates)
{
    // Opposite settings for the two pairs, music off and silent against sound on and full, so that
    // swapped controls would be noticed.
    g_Options.iMusic = false;
    g_Options.iSound = true;
    g_Options.iMusicVolume = 0;
    g_Options.iSoundVolume = 65535;
    g_Options.iResolution = 0;
    g_Options.iShowBonusInfo = false;
    GOptionsWnd* options = OpenShown();
    const std::vector<OControl*>& children = options->GetChildren();
    ASSERT_EQ(children.size(), 9u);
    const OControl* order[9] = {options->GetMusicBox(), options->GetMusicSlider(), options->GetSoundBox(),
        options->GetSoundSlider(), options->GetBox800(), options->GetBox1024(), options->GetHintsBox(),
        options->GetOk(), options->GetBack()};
    const char* names[9] = {"cbMusic", "slMusic", "cbSound", "slSound", "", "", "cbShowHints", "", ""};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[i], order[i]);
        if (names[i][0] != 0) {
            EXPECT_EQ(children[i]->GetName(), names[i]);
        }
        EXPECT_FALSE(children[i]->drawn);
    }
    EXPECT_EQ(options->GetMusicBox()->GetIndex(), 0);
    EXPECT_EQ(options->GetSoundBox()->GetIndex(), 1);
    // Index 1 is the marked state. Resolution 0 marks the 800 box and leaves the 1024 box at 0.
    EXPECT_EQ(options->GetBox800()->GetIndex(), 1);
    EXPECT_EQ(options->GetBox1024()->GetIndex(), 0);
    EXPECT_EQ(options->GetHintsBox()->GetIndex(), 0);
    EXPECT_FLOAT_EQ(options->GetMusicSlider()->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(options->GetSoundSlider()->GetValue(), 1.0f);
    // Each thumb sits on its measured path at its value, as the shown screen
    // has it, so dragging follows the pointer. The path is measured before
    // the screen's quarter turn: only its x, which the turn keeps, counts.
    for (const O3DSlider* slider : {options->GetMusicSlider(), options->GetSoundSlider()}) {
        EXPECT_GT(slider->GetSquaredLength(), 100.0f);
        const O3DButton* thumb = slider->GetThumb();
        const float v = slider->GetValue();
        // Linear between the ends: value 0 puts the thumb's centre at the start's x, value 1 at
        // the end's x. Half a unit of slack is allowed.
        EXPECT_NEAR((thumb->x0 + thumb->x1) * 0.5f, slider->GetStart().x + v * (slider->GetEnd().x - slider->GetStart().x), 0.5f);
        EXPECT_EQ(slider->GetStart().y, slider->GetEnd().y);
    }
}

TEST_F(Options, TheMusicBoxTwiceStopsThenStartsARandomTrackAndKeepsTheFlag)
{
    GOptionsWnd* options = OpenShown();
    ASSERT_TRUE(music->IsPlaying());
    Click(options->GetMusicBox());
    EXPECT_FALSE(g_Options.iMusic);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(options->GetMusicBox()->GetIndex(), 0);
    Click(options->GetMusicBox());
    EXPECT_TRUE(g_Options.iMusic);
    EXPECT_TRUE(music->IsPlaying());
    // The fixture made the first open, so the second is the restart.
    EXPECT_TRUE(sequencer->WaitForOpens(2));
    EXPECT_EQ(Sounds(), 2u);
    EXPECT_EQ(options->GetScreenState(), GInterface::SCREEN_SHOWN);
}

TEST_F(Options, TheSoundBoxSwitchesTheEffectsAtOnce)
{
    GOptionsWnd* options = OpenShown();
    Click(options->GetSoundBox());
    EXPECT_FALSE(g_Options.iSound);
    EXPECT_FALSE(g_Sound->IsEnabled());
    Click(options->GetSoundBox());
    EXPECT_TRUE(g_Options.iSound);
    EXPECT_TRUE(g_Sound->IsEnabled());
}

TEST_F(Options, ASliderAtItsEndGivesFullVolumeNextFrameAndBackRestoresEverything)
{
    g_Options.iResolution = 1;
    g_Options.iShowBonusInfo = true;
    const int soundVolume = g_Options.iSoundVolume;
    const int musicVolume = g_Options.iMusicVolume;
    GOptionsWnd* options = OpenShown();
    // The pointer goes far to either side; the values have to stop at 1 and 0.
    Drag(options->GetSoundSlider(), 1020.0f);
    Drag(options->GetMusicSlider(), 0.0f);
    EXPECT_FLOAT_EQ(options->GetSoundSlider()->GetValue(), 1.0f);
    // A drag moves only the slider; this frame carries its value over: 1.0 becomes 65535 and 0.0
    // becomes 0.
    root.Update(10.0f);
    EXPECT_EQ(g_Options.iSoundVolume, 65535);
    EXPECT_EQ(g_Sound->GetVolume(), 65535);
    EXPECT_EQ(g_Options.iMusicVolume, 0);
    EXPECT_EQ(music->GetVolume(), 0);
    Click(options->GetSoundBox());
    Click(options->GetMusicBox());
    Click(options->GetBox800());
    Click(options->GetHintsBox());
    // Makes sure the clicks took effect, otherwise finding the old values after Back would prove
    // nothing.
    ASSERT_FALSE(g_Options.iSound);
    ASSERT_FALSE(music->IsPlaying());

    Key(GOptionsWnd::KEY_ESCAPE);
    EXPECT_EQ(options->GetScreenState(), GInterface::SCREEN_CLOSING);
    // Back reports keep 1 with no command; OK reports keep 0 with CMD_OPTIONS_DONE.
    EXPECT_EQ(options->GetResult().keep, 1);
    EXPECT_EQ(options->GetResult().command, CMD_NONE);
    EXPECT_EQ(g_Options.iSoundVolume, soundVolume);
    EXPECT_EQ(g_Sound->GetVolume(), soundVolume);
    EXPECT_EQ(g_Options.iMusicVolume, musicVolume);
    EXPECT_EQ(music->GetVolume(), musicVolume);
    EXPECT_TRUE(g_Options.iSound);
    EXPECT_TRUE(g_Sound->IsEnabled());
    EXPECT_TRUE(g_Options.iMusic);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(g_Options.iResolution, 1);
    EXPECT_TRUE(g_Options.iShowBonusInfo);
    EXPECT_EQ(owner.resolutions, 0);
    // Closing: the sliders no longer set the volumes.
    root.Update(10.0f);
    EXPECT_EQ(g_Options.iSoundVolume, soundVolume);
}

TEST_F(Options, OkKeepsWhatTheControlsSetAndBackAfterNoChangeLeavesTheMusicPlaying)
{
    GOptionsWnd* options = OpenShown();
    Drag(options->GetSoundSlider(), 1020.0f);
    root.Update(10.0f);
    Click(options->GetSoundBox());
    Click(options->GetMusicBox());
    Key(GOptionsWnd::KEY_ENTER);
    ASSERT_EQ(options->GetResult().command, CMD_OPTIONS_DONE);
    EXPECT_EQ(g_Options.iSoundVolume, 65535);
    EXPECT_EQ(g_Sound->GetVolume(), 65535);
    EXPECT_FALSE(g_Options.iSound);
    EXPECT_FALSE(g_Sound->IsEnabled());
    EXPECT_FALSE(g_Options.iMusic);
    EXPECT_FALSE(music->IsPlaying());

    // Back with the music as it was: the playing track is not started again.
    Close();
    // OK kept the changed settings, so they are reset before the screen opens again.
    g_Options = GOptions();
    music->Play(OMusic::RANDOM_TRACK);
    ASSERT_TRUE(sequencer->WaitForOpens(2));
    options = OpenShown();
    Key(GOptionsWnd::KEY_ESCAPE);
    ASSERT_EQ(options->GetScreenState(), GInterface::SCREEN_CLOSING);
    // Waits until the player has polled before counting, so a restart caused by Back would have
    // had time to appear as a third open.
    ASSERT_TRUE(music->WaitForPolls(2, 2000));
    EXPECT_EQ(sequencer->Opens().size(), 2u);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(Options, OkSwitchesTheDisplayOnlyWhenTheResolutionChanged)
{
    enum Box { BOX_800, BOX_1024 };
    // Resolution before, clicks, the choice expected and the display switches expected. 0 stands
    // for the 800 box and 1 for the 1024 box; 7 matches neither, so picking 1024 counts as a
    // change. Going there and back ends at the start and switches nothing.
    const struct {
        const char* name;
        int resolution;
        std::vector<Box> clicks;
        int chosen;
        int switches;
    } cases[] = {
        {"nothing clicked", 1, {}, 1, 0},
        {"800 x 600 twice stays chosen", 0, {BOX_800, BOX_800}, 0, 0},
        {"the other resolution", 1, {BOX_800}, 0, 1},
        {"there and back", 0, {BOX_1024, BOX_800}, 0, 0},
        {"from no known resolution", 7, {BOX_1024}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        owner = RecordingOwner();
        g_Options.iResolution = c.resolution;
        g_Options.iShowBonusInfo = true;
        GOptionsWnd* options = OpenShown();
        for (Box click : c.clicks) {
            Click(click == BOX_800 ? options->GetBox800() : options->GetBox1024());
            // Clicking the box already marked must not clear it, as the case with 800 twice shows.
            root.Update(10.0f);
            // The pair shows the choice again each frame.
            EXPECT_EQ(options->GetBox800()->GetIndex(), click == BOX_800 ? 1 : 0);
            EXPECT_EQ(options->GetBox1024()->GetIndex(), click == BOX_1024 ? 1 : 0);
        }
        // The choice lives in the screen until OK; g_Options still holds the old value.
        EXPECT_EQ(g_Options.iResolution, c.resolution);
        Click(options->GetHintsBox());
        Click(options->GetOk());
        EXPECT_EQ(options->GetChosenResolution(), c.chosen);
        EXPECT_EQ(g_Options.iResolution, c.chosen);
        EXPECT_EQ(owner.resolutions, c.switches);
        EXPECT_FALSE(g_Options.iShowBonusInfo);
        EXPECT_EQ(options->GetResult().keep, 0);
        EXPECT_EQ(options->GetResult().command, CMD_OPTIONS_DONE);
        EXPECT_EQ(options->GetScreenState(), GInterface::SCREEN_CLOSING);
    }
}

TEST_F(Options, EnterAndEscapeActOnlyWhileShownWithTheClickSound)
{
    GOptionsWnd* options = Open<GOptionsWnd>();
    // One short frame, so the screen is still growing and takes no keys.
    root.Update(10.0f);
    ASSERT_EQ(options->GetScreenState(), GInterface::SCREEN_OPENING);
    for (int key : {GOptionsWnd::KEY_ENTER, GOptionsWnd::KEY_ESCAPE}) {
        Key(key);
    }
    EXPECT_EQ(options->GetScreenState(), GInterface::SCREEN_OPENING);
    EXPECT_EQ(Sounds(), 0u);
    Show();
    Key(GOptionsWnd::KEY_ENTER);
    EXPECT_EQ(Sounds(), 1u);
    EXPECT_EQ(options->GetResult().command, CMD_OPTIONS_DONE);
    EXPECT_EQ(options->GetScreenState(), GInterface::SCREEN_CLOSING);
    // The screen is closing now, so Escape must neither turn the command into CMD_NONE nor click
    // again.
    Key(GOptionsWnd::KEY_ESCAPE);
    EXPECT_EQ(options->GetResult().command, CMD_OPTIONS_DONE);
    EXPECT_EQ(Sounds(), 1u);
}

TEST_F(Options, AMissingFileMakesNoControlsAndNeverOpens)
{
    // This empty folder becomes the current one, so the screen's file cannot be found.
    TempFolder empty;
    auto* options = new GOptionsWnd();
    screen = options;
    root.AddChild(options);
    EXPECT_FALSE(options->Init(&owner, 1, 0));
    EXPECT_TRUE(options->GetChildren().empty());
    // Long enough to open a screen that was set up; after the failed Init it must stay in
    // SCREEN_MADE and ignore Enter.
    root.Update(1000.0f);
    Key(GOptionsWnd::KEY_ENTER);
    EXPECT_EQ(options->GetScreenState(), GInterface::SCREEN_MADE);
}
} // namespace
