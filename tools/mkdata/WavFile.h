#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A 16-bit mono PCM WAV with the canonical 44-byte header, as the engine's
// reader (OWaveFile) takes it.
std::vector<uint8_t> EncodeWav16Mono(const std::vector<int16_t>& samples, int rate);

// Written atomically; false when it cannot be.
[[nodiscard]] bool WriteWav16Mono(const std::string& path, const std::vector<int16_t>& samples, int rate);
