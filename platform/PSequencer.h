#pragma once

#include <string>

// Plays one MIDI file at a time. Used by the music worker alone, from its own
// thread. Paused music still counts as playing, as SDL_mixer reports it, so
// the caller keeps its own open and paused state.
class PSequencer {
public:
    virtual ~PSequencer() = default;

    // Closes what was open, then loads the file; false (logged) when it cannot be read or loaded.
    [[nodiscard]] virtual bool Open(const std::string& path) = 0;
    // Stops and unloads; harmless when nothing is open.
    virtual void Close() = 0;
    // Plays the open file once from its start.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // True while the open file sounds or is paused; false once it has ended.
    virtual bool IsPlaying() const = 0;
    // Closes, and frees what the calling thread holds; the worker's last call.
    virtual void Finish() = 0;
};
