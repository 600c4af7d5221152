#pragma once

#include "core/OVolumeOut.h"
#include "core/OWaveFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class OWindow;
class PAudioSink;

// The game's short sound effects, played by number. In the buffered mode each
// effect has its own voice, so different effects overlap; in the single-voice
// mode one effect sounds at a time. Every effect is read into memory when it
// is loaded, so playing one never touches a file. Window thread only.
class OSound {
public:
    static constexpr int MODE_SINGLE = 0;
    static constexpr int MODE_BUFFERED = 1;
    static constexpr int EFFECT_COUNT = 43;
    static constexpr int ALL = -1;
    static constexpr int DEFAULT_VOLUME = 32768;
    static constexpr int VOLUME_MAX = 65535;
    // A buffered voice's attenuation at volume 0, in hundredths of a decibel.
    static constexpr int BUFFER_VOLUME_RANGE = 3000;

    // On the process's audio device.
    OSound();
    explicit OSound(PAudioSink& sink);
    ~OSound();

    OSound(const OSound&) = delete;
    OSound& operator=(const OSound&) = delete;

    // Switches between the modes; the buffered mode needs an open audio
    // device. False (single-voice mode) when it cannot be had. The window is
    // not needed on this platform.
    bool SetDirectSound(OWindow& window, bool on);
    bool SetDirectSound(bool on);

    // Reads the WAV file whole and keeps it under id, replacing what id held.
    // False (logged) when the file cannot be read or is not a usable WAV file.
    [[nodiscard]] bool Load(int id, const std::string& name);
    // ALL unloads every effect.
    void Unload(int id);

    // Without interrupt, a buffered effect that still sounds goes on, and in
    // the single-voice mode the new effect is dropped while another sounds;
    // with interrupt the effect starts from its beginning, cutting off (single
    // voice) whatever sounded.
    void Play(int id, bool interrupt);

    // 0 ... 65535. In the single-voice mode it sets the effects line at once;
    // buffered voices take it at their next play.
    void SetVolume(int value);
    int GetVolume() const { return volume; }

    void SetEnabled(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    int GetMode() const { return mode; }
    bool IsLoaded(int id) const { return sounds.count(id) != 0; }

    // A buffered voice's volume for volume 0 ... 65535: 0 down to -3000
    // hundredths of a decibel, truncated toward zero.
    static int BufferVolume(int value);
    // The linear gain of a volume in hundredths of a decibel.
    static float BufferGain(int hundredthsOfDecibel);

private:
    struct Record {
        std::string fileName;
        std::vector<uint8_t> image; // the whole file
        OWaveFile wave;
        int voice = -1; // the buffered voice; -1 in the single-voice mode or when none could be made
    };

    void CreateVoice(Record& record);
    void DestroyVoice(Record& record);
    void PlaySingle(const Record& record, bool interrupt);

    PAudioSink& sink;
    bool enabled = true;
    OVolumeOut waveOut;
    int savedWaveVolume;
    int volume = DEFAULT_VOLUME;
    int mode = MODE_SINGLE;
    std::map<int, Record> sounds;
};

// The game's player, created by the application in its first frame.
extern OSound* g_Sound;

// Loads the effects "SOUNDS\%d.wav", 0 to 42, into g_Sound when it exists.
void GLoadSoundList();
