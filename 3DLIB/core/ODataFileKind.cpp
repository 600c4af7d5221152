/*
 * Holds one constant table of data file kinds and searches it from the top, by file name or by
 * kind name, returning pointers into the table that stay valid until the program ends.
 */
#include "core/ODataFileKind.h"

#include <cctype>

namespace {
// The last component in lower case; a backslash separates as "/" does.
std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The cast keeps tolower defined for bytes above 127.
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}
}

const std::vector<ODataFileKind>& DataFileKinds()
{
    static const std::vector<ODataFileKind> kinds = {
        {"config", "DATA/bubbles.cfg", "KLAMOTUR"},
        {"save", "game.sav", "BRISTENO"},
        {"save", "tmp.sav", "BRISTENO"},
        {"options", "options.dat", "PLUVIRAX"},
        {"top", "top.dat", "PLUVIRAX"},
    };
    return kinds;
}

const ODataFileKind* FindDataFileKind(const std::string& path)
{
    std::string wanted = BaseName(path);
    // Folders are ignored on both sides: "x\TOP.DAT" finds "top.dat".
    for (const ODataFileKind& kind : DataFileKinds()) {
        if (wanted == BaseName(kind.fileName)) {
            return &kind;
        }
    }
    return nullptr;
}

const ODataFileKind* FindDataFileKindByName(const std::string& name)
{
    // "save" gives the game.sav entry, the first of two; case matters here.
    for (const ODataFileKind& kind : DataFileKinds()) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}
