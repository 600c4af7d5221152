#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The background music, "sounds/*.mid": calm General MIDI tunes for harp,
// marimba, a soft pad and a bass, composed by code with fixed seeds. Each
// starts and ends on its home chord at a bar line, so it loops.
struct MkMusicTrack {
    const char* gameName; // as the manifest lists it
    int beatsPerMinute;
};

const std::vector<MkMusicTrack>& MusicTracks();

// The file of track index (into MusicTracks()).
std::vector<uint8_t> ComposeMusicTrack(size_t index);

// Every track into outDir (the run folder); false when one fails.
[[nodiscard]] bool MakeMusicTracks(const std::string& outDir);
