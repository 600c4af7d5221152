#pragma once

#include "core/OVolumeOut.h"

#include <memory>
#include <string>
#include <thread>

class PAudioSink;
class PSequencer;

// The background music: MIDI tracks played one after another in random order
// by a worker thread that owns the sequencer. The window thread only queues
// requests, which the worker serves in the order they were made; only
// AddTrack waits, until the worker has stored the track. Once a track has been
// played, the worker's poll starts another at random whenever the last one has
// ended, so the music goes on until Stop.
class OMusic {
public:
    static constexpr int RANDOM_TRACK = -999999;
    static constexpr int ALL_TRACKS = -1;
    static constexpr int DEFAULT_VOLUME = 32768;
    // How long the worker sleeps between looks at the sequencer when nothing is asked.
    static constexpr int POLL_MS = 1000;
    // How long the destructor waits for the worker to end, and AddTrack for it to take a track.
    static constexpr int WORKER_WAIT_MS = 1000;

    // On the process's audio device, with the SDL_mixer sequencer.
    OMusic();
    // Tests shorten the poll and the waits.
    OMusic(PAudioSink& sink, std::shared_ptr<PSequencer> sequencer, int pollMs = POLL_MS,
        int workerWaitMs = WORKER_WAIT_MS);
    ~OMusic();

    OMusic(const OMusic&) = delete;
    OMusic& operator=(const OMusic&) = delete;

    // A track id, or RANDOM_TRACK.
    void Play(int id);
    void Stop();
    // Only while playing and not paused.
    void Pause();
    // Only while playing.
    void Resume();
    // False when the file cannot be opened for reading, or (logged) when the
    // worker has not taken the track within the worker wait.
    [[nodiscard]] bool AddTrack(int id, const std::string& path);
    // ALL_TRACKS removes every track.
    void RemoveTrack(int id);
    // 0 ... 65535, on the music line.
    void SetVolume(int value);

    // Waits until the worker has looked at the sequencer count more times on
    // its own, so that a caller can tell that nothing happened; false when
    // that has not come about within timeoutMs.
    [[nodiscard]] bool WaitForPolls(int count, int timeoutMs);

    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    int GetVolume() const { return volume; }

private:
    struct Shared;

    PAudioSink& sink;
    OVolumeOut synthesizer;
    int savedSynthesizerVolume;
    int volume = DEFAULT_VOLUME;
    int workerWaitMs;
    bool playing = false;
    bool paused = false;
    // Shared with the worker, which keeps it alive should it have to be left running.
    std::shared_ptr<Shared> shared;
    std::thread worker;
};

// The game's player, created by the application in its first frame.
extern OMusic* g_Music;

// Stops g_Music, when it exists, and replaces its tracks by every "*.mid" file
// (any case) of the folder "sounds", as tracks 0, 1, 2 ... in name order.
void GLoadMusicList();
