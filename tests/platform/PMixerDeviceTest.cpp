/*
 * Plays a tone through the mixer with SDL's disk driver, which writes the mix to a file, and
 * compares the loudest sample with the gain expected. The driver and file come from environment
 * variables, so these must be set before Acquire opens the device, and Release must come before
 * the file is read. Other tests check that a device without a driver stays closed and that some
 * formats are refused. The variables outlast a test, so each test sets the driver it needs.
 */
#include "platform/PMixerDevice.h"
#include "support/TempFolder.h"
#include "support/TestWave.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
constexpr int TONE_AMPLITUDE = 12000;

// The loudest sample that the disk driver wrote to file.
int Peak(const std::string& file)
{
    int peak = 0;
    for (int16_t sample : ReadPcm16(file)) {
        // Widened to int first, so that -32768 has a positive counterpart.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

// The line gains run up to 65535 for full volume. With single set, voiceGain is not handed to the
// device and expected leaves it out.
struct GainCase {
    const char* what;
    float voiceGain;
    int effects;
    int master;
    bool effectsMuted;
    bool single;
    double expected; // of the tone's amplitude
};

TEST(PMixerDevice, AppliesVoiceAndLineGains)
{
    // The gains multiply: 16384 of 65535 on the master line leaves a quarter. The -30 dB row
    // expects a gain in steps of 1/128: 0.0316 * 128 is about 4.04, so 4 steps remain.
    const GainCase cases[] = {
        {"full", 1.0f, 65535, 65535, false, false, 1.0},
        {"half voice", 0.5f, 65535, 65535, false, false, 0.5},
        {"half effects line", 1.0f, 32768, 65535, false, false, 0.5},
        {"quarter master", 1.0f, 65535, 16384, false, false, 0.25},
        {"muted effects", 1.0f, 65535, 65535, true, false, 0.0},
        {"-30 dB voice", 0.0316f, 65535, 65535, false, false, 4.0 / 128},
        {"single voice, half line", 0.1f, 32768, 65535, false, true, 0.5},
    };
    const std::string samples = ToneSamples16(440.0, 22050, 200, TONE_AMPLITUDE);
    const PWaveFormat format{1, 22050, 16};
    PMixerDevice& device = PDefaultAudioDevice();
    for (const GainCase& c : cases) {
        // A new folder for each case keeps one case's output from being read as another's.
        TempFolder folder;
        const std::string output = folder.Path() + "/out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        device.Acquire();
        ASSERT_TRUE(device.IsOpen());
        device.SetLineGain(PAudioLine::EFFECTS, c.effects);
        device.SetLineGain(PAudioLine::MASTER, c.master);
        device.SetLineMuted(PAudioLine::EFFECTS, c.effectsMuted);
        int voice = -1;
        if (c.single) {
            ASSERT_TRUE(device.PlaySingle(format, reinterpret_cast<const uint8_t*>(samples.data()), samples.size()));
        } else {
            voice = device.CreateVoice(format, reinterpret_cast<const uint8_t*>(samples.data()), samples.size());
            ASSERT_GE(voice, 0);
            device.SetVoiceGain(voice, c.voiceGain);
            device.StartVoice(voice);
            EXPECT_TRUE(device.IsVoicePlaying(voice));
        }
        // Once the tone has been mixed to its end, closing writes out the rest.
        EXPECT_TRUE(WaitUntil([&] { return c.single ? !device.IsSinglePlaying() : !device.IsVoicePlaying(voice); }))
            << c.what;
        device.Release();
        const double expected = c.expected * TONE_AMPLITUDE;
        // The fixed 60 leaves room where the relative part shrinks: full volume allows 12000 give
        // or take 1260, the -30 dB row 375 give or take 97.5, and the muted row a peak of up to
        // 60.
        EXPECT_NEAR(Peak(output), expected, 0.1 * expected + 60) << c.what;
    }
    // The default device is shared by the whole process, so its lines go back to full for later
    // tests.
    device.SetLineGain(PAudioLine::EFFECTS, P_AUDIO_GAIN_MAX);
    device.SetLineGain(PAudioLine::MASTER, P_AUDIO_GAIN_MAX);
    device.SetLineMuted(PAudioLine::EFFECTS, false);
}

TEST(PMixerDevice, StaysClosedWithoutADriver)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // A device of its own, not the shared one. Its calls must fail with -1 or false while it is
    // closed, and Release must still be accepted.
    PMixerDevice device;
    device.Acquire();
    EXPECT_FALSE(device.IsOpen());
    const uint8_t samples[4] = {};
    EXPECT_EQ(device.CreateVoice(PWaveFormat{1, 22050, 16}, samples, sizeof(samples)), -1);
    EXPECT_FALSE(device.PlaySingle(PWaveFormat{1, 22050, 16}, samples, sizeof(samples)));
    EXPECT_FALSE(device.IsSinglePlaying());
    device.Release();
}

TEST(PMixerDevice, RefusesFormatsItCannotConvert)
{
    TempFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder.Path() + "/out.raw").c_str(), 1);
    PMixerDevice& device = PDefaultAudioDevice();
    device.Acquire();
    ASSERT_TRUE(device.IsOpen());
    const std::vector<uint8_t> samples(4096, 0x80);
    // One sample a second would grow past any effect's size when resampled.
    EXPECT_EQ(device.CreateVoice(PWaveFormat{1, 1, 8}, samples.data(), samples.size()), -1);
    EXPECT_EQ(device.CreateVoice(PWaveFormat{1, 22050, 24}, samples.data(), samples.size()), -1);
    // Two 8-bit channels make a 2-byte frame, so 4095 bytes hold 2047 frames and one byte over.
    const int ok = device.CreateVoice(PWaveFormat{2, 8000, 8}, samples.data(), samples.size() - 1);
    EXPECT_GE(ok, 0) << "a partial last frame is dropped";
    device.DestroyVoice(ok);
    device.Release();
}
}
