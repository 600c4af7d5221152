/*
 * Builds small WAV and MIDI images in memory, and measures sound that was written out as raw
 * samples. Put16 and Put32 append numbers low byte first, so the bytes from ToneSamples16 can go
 * straight into CanonicalWav. On the measuring side WaitForLoud polls: each round rereads the
 * whole file, decodes it and counts again, until the count passes the wanted number or the time
 * runs out.
 */
#include "support/TestWave.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
}

std::string CanonicalWav(int channels, int rate, int bits, const std::string& samples, int64_t dataSize,
                         int formatTag)
{
    const uint32_t size = dataSize >= 0 ? static_cast<uint32_t>(dataSize) : static_cast<uint32_t>(samples.size());
    const uint32_t block = static_cast<uint32_t>(channels * bits / 8);
    std::string out = "RIFF";
    // The RIFF size counts what follows its own field: 4 bytes of WAVE, 24 of the format chunk and
    // 8 of the data header make 36. It follows the real samples even when dataSize makes the data
    // chunk state another size.
    Put32(out, 36 + static_cast<uint32_t>(samples.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, static_cast<uint32_t>(formatTag));
    Put16(out, static_cast<uint32_t>(channels));
    Put32(out, static_cast<uint32_t>(rate));
    Put32(out, static_cast<uint32_t>(rate) * block);
    Put16(out, block);
    Put16(out, static_cast<uint32_t>(bits));
    out += "data";
    Put32(out, size);
    return out + samples;
}

std::string ToneSamples16(double frequency, int rate, int milliseconds, int amplitude)
{
    std::string out;
    const int count = rate * milliseconds / 1000;
    for (int i = 0; i < count; ++i) {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        // The int16_t step keeps the sign in two's complement: -2 is written as FE FF.
        Put16(out, static_cast<uint32_t>(static_cast<int16_t>(std::lround(value))) & 0xFFFF);
    }
    return out;
}

std::string TinyMidi()
{
    // The lengths are passed because the bytes include zeros, where a plain literal would end.
    const std::string track = std::string("\x00\xC0\x00", 3)         // piano
                              + std::string("\x00\x90\x3C\x64", 4)   // middle C on
                              + std::string("\x81\x40\x80\x3C\x40", 5) // off after 192 ticks
                              + std::string("\x00\xFF\x2F\x00", 4);  // end of track
    std::string out = std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14);
    out += "MTrk";
    out += static_cast<char>(0);
    out += static_cast<char>(0);
    out += static_cast<char>(0);
    // MIDI lengths are big-endian, so the low byte comes last; here it is 3 + 4 + 5 + 4 = 16.
    out += static_cast<char>(track.size());
    return out + track;
}

std::vector<int16_t> ReadPcm16(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples;
    // An odd last byte is left out, as when a sample is only half written; a file that cannot be
    // opened gives no samples.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    return samples;
}

int CountLoud(const std::vector<int16_t>& samples, int threshold)
{
    int loud = 0;
    for (int16_t sample : samples) {
        loud += std::abs(static_cast<int>(sample)) > threshold ? 1 : 0;
    }
    return loud;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before the clock, so it runs at least once even with a timeout of
    // zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

int WaitForLoud(const std::string& file, int threshold, int wanted)
{
    int loud = 0;
    static_cast<void>(WaitUntil([&] {
        loud = CountLoud(ReadPcm16(file), threshold);
        return loud > wanted;
    }));
    return loud;
}
