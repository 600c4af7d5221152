#pragma once

#include <cstdint>
#include <string>

// Sound files that the tests make for themselves.

// A WAV image with the canonical 44-byte header around samples; dataSize
// overrides the stated sample size when given.
std::string CanonicalWav(int channels, int rate, int bits, const std::string& samples, int64_t dataSize = -1,
                         int formatTag = 1);

// A sine tone as 16-bit mono samples.
std::string ToneSamples16(double frequency, int rate, int milliseconds, int amplitude = 12000);

// A one-track MIDI file that sounds middle C for about a second.
std::string TinyMidi();
