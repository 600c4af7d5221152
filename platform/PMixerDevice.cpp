/*
 * Keeps one SDL2_mixer device open while it has users, and plays effect samples on it. The first
 * Acquire opens the device and the last Release closes it, which also discards the voices still
 * left. Samples pass through Convert into a buffer owned by a Voice, and a mixer chunk points into
 * that buffer, so a channel must be halted and its chunk freed before the buffer goes. Line gains
 * and mutes outlive the open device and are multiplied into channel volumes whenever a sound
 * starts or a line changes. A device that cannot open makes the playing calls fail or do nothing.
 */
#include "platform/PMixerDevice.h"

#include "platform/PDiagnostics.h"
#include "platform/PFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// What is asked of the mixer. Open reads back what it really got, and Convert works from that.
constexpr int DEVICE_FREQUENCY = 44100;
constexpr int DEVICE_CHANNELS = 2;
constexpr int DEVICE_CHUNK_SIZE = 1024;
// A voice's converted samples may not grow past this: a tampered rate of a few
// hertz would otherwise ask for gigabytes when resampled to the device's rate.
constexpr size_t MAX_CONVERTED_BYTES = size_t{64} * 1024 * 1024;
constexpr int SINGLE_CHANNEL = 0;

// Debian's General MIDI soundfonts, the small one first.
const char* const SOUNDFONT_CANDIDATES[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/soundfonts/default.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// A non-empty SDL_SOUNDFONTS wins and is returned as it stands, without a check that it exists.
// The fixed paths are tested as USER names because they are absolute, which DATA names may not be.
// An empty result means none was found.
std::string FindSoundFont()
{
    if (const char* listed = std::getenv("SDL_SOUNDFONTS"); listed != nullptr && listed[0] != '\0') {
        return listed;
    }
    for (const char* candidate : SOUNDFONT_CANDIDATES) {
        if (PFileExists(candidate, PPathOrigin::USER)) {
            return candidate;
        }
    }
    return {};
}

// Channel 0 belongs to the single voice, so voice 0 plays on channel 1 and voice 4 on channel 5.
int Channel(int voice)
{
    return voice + 1;
}
}

PMixerDevice::PMixerDevice() = default;

// The device is left as it is at exit: a music worker that had to be detached
// may still be using it.
PMixerDevice::~PMixerDevice() = default;

// The user is counted even when opening fails, so each Acquire needs its own Release. Later users
// do not retry a failed open; they find IsOpen false.
void PMixerDevice::Acquire()
{
    std::lock_guard<std::mutex> guard(stateLock);
    if (users++ == 0 && !open && !failed) {
        Open();
    }
}

void PMixerDevice::Release()
{
    std::lock_guard<std::mutex> guard(stateLock);
    if (users == 0) {
        PReport(true, "PMixerDevice::Release: the device has no users");
        return;
    }
    if (--users == 0) {
        if (open) {
            Close();
        }
        // With the last user gone the failure is forgotten, so the next Acquire tries the device
        // again.
        failed = false;
    }
}

bool PMixerDevice::IsOpen() const
{
    std::lock_guard<std::mutex> guard(stateLock);
    return open;
}

