/*
 * Checks the generated sound effects in two ways: as files and through the game's sound code. The
 * first test reads each WAV file of the run folder, compares it byte for byte with a fresh
 * synthesis, then measures the decoded samples for length, peak and fades. The second ties the ids
 * named by the game to the table of played effects. The last loads the whole set into an OSound
 * with a fake sink, then plays one effect into a file through SDL's disk driver. The tests need
 * the run folder's sounds to be generated beforehand.
 */
#include "SoundEffects.h"
#include "WavFile.h"

#include "core/OSound.h"
#include "core/OWaveFile.h"
#include "game/GBonusID.h"
#include "game/GSoundId.h"
#include "platform/PFile.h"
#include "support/FakeAudioSink.h"
#include "support/TempFolder.h"
#include "support/TestWave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {
// The wave must have been parsed from this same image, since its dataOffset indexes into it.
// Samples are joined low byte first, and the cast restores the sign: bytes FF FF give 65535, which
// becomes -1. An odd last byte is dropped by the division.
std::vector<int16_t> SamplesOf(const std::vector<uint8_t>& image, const OWaveFile& wave)
{
    std::vector<int16_t> samples(wave.dataSize / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const uint8_t* p = image.data() + wave.dataOffset + 2 * i;
        samples[i] = static_cast<int16_t>(p[0] | (p[1] << 8));
    }
    return samples;
}

TEST(SoundEffects, EveryEffectOfTheRunFolderIsShortFadedAndAtTheCommonPeak)
{
    const int fade = static_cast<int>(SOUND_FADE_MS * SOUND_RATE / 1000);
    std::set<std::vector<int16_t>> distinct;
    int played = 0;
    for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
        const std::string name = std::string(GLIMMER_RUN_DIR) + "/sounds/" + std::to_string(id) + ".wav";
        std::vector<uint8_t> image;
        ASSERT_TRUE(PReadFile(name, image, PPathOrigin::USER)) << name;
        std::optional<OWaveFile> wave = OWaveFile::Parse(image, name);
        ASSERT_TRUE(wave) << name;
        EXPECT_EQ(wave->format.channels, 1) << id;
        EXPECT_EQ(wave->format.samplesPerSecond, SOUND_RATE) << id;
        EXPECT_EQ(wave->format.bitsPerSample, 16) << id;
        // The generator's run gave the bytes this process makes: nothing unseeded.
        EXPECT_EQ(image, EncodeWav16Mono(SynthesizeSoundEffect(id), SOUND_RATE)) << id;

        const std::vector<int16_t> samples = SamplesOf(image, *wave);
        const double ms = samples.size() * 1000.0 / SOUND_RATE;
        int peak = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // Ids that are not played still have a file, of fixed length and almost silent. They leave
        // the loop here, so they may equal one another without failing the check for distinct
        // samples.
        if (!SoundEffectIsPlayed(id)) {
            EXPECT_DOUBLE_EQ(ms, SOUND_UNUSED_MS) << id;
            EXPECT_LE(peak, 4) << id;
            continue;
        }
        ++played;
        EXPECT_TRUE(distinct.insert(samples).second) << id << " sounds like another effect";
        EXPECT_GE(ms, 50) << id;
        EXPECT_LE(ms, 800) << id;
        EXPECT_EQ(peak, SOUND_PEAK) << id;
        // No click at either end: from silence, the samples stay under a ramp
        // (twice the straight fade, for a louder start inside the fade).
        EXPECT_EQ(samples.front(), 0) << id;
        EXPECT_EQ(samples.back(), 0) << id;
        for (int i = 0; i < fade && i < static_cast<int>(samples.size()); ++i) {
            // The limit is 1 at i = 0 and reaches SOUND_PEAK + 1 at half the fade, so only the
            // outer half of each fade is really constrained. The loop also stops at the sample
            // count, for an effect shorter than the fade.
            const int limit = 2 * SOUND_PEAK * i / fade + 1;
            EXPECT_LE(std::abs(static_cast<int>(samples[static_cast<size_t>(i)])), limit) << id << " at " << i;
            EXPECT_LE(std::abs(static_cast<int>(samples[samples.size() - 1 - static_cast<size_t>(i)])), limit)
                << id << " at the end, " << i;
        }
    }
    EXPECT_EQ(played, 30);
}

TEST(SoundEffects, EveryIdTheGamePlaysHasASound)
{
    std::vector<int> ids = {SOUND_BOMB_TICKING, SOUND_COLOUR_GONE, SOUND_BOUNCE,   SOUND_FIRE,
                            SOUND_APPEAR_BLACK, SOUND_NO_BURST,    SOUND_FALL,     SOUND_APPEAR_JOKER,
                            SOUND_LOST,         SOUND_CLICK,       SOUND_DRAGONFLY, SOUND_NEAR_BOTTOM,
                            SOUND_BURST,        SOUND_LEVEL_CLEARED, SOUND_BOMB_EXPLODES, SOUND_LEVEL_INTRO};
    // Bonus kinds and ambient sounds take consecutive ids from a first one, so the counts extend
    // the list by themselves; the single ids above must be added by hand.
    for (int kind = 0; kind < BONUS_KIND_COUNT; ++kind) {
        ids.push_back(SOUND_APPEAR_KIND + kind);
    }
    for (int n = 0; n < SOUND_AMBIENT_COUNT; ++n) {
        ids.push_back(SOUND_AMBIENT_FIRST + n);
    }
    for (int id : ids) {
        EXPECT_TRUE(SoundEffectIsPlayed(id)) << id;
    }
}

// The game's own loader on the run folder's effects, then the shot on SDL's disk driver.
TEST(SoundEffects, TheGameLoadsEveryEffectAndTheShotSounds)
{
    TempFolder scratch;
    const std::string output = scratch.Path() + "/effects.raw";
    // Linked, not entered: the log must not write into the run folder.
    std::filesystem::create_directory_symlink(std::string(GLIMMER_RUN_DIR) + "/sounds", "sounds");
    {
        FakeAudioSink sink;
        OSound sound(sink);
        // GLoadSoundList takes no argument, so the global has to point at this object during the
        // call. It is cleared before the block ends, or it would dangle.
        g_Sound = &sound;
        GLoadSoundList();
        g_Sound = nullptr;
        for (int id = 0; id < SOUND_EFFECT_COUNT; ++id) {
            EXPECT_TRUE(sound.IsLoaded(id)) << id;
        }
    }
    // SDL reads these variables when audio is opened, so they are set before SetDirectSound.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    OSound sound;
    ASSERT_TRUE(sound.SetDirectSound(true)) << "the disk driver did not open";
    ASSERT_TRUE(sound.Load(SOUND_FIRE, "SOUNDS\\14.wav"));
    sound.SetVolume(65535);
    sound.Play(SOUND_FIRE, false);
    EXPECT_GT(WaitForLoud(output, 4000, 500), 500);
}
}
