#pragma once

#include <cstddef>
#include <cstdint>

// The layout of PCM samples as a WAV file states it.
struct PWaveFormat {
    int channels = 0;
    int samplesPerSecond = 0;
    int bitsPerSample = 0; // 8 (unsigned), 16 or 32 (signed little-endian)
};

// The audio lines that the volume controls drive; gains are 0 ... 65535.
enum class PAudioLine { EFFECTS = 0, MUSIC = 1, MASTER = 2 };
constexpr int P_AUDIO_LINE_COUNT = 3;
constexpr int P_AUDIO_GAIN_MAX = 65535;

// Where the sound-effect player and the volume controls send their sound. The
// game's build uses the one mixer device (PMixerDevice.h); tests give a fake.
// Every call comes from the window thread.
class PAudioSink {
public:
    virtual ~PAudioSink() = default;

    // Counted use: the first Acquire opens the device, the last Release closes
    // it. A device that cannot be opened is logged once; the sink then stays
    // closed and every call below is harmless.
    virtual void Acquire() = 0;
    virtual void Release() = 0;
    virtual bool IsOpen() const = 0;

    // A voice keeps its own copy of the samples, converted for the device.
    // Gives a voice id (0 or more), or -1 when closed or the format cannot be converted.
    virtual int CreateVoice(const PWaveFormat& format, const uint8_t* samples, size_t size) = 0;
    virtual void DestroyVoice(int voice) = 0;
    virtual bool IsVoicePlaying(int voice) const = 0;
    // The voice's own gain (0 ... 1), applied now and to what follows.
    virtual void SetVoiceGain(int voice, float gain) = 0;
    // Plays the voice once from its first sample, cutting itself off if it sounds.
    virtual void StartVoice(int voice) = 0;

    // The one-at-a-time voice: plays a copy of the samples at full voice gain,
    // cutting off what it played before. False when nothing could be played.
    virtual bool PlaySingle(const PWaveFormat& format, const uint8_t* samples, size_t size) = 0;
    virtual bool IsSinglePlaying() const = 0;

    virtual void SetLineGain(PAudioLine line, int gain) = 0;
    virtual int GetLineGain(PAudioLine line) const = 0;
    virtual void SetLineMuted(PAudioLine line, bool muted) = 0;
    virtual bool IsLineMuted(PAudioLine line) const = 0;
};
