// mkdata OUTDIR   writes the game's data below OUTDIR (the run directory),
// every file of the manifest (Manifest.cpp), in lower-case folders.
#include "Caustics.h"
#include "FontSheets.h"
#include "LevelSet.h"
#include "Manifest.h"
#include "ModelFiles.h"
#include "ScreenFiles.h"
#include "MusicTracks.h"
#include "SharedModels.h"
#include "SharedTextures.h"
#include "SoundEffects.h"
#include "ToolLog.h"

#include "core/ODataFileKind.h"
#include "core/OEncryptedFile.h"

#include <cstdio>
#include <string>
#include <filesystem>
#include <system_error>

namespace {
bool MakeFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error;
}

bool MakeLevelConfig(const std::string& out)
{
    const ODataFileKind* config = FindDataFileKindByName("config");
    const std::string name = out + "/" + MkWrittenName("DATA/bubbles.cfg");
    const std::string text = BuildLevelConfigText();
    if (text.empty()) {
        std::fprintf(stderr, "mkdata: the level table does not make a readable text\n");
        return false;
    }
    if (!config || !WriteEncryptedFile(name.c_str(), text, config->key, PPathOrigin::USER)) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", name.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (!TakeLogOption(argc, argv)) {
        return 2;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    for (const char* folder : {"data", "sounds"}) {
        if (!MakeFolder(out + "/" + folder)) {
            std::fprintf(stderr, "mkdata: cannot make %s/%s\n", out.c_str(), folder);
            return 1;
        }
    }
    if (!MakeLevelConfig(out) || !MakeFontSheets(out) || !MakeSharedTextures(out) || !MakeSoundEffects(out)
        || !MakeMusicTracks(out) || !MakeCaustics(out) || !MakeModelFiles(out) || !MakeSharedModels(out)
        || !MakeScreenFiles(out)) {
        return 1;
    }
    return 0;
}
