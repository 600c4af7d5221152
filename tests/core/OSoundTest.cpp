/*
 * Checks the effects player against a fake sink that records what it is told to play, and finally
 * through SDL's mixer. In single mode all effects share one voice; after SetDirectSound(true) each
 * loaded effect gets a voice of its own. The files of effects 1, 2 and 3 hold 4, 8 and 12 bytes of
 * samples, so a size noted in singlePlays tells which effect sounded. Finish on the sink stands
 * for the sounds coming to their end.
 */
#include "core/OSound.h"
#include "support/FakeAudioSink.h"
#include "support/TempFolder.h"
#include "support/TestWave.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Effects 1, 2 and 3 of different lengths on disk, 4 bytes of samples per id.
struct Effects {
    TempFolder folder;
    FakeAudioSink sink;

    Effects()
    {
        for (int id = 1; id <= 3; ++id) {
            folder.Write("fx" + std::to_string(id) + ".wav", CanonicalWav(1, 22050, 16, std::string(4 * id, 'x')));
        }
    }

    // Separate from the constructor so that a test can choose to load before or after it switches
    // the mode.
    void LoadAll(OSound& sound)
    {
        for (int id = 1; id <= 3; ++id) {
            ASSERT_TRUE(sound.Load(id, "fx" + std::to_string(id) + ".wav"));
        }
    }
};

TEST(OSound, MapsTheVolumeToHundredthsOfADecibel)
{
    // The scale is linear from -3000 at volume 0 to 0 at 65535, with the fraction cut toward zero.
    // 32768 * 3000 / 65535 is about 1500.02, which leaves -1499.98 and gives -1499; volume 1
    // leaves -2999.95 and gives -2999.
    const std::pair<int, int> cases[] = {{65535, 0}, {32768, -1499}, {0, -3000}, {65534, 0}, {1, -2999}};
    for (const auto& [volume, expected] : cases) {
        EXPECT_EQ(OSound::BufferVolume(volume), expected) << volume;
    }
    EXPECT_FLOAT_EQ(OSound::BufferGain(0), 1.0f);
    // The unit is a hundredth of a decibel, so -2000 is -20 dB, an amplitude of 10^(-20/20) = 0.1.
    EXPECT_FLOAT_EQ(OSound::BufferGain(-2000), 0.1f);
}

TEST(OSound, SingleVoiceDropsANewEffectWhileOneSounds)
{
    Effects fx;
    OSound sound(fx.sink);
    fx.LoadAll(sound);
    ASSERT_EQ(sound.GetMode(), OSound::MODE_SINGLE);

    sound.Play(1, false);
    sound.Play(2, false); // dropped: 1 still sounds
    EXPECT_EQ(fx.sink.singlePlays, (std::vector<size_t>{4}));
    sound.Play(3, true); // cuts 1 off
    EXPECT_EQ(fx.sink.singlePlays, (std::vector<size_t>{4, 12}));
    fx.sink.Finish();
    // The shared voice is free again, so a play that does not interrupt gets through.
    sound.Play(2, false);
    EXPECT_EQ(fx.sink.singlePlays, (std::vector<size_t>{4, 12, 8}));
    EXPECT_EQ(fx.sink.LiveVoices(), 0);
}

TEST(OSound, BufferedVoicesRestartOnlyWhenInterrupted)
{
    Effects fx;
    OSound sound(fx.sink);
    ASSERT_TRUE(sound.SetDirectSound(true));
    fx.LoadAll(sound); // loading after the switch makes the voices
    ASSERT_EQ(fx.sink.LiveVoices(), 3);
    // The sink numbers voices from 0 in the order they are made, so effect 1 has voice 0.
    const int one = 0;
    const int two = 1;

    sound.Play(1, false);
    sound.Play(1, false); // still sounding: goes on
    EXPECT_EQ(fx.sink.voices[one].starts, 1);
    sound.Play(1, true);
    EXPECT_EQ(fx.sink.voices[one].starts, 2);
    sound.Play(2, false);
    EXPECT_TRUE(fx.sink.voices[one].playing);
    EXPECT_TRUE(fx.sink.voices[two].playing) << "different effects overlap";
    fx.sink.Finish();
    sound.Play(1, false);
    EXPECT_EQ(fx.sink.voices[one].starts, 3) << "an ended effect plays again";
    EXPECT_TRUE(fx.sink.singlePlays.empty());
}

