#pragma once

#include "game/GIShell.h"

#include <string>

// The player's settings and progress, kept in "options.dat". The rules reach
// the fields they share through the GGameOptions base, so the shell hands out
// this record itself. Inherited: iLevel, iMaxLevelArcade, iMaxLevelStrategy,
// iGameMode, iShowBonusInfo, BonusInfoName, iScore. Every initialiser is the
// field's Reset value.
struct GOptions : GGameOptions {
    void Reset();
    // False, with the write's error line, when the file cannot be written; the
    // old file then stays as it was.
    bool Save() const;
    // False, with the Reset values and nothing logged, when the file cannot be read.
    bool Load();

    int GameKind = 1; // 0 strategy, 1 arcade; the top-ten table's index
    bool iSound = true;
    bool iMusic = true;
    int iMusicVolume = 16383; // 0 to 65535
    int iSoundVolume = 49150;
    int HighScoreRow = -1; // the top-ten row to highlight, -1 none; not saved
    bool iAutosave = true;
    std::string iPlayerName; // at most PLAYER_NAME_LENGTH bytes
    bool iFirstUse = true;
    bool iGameStarted = false;
    bool iFullscreen = false;
    bool iControlsShow = true;
    bool iReklamaShow = true;
    int iResolution = 1; // 0: 800 x 600, 1: 1024 x 768
    bool iFirstStart = true; // no options file was read at this start
    int iSpeed = 32767;

    static constexpr const char* FILE_NAME = "options.dat";
    // A player's name, in the record and in the top-ten rows.
    static constexpr size_t PLAYER_NAME_LENGTH = 29;
};

// Cuts name in place to PLAYER_NAME_LENGTH bytes (and at an embedded NUL, as
// the fixed buffers of the files' first writers did).
void CutPlayerName(std::string& name);

extern GOptions g_Options;
