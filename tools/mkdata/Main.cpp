// mkdata OUTDIR   writes the game's data below OUTDIR (the run directory),
// every file of the manifest (Manifest.cpp), in lower-case folders.
// mkdata --layout RUNDIR [OUT]   prints (or writes to OUT) where each named
// node of the screens generated in RUNDIR appears in a 1024 x 768 window,
// one "FILE NODE X Y" a line: the tests that drive the real game click there.
#include "Caustics.h"
#include "FontSheets.h"
#include "LevelSet.h"
#include "Manifest.h"
#include "ModelFiles.h"
#include "ScreenFiles.h"
#include "ScreenLayout.h"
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

#include <unistd.h>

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

int WriteLayout(const std::string& runDir, const char* outName)
{
    // Opened first: a relative OUT names a file of the caller's folder.
    std::FILE* out = outName != nullptr ? std::fopen(outName, "w") : stdout;
    if (out == nullptr) {
        std::fprintf(stderr, "mkdata: cannot write %s\n", outName);
        return 1;
    }
    std::vector<MkNodeCentre> centres;
    const bool read = chdir(runDir.c_str()) == 0 && MkScreenLayout(centres);
    if (!read) {
        std::fprintf(stderr, "mkdata: no layout from %s\n", runDir.c_str());
    }
    for (const MkNodeCentre& centre : centres) {
        std::fprintf(out, "%s %s %d %d\n", centre.file.c_str(), centre.node.c_str(), centre.x, centre.y);
    }
    const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (outName != nullptr && std::fclose(out) != 0) {
        return 1;
    }
    return read && written ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (!TakeLogOption(argc, argv)) {
        return 2;
    }
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--layout") {
        return WriteLayout(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdata OUTDIR\n       mkdata --layout RUNDIR [OUT]\n");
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