TEST(OSound, BufferedVoicesTakeTheVolumeAtTheirNextPlay)
{
    Effects fx;
    OSound sound(fx.sink);
    ASSERT_TRUE(sound.SetDirectSound(true));
    fx.LoadAll(sound);
    sound.Play(1, false);
    // The starting volume maps to -1499, the value that 32768 gives in the mapping test.
    EXPECT_FLOAT_EQ(fx.sink.voices[0].gain, OSound::BufferGain(-1499));
    sound.SetVolume(0);
    // SetVolume alone leaves a sounding voice as it is; the gain is passed on by Play.
    EXPECT_FLOAT_EQ(fx.sink.voices[0].gain, OSound::BufferGain(-1499));
    sound.Play(1, false); // goes on, at the new volume
    // Volume 0 is -30 dB, a gain of about 0.032, so it is faint and not silent.
    EXPECT_FLOAT_EQ(fx.sink.voices[0].gain, OSound::BufferGain(-3000));
    EXPECT_EQ(fx.sink.gains[0], P_AUDIO_GAIN_MAX) << "the effects line is not touched";
}

TEST(OSound, PlaysNothingUnloadedOrWhileDisabled)
{
    Effects fx;
    OSound sound(fx.sink);
    fx.LoadAll(sound);
    // These plays ask to interrupt, so a busy voice cannot be the reason that nothing is heard.
    sound.Play(7, true);
    sound.SetEnabled(false);
    sound.Play(1, true);
    EXPECT_TRUE(fx.sink.singlePlays.empty());
    sound.SetEnabled(true);
    sound.Unload(1);
    sound.Play(1, true);
    EXPECT_TRUE(fx.sink.singlePlays.empty());
    // Effects 2 and 3 are still loaded here, while 1 is already gone and must not disturb the
    // sweep.
    sound.Unload(OSound::ALL);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_FALSE(sound.IsLoaded(id));
    }
}

TEST(OSound, SwitchingModesRecreatesEveryVoice)
{
    Effects fx;
    OSound sound(fx.sink);
    fx.LoadAll(sound);
    EXPECT_EQ(fx.sink.LiveVoices(), 0);
    ASSERT_TRUE(sound.SetDirectSound(true));
    EXPECT_EQ(fx.sink.LiveVoices(), 3);
    EXPECT_TRUE(sound.SetDirectSound(true)) << "already on";
    // The list keeps released voices too, so a size still at 3 shows that the second call made
    // none.
    EXPECT_EQ(fx.sink.voices.size(), 3u);
    ASSERT_TRUE(sound.SetDirectSound(false));
    EXPECT_EQ(fx.sink.LiveVoices(), 0);
    sound.Play(2, false); // the images stay: single-voice play works at once
    EXPECT_EQ(fx.sink.singlePlays, (std::vector<size_t>{8}));
    ASSERT_TRUE(sound.SetDirectSound(true));
    EXPECT_EQ(fx.sink.LiveVoices(), 3);
    EXPECT_EQ(fx.sink.voices.size(), 6u);
    // Voices 0 to 2 are the released ones and 3 to 5 the new ones, so index 4 belongs to effect 2
    // with its 8 bytes.
    EXPECT_EQ(fx.sink.voices[4].size, 8u);
}

TEST(OSound, StaysSingleVoiceWithoutADevice)
{
    Effects fx;
    fx.sink.deviceOpen = false;
    OSound sound(fx.sink);
    fx.LoadAll(sound);
    // The switch is refused and the mode stays, although loading worked: the samples can be kept
    // without a device.
    EXPECT_FALSE(sound.SetDirectSound(true));
    EXPECT_EQ(sound.GetMode(), OSound::MODE_SINGLE);
    sound.Play(1, true); // silent, harmless
    EXPECT_TRUE(fx.sink.singlePlays.empty());
}