// Runs with stateLock held by Acquire, so nothing called from here may call IsOpen: the mutex is
// not recursive. A missing soundfont or synthesizer is only reported, since effects work without
// either.
void PMixerDevice::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        PReport(true, "PMixerDevice::Open: no audio (%s); the game stays silent", SDL_GetError());
        failed = true;
        return;
    }
    if (Mix_OpenAudio(DEVICE_FREQUENCY, AUDIO_S16SYS, DEVICE_CHANNELS, DEVICE_CHUNK_SIZE) != 0) {
        PReport(true, "PMixerDevice::Open: no audio device (%s); the game stays silent", Mix_GetError());
        // Gives back the audio subsystem started above, because Close will not run for a device
        // that never opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        failed = true;
        return;
    }
    // The mixer may have settled on another rate or channel count than requested, and samples
    // converted to the wrong one would play at the wrong speed.
    Uint16 format = 0;
    Mix_QuerySpec(&deviceFrequency, &format, &deviceChannels);
    deviceFormat = format;

    soundFont = FindSoundFont();
    if (soundFont.empty()) {
        PReport(true, "PMixerDevice::Open: no General MIDI soundfont found; the music is silent");
    } else {
        Mix_SetSoundFonts(soundFont.c_str());
        PReport(false, "PMixerDevice::Open: soundfont %s", soundFont.c_str());
    }
    if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
        PReport(true, "PMixerDevice::Open: no MIDI synthesizer (%s); the music is silent", Mix_GetError());
    }
    // One channel for the single voice and one per slot in voices; three slots need four channels.
    Mix_AllocateChannels(1 + static_cast<int>(voices.size()));
    open = true;
    PReport(false, "PMixerDevice::Open: %s, %d Hz, %d channels", SDL_GetCurrentAudioDriver(),
            deviceFrequency, deviceChannels);
    // Lines may have been set while the device was closed. The music takes them up here, the
    // effects when they are started.
    ApplyMusicVolume();
}

