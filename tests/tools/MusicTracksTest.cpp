/*
 * Checks the generated music twice: as data and as sound. ReadMidi walks a file's events once and
 * sums them up in a Reading, which the first test compares with the track's description and with a
 * fresh composition. The second test plays the tracks one after another into a single raw file and
 * waits until each has added enough loud samples.
 */
#include "MusicTracks.h"

#include "core/OMusic.h"
#include "platform/PFile.h"
#include "platform/PMixerDevice.h"
#include "support/TempFolder.h"
#include "support/TestWave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {
// What a format-0 file holds, read without running status (the writer uses none).
struct Reading {
    // Empty means that the file was read without complaint; the other fields count only then.
    std::string fault;
    // Ticks per quarter note.
    int division = 0;
    int beatsPerMinute = 0;
    uint32_t endTick = 0;
    int notes = 0;
    int sounding = 0; // notes still on at the end
    std::map<int, int> programs; // channel -> program
};

// Reads a big-endian number of up to four bytes: 01 E0 gives 480. The caller makes sure that the
// bytes exist.
uint32_t Big(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value = value << 8 | b[at + static_cast<size_t>(i)];
    }
    return value;
}

Reading ReadMidi(const std::vector<uint8_t>& b)
{
    Reading r;
    // The fixed part is 22 bytes: 14 for the header chunk and 8 for the track's tag and length.
    // The size check comes first because the reads after it reach up to byte 21.
    if (b.size() < 22 || Big(b, 0, 4) != 0x4D546864 || Big(b, 4, 4) != 6 || Big(b, 8, 2) != 0 ||
        Big(b, 10, 2) != 1 || Big(b, 14, 4) != 0x4D54726B || Big(b, 18, 4) != b.size() - 22) {
        r.fault = "not one format-0 track filling the file";
        return r;
    }
    r.division = static_cast<int>(Big(b, 12, 2));
    // Keys stay below 128, so no two channels share an entry: key 60 on channel 2 is 316.
    std::map<int, int> on; // channel * 128 + key -> count
    size_t p = 22;
    uint32_t tick = 0;
    while (p < b.size()) {
        uint32_t delta = 0;
        // Delta times come in groups of seven bits, with the high bit set on all but the last
        // byte: 81 40 is 1 * 128 + 64 = 192 ticks.
        while (p < b.size() && (b[p] & 0x80)) {
            delta = delta << 7 | (b[p++] & 0x7F);
        }
        delta = delta << 7 | b[p++];
        tick += delta;
        const uint8_t status = b[p++];
        if (status == 0xFF) {
            const uint8_t type = b[p];
            const size_t length = b[p + 1];
            if (type == 0x51) {
                // The tempo event holds microseconds per quarter note: 750000 gives 80 beats a
                // minute. The division drops any fraction.
                r.beatsPerMinute = static_cast<int>(60000000 / Big(b, p + 2, 3));
            }
            // Skips the type, the length and the data. The length is read as one byte, which holds
            // below 128.
            p += 2 + length;
            if (type == 0x2F) {
                r.endTick = tick;
                if (p != b.size()) {
                    r.fault = "bytes after the end of the track";
                }
                break;
            }
            continue;
        }
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        // A note-on with velocity 0 is a note-off in MIDI, so it falls through to the next branch.
        if (kind == 0x90 && b[p + 1] > 0) {
            ++on[channel * 128 + b[p]];
            ++r.notes;
        } else if (kind == 0x80 || kind == 0x90) {
            if (--on[channel * 128 + b[p]] < 0) {
                r.fault = "a note ends that never began";
            }
        } else if (kind == 0xC0) {
            r.programs[channel] = b[p];
        } else if (kind != 0xB0) {
            r.fault = "an unexpected status byte";
            return r;
        }
        // A program change carries one data byte, the other kinds accepted here two. A wrong step
        // would take data for the next delta time.
        p += kind == 0xC0 ? 1 : 2;
    }
    for (const auto& [note, count] : on) {
        r.sounding += count;
    }
    return r;
}

std::vector<uint8_t> FileOf(const MkMusicTrack& track)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(PReadFile(std::string(GLIMMER_RUN_DIR) + "/" + track.gameName, bytes, PPathOrigin::USER))
        << track.gameName;
    return bytes;
}

TEST(MusicTracks, EachTrackIsACalmLoopOfOneToTwoMinutes)
{
    ASSERT_EQ(MusicTracks().size(), 3u);
    for (size_t n = 0; n < MusicTracks().size(); ++n) {
        const MkMusicTrack& track = MusicTracks()[n];
        const std::vector<uint8_t> bytes = FileOf(track);
        // Composing again must give the same bytes as the stored file, so the result may not
        // depend on the run.
        EXPECT_EQ(bytes, ComposeMusicTrack(n)) << track.gameName << ": nothing unseeded";
        const Reading r = ReadMidi(bytes);
        ASSERT_EQ(r.fault, "") << track.gameName;
        EXPECT_EQ(r.beatsPerMinute, track.beatsPerMinute) << track.gameName;
        EXPECT_GE(r.beatsPerMinute, 70) << track.gameName;
        EXPECT_LE(r.beatsPerMinute, 90) << track.gameName;
        // Ticks to beats to seconds: 61440 ticks at 480 a beat are 128 beats, which last 96
        // seconds at 80 beats a minute.
        const double seconds = r.endTick / static_cast<double>(r.division) * 60.0 / r.beatsPerMinute;
        EXPECT_GE(seconds, 60) << track.gameName;
        EXPECT_LE(seconds, 120) << track.gameName;
        // Four quarter notes make a bar, so at 480 ticks a beat the end must be a multiple of
        // 1920.
        EXPECT_EQ(r.endTick % static_cast<uint32_t>(4 * r.division), 0u) << track.gameName << " ends on a bar line";
        EXPECT_EQ(r.sounding, 0) << track.gameName << " leaves notes on at the loop";
        EXPECT_GT(r.notes, 200) << track.gameName;
        const std::map<int, int> programs = {{0, 46}, {1, 12}, {2, 89}, {3, 32}};
        EXPECT_EQ(r.programs, programs) << track.gameName << ": harp, marimba, warm pad, acoustic bass";
    }
}

// Through SDL_mixer and the soundfont, on SDL's disk driver.
TEST(MusicTracks, EachTrackSoundsThroughTheMixer)
{
    TempFolder folder;
    const std::string output = folder.Path() + "/music.raw";
    // SDL takes its driver and output file from the environment when audio opens, so both are set
    // before the device is used.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    for (const MkMusicTrack& track : MusicTracks()) {
        OMusic music;
        ASSERT_TRUE(PDefaultAudioDevice().IsOpen());
        ASSERT_TRUE(music.AddTrack(0, std::string(GLIMMER_RUN_DIR) + "/" + track.gameName)) << track.gameName;
        music.SetVolume(65535);
        // The file keeps the tracks before: count what this one adds.
        const int before = CountLoud(ReadPcm16(output), 500);
        music.Play(0);
        // On a timeout WaitForLoud returns its last count, which then fails this comparison and
        // shows how far the track got.
        EXPECT_GT(WaitForLoud(output, 500, before + 2000), before + 2000) << track.gameName;
        music.Stop();
    }
}
}
