#pragma once

#include "platform/PAudioSink.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

// The one audio device of the process, on SDL2_mixer: a mixer channel per
// effect voice plus channel 0 for the one-at-a-time voice, and the music
// stream that PMixerSequencer plays. Line gains are applied in process; the
// system's volume is never touched. With no sound card (or SDL_AUDIODRIVER
// naming a driver that fails) the device stays closed and everything is silent.
class PMixerDevice final : public PAudioSink {
public:
    PMixerDevice();
    ~PMixerDevice() override;

    PMixerDevice(const PMixerDevice&) = delete;
    PMixerDevice& operator=(const PMixerDevice&) = delete;

    void Acquire() override;
    void Release() override;
    bool IsOpen() const override;

    int CreateVoice(const PWaveFormat& format, const uint8_t* samples, size_t size) override;
    void DestroyVoice(int voice) override;
    bool IsVoicePlaying(int voice) const override;
    void SetVoiceGain(int voice, float gain) override;
    void StartVoice(int voice) override;

    bool PlaySingle(const PWaveFormat& format, const uint8_t* samples, size_t size) override;
    bool IsSinglePlaying() const override;

    void SetLineGain(PAudioLine line, int gain) override;
    int GetLineGain(PAudioLine line) const override;
    void SetLineMuted(PAudioLine line, bool muted) override;
    bool IsLineMuted(PAudioLine line) const override;

    // The soundfont handed to the MIDI synthesizer, empty when none was found.
    const std::string& GetSoundFont() const { return soundFont; }

private:
    struct Voice {
        std::vector<uint8_t> samples; // in the device's format
        Mix_Chunk* chunk = nullptr;   // points into samples
        float gain = 1.0f;
    };

    void Open();
    void Close();
    [[nodiscard]] bool Convert(const PWaveFormat& format, const uint8_t* samples, size_t size,
                               Voice& voice) const;
    void FreeVoice(Voice& voice);
    // The product of a voice gain and the effect and master lines, as a mixer volume.
    int EffectVolume(float gain) const;
    void ApplyEffectVolumes();
    void ApplyMusicVolume();
    float LineFactor(PAudioLine line) const;

    // Only the open state and the use count are locked: the music worker asks
    // whether the device is open while the window thread may be opening it.
    mutable std::mutex stateLock;
    int users = 0;
    bool open = false;
    bool failed = false; // logged once; not retried until every user has released

    int deviceFrequency = 0;
    uint16_t deviceFormat = 0;
    int deviceChannels = 0;
    std::string soundFont;

    std::vector<std::unique_ptr<Voice>> voices; // index + 1 is the mixer channel
    Voice single;                               // mixer channel 0
    int gains[P_AUDIO_LINE_COUNT] = {P_AUDIO_GAIN_MAX, P_AUDIO_GAIN_MAX, P_AUDIO_GAIN_MAX};
    bool muted[P_AUDIO_LINE_COUNT] = {false, false, false};
};

// The process's device, shared by the effects, the music and the volume controls.
PMixerDevice& PDefaultAudioDevice();
