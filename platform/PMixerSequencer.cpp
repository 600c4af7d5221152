/*
 * Plays one MIDI file at a time on the mixer's single music stream. Open reads the file into bytes
 * and loads music from that memory, so bytes must stay unchanged until Close has freed the music.
 * The device must be open before Open is called; without loaded music the playback calls do
 * nothing.
 */
#include "platform/PMixerSequencer.h"

#include "platform/PDiagnostics.h"
#include "platform/PFile.h"
#include "platform/PMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

PMixerSequencer::PMixerSequencer(PMixerDevice& device) : device(device) {}

PMixerSequencer::~PMixerSequencer()
{
    Close();
}

bool PMixerSequencer::Open(const std::string& path)
{
    Close();
    if (!device.IsOpen()) {
        return false;
    }
    if (!PReadFile(path, bytes, PPathOrigin::USER)) {
        PReport(true, "PMixerSequencer::Open: cannot read %s", path.c_str());
        bytes.clear();
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source != nullptr) {
        // SDL_TRUE hands the source over to the loader, which frees it even on failure.
        music = Mix_LoadMUSType_RW(source, MUS_MID, SDL_TRUE);
    }
    if (music == nullptr) {
        PReport(true, "PMixerSequencer::Open: cannot play %s (%s)", path.c_str(), Mix_GetError());
        bytes.clear();
        return false;
    }
    return true;
}

void PMixerSequencer::Close()
{
    if (music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    bytes.clear();
}

void PMixerSequencer::Play()
{
    // A loop count of 0 plays the piece once.
    if (music != nullptr && Mix_PlayMusic(music, 0) != 0) {
        PReport(true, "PMixerSequencer::Play: %s", Mix_GetError());
    }
}

void PMixerSequencer::Pause()
{
    if (music != nullptr) {
        Mix_PauseMusic();
    }
}

void PMixerSequencer::Resume()
{
    if (music != nullptr) {
        Mix_ResumeMusic();
    }
}

bool PMixerSequencer::IsPlaying() const
{
    // Paused music still counts as playing.
    return music != nullptr && Mix_PlayingMusic() != 0;
}

// Call it on the thread that used the sequencer, as its last SDL work.
void PMixerSequencer::Finish()
{
    Close();
    // SDL keeps per-thread state (its error text) that only its own threads free.
    SDL_TLSCleanup();
}
