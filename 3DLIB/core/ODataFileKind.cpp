#include "core/ODataFileKind.h"

#include <cctype>

namespace {
std::string Normalised(const std::string& path)
{
    std::string text;
    text.reserve(path.size());
    for (char c : path) {
        text += c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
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
    std::string wanted = Normalised(path);
    while (wanted.compare(0, 2, "./") == 0) {
        wanted.erase(0, 2);
    }
    for (const ODataFileKind& kind : DataFileKinds()) {
        std::string name = Normalised(kind.fileName);
        if (wanted == name || (wanted.size() > name.size() &&
                               wanted.compare(wanted.size() - name.size(), name.size(), name) == 0 &&
                               wanted[wanted.size() - name.size() - 1] == '/')) {
            return &kind;
        }
    }
    return nullptr;
}

const ODataFileKind* FindDataFileKindByName(const std::string& name)
{
    for (const ODataFileKind& kind : DataFileKinds()) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}