// Runs with stateLock held by Release. All channels stop first, because the mixer reads directly
// from the buffers freed below. Voice numbers handed out earlier are void afterwards and may be
// given to new voices once the device is open again.
void PMixerDevice::Close()
{
    Mix_HaltChannel(-1);
    for (std::unique_ptr<Voice>& voice : voices) {
        if (voice) {
            FreeVoice(*voice);
        }
    }
    voices.clear();
    FreeVoice(single);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

// Fills voice with samples in the device's format and a chunk over them. Input with no complete
// frame succeeds but leaves the chunk null, so callers must check for that before playing. On
// failure the voice holds neither samples nor a chunk.
bool PMixerDevice::Convert(const PWaveFormat& format, const uint8_t* samples, size_t size, Voice& voice) const
{
    SDL_AudioFormat source = AUDIO_S16LSB;
    switch (format.bitsPerSample) {
    case 8: source = AUDIO_U8; break;
    case 16: source = AUDIO_S16LSB; break;
    case 32: source = AUDIO_S32LSB; break;
    default:
        PReport(true, "PMixerDevice::Convert: %d bits per sample is not supported", format.bitsPerSample);
        return false;
    }
    if (format.channels <= 0 || format.samplesPerSecond <= 0) {
        PReport(true, "PMixerDevice::Convert: bad format (%d channels, %d Hz)", format.channels,
                format.samplesPerSecond);
        return false;
    }
    // A frame is one sample for every channel, and a trailing partial frame is cut off. For 16-bit
    // stereo a frame is 4 bytes, so 1003 bytes become 1000.
    const size_t frame = static_cast<size_t>(format.channels) * static_cast<size_t>(format.bitsPerSample / 8);
    size -= size % frame;

    SDL_AudioCVT cvt;
    const int needed = SDL_BuildAudioCVT(&cvt, source, static_cast<Uint8>(format.channels),
                                         format.samplesPerSecond, deviceFormat,
                                         static_cast<Uint8>(deviceChannels), deviceFrequency);
    if (needed < 0) {
        PReport(true, "PMixerDevice::Convert: cannot convert %d channels at %d Hz (%s)", format.channels,
                format.samplesPerSecond, SDL_GetError());
        return false;
    }
    // SDL converts in place, so the buffer must have room for the largest intermediate size,
    // len_mult times the input. The limits are divided rather than the size multiplied, which
    // could overflow: with a multiple of 8, at most 8 MiB of input passes the 64 MiB limit.
    const size_t multiple = static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    if (size > MAX_CONVERTED_BYTES / multiple || size > static_cast<size_t>(INT32_MAX) / multiple) {
        PReport(true, "PMixerDevice::Convert: %zu bytes at %d Hz are too long for an effect", size,
                format.samplesPerSecond);
        return false;
    }
    voice.samples.assign(size * multiple, 0);
    if (size > 0) {
        std::memcpy(voice.samples.data(), samples, size);
    }
    // When SDL needs no conversion (needed is 0) the copied bytes are already right and keep their
    // length.
    size_t converted = size;
    if (needed > 0 && size > 0) {
        cvt.buf = voice.samples.data();
        cvt.len = static_cast<int>(size);
        if (SDL_ConvertAudio(&cvt) != 0) {
            PReport(true, "PMixerDevice::Convert: conversion failed (%s)", SDL_GetError());
            voice.samples.clear();
            return false;
        }
        converted = static_cast<size_t>(cvt.len_cvt);
    }
    // Cuts the working space down to the real result. This has to come before the chunk is made,
    // which records the buffer's address and length.
    voice.samples.resize(converted);
    if (!voice.samples.empty()) {
        voice.chunk = Mix_QuickLoad_RAW(voice.samples.data(), static_cast<Uint32>(voice.samples.size()));
        if (voice.chunk == nullptr) {
            PReport(true, "PMixerDevice::Convert: no chunk (%s)", Mix_GetError());
            voice.samples.clear();
            return false;
        }
    }
    return true;
}

// The chunk goes before the samples it points into. The channel must already be halted; the voice
// itself can be filled again.
void PMixerDevice::FreeVoice(Voice& voice)
{
    if (voice.chunk != nullptr) {
        Mix_FreeChunk(voice.chunk); // frees the chunk record only: the samples are ours
        voice.chunk = nullptr;
    }
    voice.samples.clear();
}

// Returns the voice number, or -1 when the device is closed or the samples cannot be converted.
// The voice stays silent until StartVoice.
int PMixerDevice::CreateVoice(const PWaveFormat& format, const uint8_t* samples, size_t size)
{
    if (!IsOpen()) {
        return -1;
    }
    auto voice = std::make_unique<Voice>();
    if (!Convert(format, samples, size, *voice)) {
        return -1;
    }
    // The first free slot is reused and live voices never move, since their numbers are held by
    // callers and also decide their channels. With voices 0 and 2 alive, the next one becomes 1.
    size_t slot = 0;
    while (slot < voices.size() && voices[slot]) {
        ++slot;
    }
    if (slot == voices.size()) {
        voices.push_back(nullptr);
        Mix_AllocateChannels(1 + static_cast<int>(voices.size()));
    }
    voices[slot] = std::move(voice);
    return static_cast<int>(slot);
}

// Unknown or already destroyed numbers are ignored, so destroying a voice twice does nothing
// unless its number has been given out again. The slot stays in the list as an empty one for
// CreateVoice.
void PMixerDevice::DestroyVoice(int voice)
{
    if (voice < 0 || static_cast<size_t>(voice) >= voices.size() || !voices[voice]) {
        return;
    }
    Mix_HaltChannel(Channel(voice));
    FreeVoice(*voices[voice]);
    voices[voice].reset();
}

// Needs no check of the open state: voices are created only on an open device, and Close empties
// the list.
bool PMixerDevice::IsVoicePlaying(int voice) const
{
    if (voice < 0 || static_cast<size_t>(voice) >= voices.size() || !voices[voice]) {
        return false;
    }
    return Mix_Playing(Channel(voice)) != 0;
}

void PMixerDevice::SetVoiceGain(int voice, float gain)
{
    if (voice < 0 || static_cast<size_t>(voice) >= voices.size() || !voices[voice]) {
        return;
    }
    // The plain gain is kept apart from the line gains, so that ApplyEffectVolumes can work out
    // the channel's volume again when a line changes.
    voices[voice]->gain = gain;
    Mix_Volume(Channel(voice), EffectVolume(gain));
}

void PMixerDevice::StartVoice(int voice)
{
    if (voice < 0 || static_cast<size_t>(voice) >= voices.size() || !voices[voice] ||
        voices[voice]->chunk == nullptr) {
        return;
    }
    // Playing on a sounding channel starts it again from the first sample.
    if (Mix_PlayChannel(Channel(voice), voices[voice]->chunk, 0) < 0) {
        PReport(true, "PMixerDevice::StartVoice: %s", Mix_GetError());
        return;
    }
    // The channel may still carry the volume of an earlier voice in the same slot, so it is set at
    // each start.
    Mix_Volume(Channel(voice), EffectVolume(voices[voice]->gain));
}

// Replaces whatever the single voice was playing. The old sound is stopped and freed before the
// conversion, so it is gone even when the new one fails. Samples without one complete frame give
// false.
bool PMixerDevice::PlaySingle(const PWaveFormat& format, const uint8_t* samples, size_t size)
{
    if (!IsOpen()) {
        return false;
    }
    Mix_HaltChannel(SINGLE_CHANNEL);
    FreeVoice(single);
    if (!Convert(format, samples, size, single) || single.chunk == nullptr) {
        return false;
    }
    if (Mix_PlayChannel(SINGLE_CHANNEL, single.chunk, 0) < 0) {
        PReport(true, "PMixerDevice::PlaySingle: %s", Mix_GetError());
        return false;
    }
    Mix_Volume(SINGLE_CHANNEL, EffectVolume(1.0f));
    return true;
}

bool PMixerDevice::IsSinglePlaying() const
{
    return IsOpen() && Mix_Playing(SINGLE_CHANNEL) != 0;
}

// A line's share from 0 to 1. Muting gives 0 but leaves the stored gain alone, so unmuting brings
// the old level back.
float PMixerDevice::LineFactor(PAudioLine line) const
{
    const int index = static_cast<int>(line);
    return muted[index] ? 0.0f : static_cast<float>(gains[index]) / static_cast<float>(P_AUDIO_GAIN_MAX);
}

// With a voice gain of 1, the effects line at half of P_AUDIO_GAIN_MAX and the master line at
// half, the factor is 0.25 and the volume 32 of MIX_MAX_VOLUME's 128.
int PMixerDevice::EffectVolume(float gain) const
{
    const float factor = gain * LineFactor(PAudioLine::EFFECTS) * LineFactor(PAudioLine::MASTER);
    return static_cast<int>(std::lround(factor * MIX_MAX_VOLUME));
}

void PMixerDevice::ApplyEffectVolumes()
{
    if (!IsOpen()) {
        return;
    }
    Mix_Volume(SINGLE_CHANNEL, EffectVolume(1.0f));
    for (size_t i = 0; i < voices.size(); ++i) {
        if (voices[i]) {
            Mix_Volume(Channel(static_cast<int>(i)), EffectVolume(voices[i]->gain));
        }
    }
}

// Does not test IsOpen itself, because Open calls it while holding stateLock; other callers must
// test first.
void PMixerDevice::ApplyMusicVolume()
{
    const float factor = LineFactor(PAudioLine::MUSIC) * LineFactor(PAudioLine::MASTER);
    Mix_VolumeMusic(static_cast<int>(std::lround(factor * MIX_MAX_VOLUME)));
}

// Gains outside 0 to P_AUDIO_GAIN_MAX are clamped. The value is stored even with the device
// closed. Both effects and music are refreshed whichever line changed, since the master line feeds
// both.
void PMixerDevice::SetLineGain(PAudioLine line, int gain)
{
    gains[static_cast<int>(line)] = gain < 0 ? 0 : (gain > P_AUDIO_GAIN_MAX ? P_AUDIO_GAIN_MAX : gain);
    ApplyEffectVolumes();
    if (IsOpen()) {
        ApplyMusicVolume();
    }
}

int PMixerDevice::GetLineGain(PAudioLine line) const
{
    return gains[static_cast<int>(line)];
}

void PMixerDevice::SetLineMuted(PAudioLine line, bool mute)
{
    muted[static_cast<int>(line)] = mute;
    ApplyEffectVolumes();
    if (IsOpen()) {
        ApplyMusicVolume();
    }
}

bool PMixerDevice::IsLineMuted(PAudioLine line) const
{
    return muted[static_cast<int>(line)];
}

// Built on the first call and shared from then on. Building it does not open the device; Acquire
// does.
PMixerDevice& PDefaultAudioDevice()
{
    static PMixerDevice device;
    return device;
}
