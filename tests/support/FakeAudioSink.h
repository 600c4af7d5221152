/*
 * Stands in for the sound device by keeping bookkeeping and playing nothing. A voice handle is an
 * index into voices, so destroyed voices are marked and not erased, which keeps the other handles
 * valid. A started sound counts as playing until Finish, as no time passes here. Setting
 * deviceOpen to false makes creating a voice and playing a single sound fail.
 */
#pragma once

#include "platform/PAudioSink.h"

#include <vector>

// An audio sink that records what it is asked to do; a test ends sounds with Finish.
class FakeAudioSink : public PAudioSink {
public:
    // The record of one voice. Its values remain readable after the voice is destroyed.
    struct Voice {
        bool alive = true;
        PWaveFormat format;
        size_t size = 0;
        bool playing = false;
        int starts = 0;
        float gain = 1.0f;
    };

    bool deviceOpen = true;
    // Acquire calls minus Release calls; 0 means they are balanced.
    int users = 0;
    std::vector<Voice> voices;
    bool singlePlaying = false;
    std::vector<size_t> singlePlays; // the size of each sample block played
    // Indexed by the value of PAudioLine.
    int gains[P_AUDIO_LINE_COUNT] = {P_AUDIO_GAIN_MAX, P_AUDIO_GAIN_MAX, P_AUDIO_GAIN_MAX};
    bool muted[P_AUDIO_LINE_COUNT] = {false, false, false};

    int LiveVoices() const
    {
        int count = 0;
        for (const Voice& voice : voices) {
            count += voice.alive ? 1 : 0;
        }
        return count;
    }

    // Every sound has played to its end.
    void Finish()
    {
        for (Voice& voice : voices) {
            voice.playing = false;
        }
        singlePlaying = false;
    }

    void Acquire() override { ++users; }
    void Release() override { --users; }
    bool IsOpen() const override { return deviceOpen; }

    // Returns the new index, 0 for the first voice, or -1 without adding anything while the device
    // is closed. The samples are ignored and just their size is kept.
    int CreateVoice(const PWaveFormat& format, const uint8_t*, size_t size) override
    {
        if (!deviceOpen) {
            return -1;
        }
        Voice voice;
        voice.format = format;
        voice.size = size;
        voices.push_back(voice);
        return static_cast<int>(voices.size()) - 1;
    }
    // Here and in the other voice methods at() throws for an index that was never handed out,
    // including -1.
    void DestroyVoice(int voice) override { voices.at(voice).alive = false; }
    bool IsVoicePlaying(int voice) const override { return voices.at(voice).playing; }
    void SetVoiceGain(int voice, float gain) override { voices.at(voice).gain = gain; }
    void StartVoice(int voice) override
    {
        voices.at(voice).playing = true;
        // Counts restarts too, which the playing flag alone would not show.
        ++voices.at(voice).starts;
    }

    bool PlaySingle(const PWaveFormat&, const uint8_t*, size_t size) override
    {
        if (!deviceOpen) {
            return false;
        }
        singlePlaying = true;
        singlePlays.push_back(size);
        return true;
    }
    bool IsSinglePlaying() const override { return singlePlaying; }

    void SetLineGain(PAudioLine line, int gain) override { gains[static_cast<int>(line)] = gain; }
    int GetLineGain(PAudioLine line) const override { return gains[static_cast<int>(line)]; }
    void SetLineMuted(PAudioLine line, bool mute) override { muted[static_cast<int>(line)] = mute; }
    bool IsLineMuted(PAudioLine line) const override { return muted[static_cast<int>(line)]; }
};
