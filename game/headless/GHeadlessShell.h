#pragma once

#include "game/GIShell.h"

#include <vector>

// The shell without windows or sound: keeps every command and sound for assertions.
class GHeadlessShell final : public GIShell {
public:
    // Makes this the shell the rules reach (g_Shell) until destroyed.
    GHeadlessShell();
    ~GHeadlessShell() override;

    bool Dispatch(int command) override
    {
        commands.push_back(command);
        return true;
    }
    GGameOptions& Options() override { return options; }
    void PlaySound(int id, bool interrupt) override
    {
        sounds.push_back(id);
        interrupts.push_back(interrupt);
    }
    void PauseMusic() override { musicPaused = true; }
    void ResumeMusic() override { musicPaused = false; }
    void SetFrameRate(double intervalMs, bool idleSleep) override
    {
        frameInterval = intervalMs;
        idleSleeping = idleSleep;
    }
    bool IsScreenOpen() const override { return screenOpen; }

    int CountSound(int id) const;

    GGameOptions options;
    std::vector<int> commands;
    std::vector<int> sounds;
    std::vector<bool> interrupts;
    bool musicPaused = false;
    double frameInterval = 1.0;
    bool idleSleeping = false;
    bool screenOpen = false;

private:
    GIShell* previous = nullptr;
};