TEST(OSound, AnEffectWithoutAVoicePlaysSingle)
{
    Effects fx;
    OSound sound(fx.sink);
    ASSERT_TRUE(sound.SetDirectSound(true));
    fx.sink.deviceOpen = false; // the voice cannot be made
    ASSERT_TRUE(sound.Load(1, "fx1.wav"));
    fx.sink.deviceOpen = true;
    // The samples were kept but have no voice, so this play falls back to the shared one even in
    // buffered mode.
    sound.Play(1, false);
    EXPECT_EQ(fx.sink.singlePlays, (std::vector<size_t>{4}));
}

TEST(OSound, PutsTheEffectsLineBackInSingleVoiceMode)
{
    FakeAudioSink sink;
    sink.gains[0] = 40000;
    {
        OSound sound(sink);
        // In single mode the volume goes to the effects line as it is, which is why the old gain
        // has to be put back at the end.
        sound.SetVolume(1000);
        EXPECT_EQ(sink.gains[0], 1000);
    }
    EXPECT_EQ(sink.gains[0], 40000);
    EXPECT_EQ(sink.users, 0);
}

TEST(OSound, RefusesMissingAndBrokenFiles)
{
    Effects fx;
    fx.folder.Write("short.wav", "RIFF");
    fx.folder.Write("long.wav", CanonicalWav(1, 22050, 16, "ab", 100));
    OSound sound(fx.sink);
    // Gives the first failing load something to remove; for the later two the id is already empty.
    ASSERT_TRUE(sound.Load(1, "fx1.wav"));
    for (const char* name : {"missing.wav", "short.wav", "long.wav"}) {
        EXPECT_FALSE(sound.Load(1, name)) << name;
        EXPECT_FALSE(sound.IsLoaded(1)) << "a failed load leaves the id empty";
    }
}

TEST(OSound, LoadsTheNumberedEffects)
{
    Effects fx;
    fx.folder.Write("sounds/0.wav", CanonicalWav(1, 22050, 8, "a"));
    fx.folder.Write("sounds/42.WAV", CanonicalWav(1, 22050, 8, "b"));
    fx.folder.Write("sounds/43.wav", CanonicalWav(1, 22050, 8, "c"));
    OSound sound(fx.sink);
    g_Sound = &sound;
    // Files 0 and 42 load, the latter despite its upper-case suffix. 1 has no file, and 43 has one
    // but is not among the numbers that are read.
    GLoadSoundList();
    // The player is local to this test, so the global must not go on pointing to it.
    g_Sound = nullptr;
    EXPECT_TRUE(sound.IsLoaded(0));
    EXPECT_TRUE(sound.IsLoaded(42));
    EXPECT_FALSE(sound.IsLoaded(1));
    EXPECT_FALSE(sound.IsLoaded(43));
}

// Through the real mixer, on SDL's disk driver, which writes the mixed output to a file.
TEST(OSound, PlaysAToneThroughTheMixer)
{
    TempFolder folder;
    folder.Write("sounds/tone.wav", CanonicalWav(1, 22050, 16, ToneSamples16(440.0, 22050, 300)));
    const std::string output = folder.Path() + "/effects.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        OSound sound;
        ASSERT_TRUE(sound.SetDirectSound(true)) << "the disk driver did not open";
        // The path differs from the file on disk in its backslash and its upper-case folder, and
        // still has to find it.
        ASSERT_TRUE(sound.Load(0, "SOUNDS\\tone.wav"));
        // Full volume maps to 0 dB, so the tone reaches the output without being lowered.
        sound.SetVolume(65535);
        sound.Play(0, false);
        EXPECT_GT(WaitForLoud(output, 4000, 1000), 1000);
    }
}
}
