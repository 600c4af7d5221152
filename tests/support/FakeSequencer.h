/*
 * Records what a music worker asks of its sequencer and lets a test on another thread wait for it.
 * One mutex guards the call list and the flags, and each recorded call wakes the waiting threads.
 * A test can hold the worker inside Open with SetBlockOpen(true), learn through WaitInOpen that it
 * got there, and let it go with SetBlockOpen(false).
 */
#pragma once

#include "platform/PSequencer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Records the worker's calls. Like SDL_mixer it reports paused music as playing.
class FakeSequencer : public PSequencer {
public:
    // Fails for a path that contains "broken", after recording the call like any other.
    bool Open(const std::string& path) override
    {
        std::unique_lock<std::mutex> guard(lock);
        Record("open " + path);
        if (blockOpen) {
            inOpen = true;
            changed.notify_all();
            // Waiting gives up the mutex, so the test can still read the calls and lift the block.
            // A plain lock_guard could not do this.
            changed.wait(guard, [this] { return !blockOpen; });
        }
        return path.find("broken") == std::string::npos;
    }
    void Close() override
    {
        std::lock_guard<std::mutex> guard(lock);
        sounding = false;
        Record("close");
    }
    void Play() override
    {
        std::lock_guard<std::mutex> guard(lock);
        sounding = true;
        Record("play");
    }
    void Pause() override
    {
        std::lock_guard<std::mutex> guard(lock);
        Record("pause");
    }
    void Resume() override
    {
        std::lock_guard<std::mutex> guard(lock);
        Record("resume");
    }
    // Shows up in the record as "close".
    void Finish() override { Close(); }
    bool IsPlaying() const override
    {
        std::lock_guard<std::mutex> guard(lock);
        return sounding;
    }

    // The open track has played to its end.
    void EndTrack()
    {
        std::lock_guard<std::mutex> guard(lock);
        // Not recorded, because it is the test's doing and not a call of the worker.
        sounding = false;
    }

    // Returns a copy, so the caller can walk it while the worker goes on recording.
    std::vector<std::string> Calls() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls;
    }

    // The "open ..." calls, without the prefix.
    std::vector<std::string> Opens() const
    {
        std::vector<std::string> opens;
        // Calls takes the mutex itself. Locking it here as well would deadlock, as std::mutex is
        // not recursive.
        for (const std::string& call : Calls()) {
            if (call.rfind("open ", 0) == 0) {
                opens.push_back(call.substr(5));
            }
        }
        return opens;
    }

    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : Calls()) {
            n += c == call ? 1 : 0;
        }
        return n;
    }

    // Waits up to twenty seconds for the calls to satisfy done.
    template <typename Done>
    bool WaitFor(Done done) const
    {
        std::unique_lock<std::mutex> guard(lock);
        // done runs with the mutex held, so it must use the list it is given and not call Calls,
        // Opens or Count. The result is false if the time runs out first.
        return changed.wait_for(guard, std::chrono::seconds(20), [&] { return done(calls); });
    }

    // Waits for at least n opens, counted since the last Clear.
    bool WaitForOpens(size_t n) const
    {
        return WaitFor([&](const std::vector<std::string>& c) {
            size_t opens = 0;
            for (const std::string& call : c) {
                opens += call.rfind("open ", 0) == 0 ? 1 : 0;
            }
            return opens >= n;
        });
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        calls.clear();
    }

    void SetBlockOpen(bool on)
    {
        std::lock_guard<std::mutex> guard(lock);
        blockOpen = on;
        changed.notify_all();
    }

    bool WaitInOpen()
    {
        std::unique_lock<std::mutex> guard(lock);
        // inOpen is never reset, so after a first blocked Open this returns at once.
        return changed.wait_for(guard, std::chrono::seconds(20), [this] { return inOpen; });
    }

private:
    // The caller must already hold the mutex.
    void Record(const std::string& call)
    {
        calls.push_back(call);
        changed.notify_all();
    }

    // Mutable because the const methods lock and wait too.
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<std::string> calls;
    bool sounding = false;
    bool blockOpen = false;
    bool inOpen = false;
};
