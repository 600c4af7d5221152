/*
 * Keeps the game's options in a text of keys and integers. Save fills a fresh store and writes its
 * text to FILE_NAME; Load reads that file back, with Reset as the fallback when it cannot be read.
 * Key strings must match exactly in both methods, because a misspelt one silently yields the
 * default.
 */
#include "app/GOptions.h"

#include "core/OEncryptedFile.h"
#include "core/OKeyValueStore.h"
#include "core/OLog.h"

#include <algorithm>
#include <cstring>

// strlen stops at the first null character, so anything behind an embedded one is dropped too. The
// smaller length wins, so a short name is never padded.
void CutPlayerName(std::string& name)
{
    name.resize(std::min(std::strlen(name.c_str()), GOptions::PLAYER_NAME_LENGTH));
}

void GOptions::Reset()
{
    // The member initialisers are the Reset values, the base's included.
    *this = GOptions();
}

bool GOptions::Save() const
{
    OKeyValueStore store;
    // Flags are stored as integers too, true as 1 and false as 0.
    const auto set = [&store](const char* key, int value) { store.SetInt(key, value, ""); };
    set("GameKind", GameKind);
    set("iLevel", iLevel);
    set("iGameMode", iGameMode);
    set("iSound", iSound);
    set("iMusic", iMusic);
    set("iMusicVolume", iMusicVolume);
    set("iSoundVolume", iSoundVolume);
    set("iAutosave", iAutosave);
    set("iScore", iScore);
    // Save is const, so the cut is made on a copy and the member keeps its full text.
    std::string name = iPlayerName;
    CutPlayerName(name);
    store.SetString("iPlayerName", name, "");
    set("iFirstUse", iFirstUse);
    set("iGameStarted", iGameStarted);
    set("iFullscreen", iFullscreen);
    set("iControlsShow", iControlsShow);
    set("iReklamaShow", iReklamaShow);
    set("iSpeed", iSpeed);
    set("iResolution", iResolution);
    set("iShowBonusInfo", iShowBonusInfo);
    // The next start that reads this file is not a first start.
    set("iFirstStart", 0);
    set("iMaxLevelArcade", iMaxLevelArcade);
    set("iMaxLevelStrategy", iMaxLevelStrategy);
    return WriteDataFile(FILE_NAME, store.SaveToText());
}

bool GOptions::Load()
{
    std::string text;
    if (!ReadDataFile(FILE_NAME, text)) {
        Reset();
        return false;
    }
    OKeyValueStore store;
    store.LoadFromText(text.c_str());
    // A missing key, or one lost to a parse error, takes its load default.
    const auto flag = [&store](const char* key, bool defaultValue) { return store.GetInt(key, defaultValue) != 0; };
    // These defaults apply to single keys and are separate from the Reset values, which apply when
    // there is no readable file; changing one set does not change the other. A stored 5 becomes 1
    // below, while a missing key gives 0 and passes.
    GameKind = store.GetInt("GameKind", 0);
    if (GameKind != 0 && GameKind != 1) {
        // Every game kind indexes the top-ten tables and picks the game to create.
        g_Log.Error("GOptions::Load: GameKind %d is neither 0 nor 1; using 1", GameKind);
        GameKind = 1;
    }
    iLevel = store.GetInt("iLevel", 0);
    iGameMode = store.GetInt("iGameMode", 0);
    iSound = flag("iSound", false);
    iMusic = flag("iMusic", false);
    iMusicVolume = store.GetInt("iMusicVolume", 0);
    iSoundVolume = store.GetInt("iSoundVolume", 0);
    // Here the default is the value already in the member, so a file without this key leaves
    // autosave as it was.
    iAutosave = flag("iAutosave", iAutosave);
    iScore = store.GetInt("iScore", 0);
    iFirstUse = flag("iFirstUse", false);
    iGameStarted = flag("iGameStarted", false);
    iFullscreen = flag("iFullscreen", false);
    iControlsShow = flag("iControlsShow", false);
    iReklamaShow = flag("iReklamaShow", false);
    iSpeed = store.GetInt("iSpeed", 0);
    iResolution = store.GetInt("iResolution", 0);
    // Save writes 0 under this key, so a saved file gives false; only a file lacking the key
    // counts as a first start.
    iFirstStart = flag("iFirstStart", true);
    iMaxLevelStrategy = store.GetInt("iMaxLevelStrategy", 0);
    iMaxLevelArcade = store.GetInt("iMaxLevelArcade", 0);
    iShowBonusInfo = flag("iShowBonusInfo", false);
    return true;
}
