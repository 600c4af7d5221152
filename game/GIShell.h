#pragma once

#include "game/GVector2.h"

#include <string>

// The options fields the rules read and write directly.
struct GGameOptions {
    int iLevel = 0;
    int iMaxLevelArcade = 0;
    int iMaxLevelStrategy = 0;
    int iGameMode = 0;
    bool iShowBonusInfo = true;
    std::string BonusInfoName;
    int iScore = 0;
};

// The application shell as the rules reach it: the command dispatcher, the
// options record, and the sound and music players.
class GIShell {
public:
    virtual ~GIShell() = default;

    static constexpr int CMD_GAME_OVER = 14;
    static constexpr int CMD_BONUS_INFO = 31;

    virtual bool Dispatch(int command) = 0;
    virtual GGameOptions& Options() = 0;
    virtual void PlaySound(int id, bool interrupt) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // The window's frame interval in ms, with or without sleeping while idle.
    virtual void SetFrameRate(double intervalMs, bool idleSleep) = 0;
    // A screen is open (the window has a current interface).
    virtual bool IsScreenOpen() const = 0;

    // Steps the demonstration's level intro still waits; shared by every game
    // of the run and never reset between games.
    int demoWait = 100;
    // The computer player's aim point and its step counter, shared the same way.
    GVector2 demoAim;
    int demoStep = 0;
};

// Set by the shell before any game exists.
extern GIShell* g_Shell;
