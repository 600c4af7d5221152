#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game's sound effects, "sounds/<id>.wav": 16-bit mono PCM, synthesized
// from sines, noise and envelopes with fixed seeds, so every run gives the
// same bytes.
constexpr int SOUND_EFFECT_COUNT = 43;
constexpr int SOUND_RATE = 22050;
// Every effect peaks here (about -3 dBFS) and fades in and out over FADE_MS.
constexpr int SOUND_PEAK = 23197;
constexpr double SOUND_FADE_MS = 5.0;
// The numbers the game never plays still get a file: this long, near silence.
constexpr double SOUND_UNUSED_MS = 20.0;

// False for the numbers the game never plays (the manifest says what each is for).
bool SoundEffectIsPlayed(int id);

// The samples of effect id (0 to SOUND_EFFECT_COUNT - 1).
std::vector<int16_t> SynthesizeSoundEffect(int id);

// "sounds/0.wav" ... into outDir (the run folder); false when one fails.
[[nodiscard]] bool MakeSoundEffects(const std::string& outDir);
