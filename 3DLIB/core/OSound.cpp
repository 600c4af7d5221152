/*
 * Keeps sound files in memory by number and plays them through the audio sink, either on a voice
 * per sound or on one shared line. Load fills a record, and in the buffered mode CreateVoice gives
 * it a voice. Play uses that voice when there is one and otherwise falls back to PlaySingle. The
 * mode and the records' voices change together in SetDirectSound.
 */
#include "core/OSound.h"

#include "core/OLog.h"
#include "platform/PFile.h"
#include "platform/PMixerDevice.h"

#include <cmath>
#include <cstdio>

OSound::OSound() : OSound(PDefaultAudioDevice()) {}

// The effects line's volume is saved here, before SetVolume can change it, so that the destructor
// can put it back.
OSound::OSound(PAudioSink& sink)
    : sink(sink), waveOut(OVolumeOut::KIND_EFFECTS, sink), savedWaveVolume(waveOut.GetVolume())
{
}

OSound::~OSound()
{
    for (auto& entry : sounds) {
        DestroyVoice(entry.second);
    }
    sounds.clear();
    if (mode == MODE_SINGLE) {
        waveOut.SetVolume(savedWaveVolume);
    }
}

bool OSound::SetDirectSound(OWindow& /*window*/, bool on)
{
    return SetDirectSound(on);
}

bool OSound::SetDirectSound(bool on)
{
    const int wanted = on ? MODE_BUFFERED : MODE_SINGLE;
    if (mode == wanted) {
        return true;
    }
    // Leaving the buffered mode drops the voices but keeps the loaded files, so the sounds stay
    // playable and can get voices again later.
    if (!on) {
        for (auto& entry : sounds) {
            DestroyVoice(entry.second);
        }
        mode = MODE_SINGLE;
        return true;
    }
    mode = MODE_SINGLE;
    if (!sink.IsOpen()) {
        g_Log.Print("OSound::SetDirectSound: no audio device; effects play one at a time");
        return false;
    }
    for (auto& entry : sounds) {
        CreateVoice(entry.second);
    }
    mode = MODE_BUFFERED;
    return true;
}

bool OSound::Load(int id, const std::string& name)
{
    // Unloading first releases the old voice before its record is overwritten. It also means that
    // a failed load leaves the id empty.
    Unload(id);
    Record record;
    record.fileName = name;
    if (!PReadFile(name, record.image)) {
        g_Log.Error("OSound::Load: cannot read %s", name.c_str());
        return false;
    }
    std::optional<OWaveFile> wave = OWaveFile::Parse(record.image, name);
    if (!wave) {
        return false;
    }
    record.wave = *wave;
    Record& stored = sounds[id] = std::move(record);
    // The voice is made on the stored record, since its number must be kept there for Play and
    // DestroyVoice.
    if (mode == MODE_BUFFERED) {
        CreateVoice(stored);
    }
    return true;
}

void OSound::Unload(int id)
{
    if (id == ALL) {
        for (auto& entry : sounds) {
            DestroyVoice(entry.second);
        }
        sounds.clear();
        return;
    }
    auto found = sounds.find(id);
    if (found != sounds.end()) {
        DestroyVoice(found->second);
        sounds.erase(found);
    }
}

void OSound::Play(int id, bool interrupt)
{
    auto found = sounds.find(id);
    if (found == sounds.end() || !enabled) {
        return;
    }
    const Record& record = found->second;
    if (mode == MODE_BUFFERED && sink.IsOpen() && record.voice >= 0) {
        sink.SetVoiceGain(record.voice, BufferGain(BufferVolume(volume)));
        if (interrupt || !sink.IsVoicePlaying(record.voice)) {
            sink.StartVoice(record.voice);
        }
        return;
    }
    PlaySingle(record, interrupt);
}

void OSound::SetVolume(int value)
{
    volume = value;
    if (mode == MODE_SINGLE) {
        waveOut.SetVolume(value);
    }
}

int OSound::BufferVolume(int value)
{
    // Volume 65535 gives 0, volume 0 gives -3000, and 32768 gives about -1499.98, cut to -1499.
    return static_cast<int>(value / static_cast<double>(VOLUME_MAX) * BUFFER_VOLUME_RANGE - BUFFER_VOLUME_RANGE);
}

float OSound::BufferGain(int hundredthsOfDecibel)
{
    // The divisor is 100 for the hundredths times 20 for amplitude decibels: 0 gives gain 1.0 and
    // -3000 gives about 0.032, so volume 0 is quiet but not silent.
    return static_cast<float>(std::pow(10.0, hundredthsOfDecibel / 2000.0));
}

void OSound::CreateVoice(Record& record)
{
    DestroyVoice(record);
    record.voice = sink.CreateVoice(record.wave.format, record.image.data() + record.wave.dataOffset,
                                    record.wave.dataSize);
    // A negative voice stays in the record, which makes Play take the single-voice path for this
    // sound.
    if (record.voice < 0) {
        g_Log.Error("OSound::CreateVoice: no voice for %s; it plays one at a time", record.fileName.c_str());
    }
}

void OSound::DestroyVoice(Record& record)
{
    if (record.voice >= 0) {
        sink.DestroyVoice(record.voice);
        record.voice = -1;
    }
}

void OSound::PlaySingle(const Record& record, bool interrupt)
{
    if (!interrupt && sink.IsSinglePlaying()) {
        return;
    }
    sink.PlaySingle(record.wave.format, record.image.data() + record.wave.dataOffset, record.wave.dataSize);
}

void GLoadSoundList()
{
    if (g_Sound == nullptr) {
        return;
    }
    for (int id = 0; id < OSound::EFFECT_COUNT; ++id) {
        char name[32];
        std::snprintf(name, sizeof(name), "SOUNDS\\%d.wav", id);
        // A missing effect has been logged and simply stays silent.
        static_cast<void>(g_Sound->Load(id, name));
    }
}
