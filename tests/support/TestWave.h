#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Sound files that the tests make for themselves.

// A WAV image with the canonical 44-byte header around samples; dataSize
// overrides the stated sample size when given.
std::string CanonicalWav(int channels, int rate, int bits, const std::string& samples, int64_t dataSize = -1,
                         int formatTag = 1);

// A sine tone as 16-bit mono samples.
std::string ToneSamples16(double frequency, int rate, int milliseconds, int amplitude = 12000);

// A one-track MIDI file that sounds middle C for about a second.
std::string TinyMidi();

// The 16-bit little-endian samples of a raw file, as SDL's disk driver writes them.
std::vector<int16_t> ReadPcm16(const std::string& file);

// How many samples are louder than threshold.
int CountLoud(const std::vector<int16_t>& samples, int threshold);

// Checks done every few milliseconds until it holds; false when it still does
// not after timeoutMs. For what gives no notice, such as SDL's disk output.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Waits for the raw file that SDL's disk driver writes to hold more than
// wanted samples louder than threshold; gives the number it last counted.
int WaitForLoud(const std::string& file, int threshold, int wanted);
