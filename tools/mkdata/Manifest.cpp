#include "Manifest.h"

#include <cctype>

const std::vector<MkFile>& MkManifest()
{
    static const std::vector<MkFile> files = {
        {"DATA/bubbles.cfg", "the level configuration: encrypted key-value text, both game kinds' fields and levels"},
        {"DATA/abc.tga", "letters font: 32-bit TGA with alpha, 10 x 8 cells over u 0..0.9765625, A-Z a-z and "
                         "the punctuation row in cells 0-75, '?' in cell 66"},
        {"DATA/abc_ger.tga", "German letters font: 32-bit TGA with alpha, 10 x 8 cells, the bytes C0 C5 CE D3 F6 "
                             "E0 E5 EE F3 in cells 0-8"},
        {"DATA/numbers.tga", "digits font: 32-bit TGA with alpha, 10 x 1 cells over u 0..0.9765625, \"1234567890\""},
    };
    return files;
}

std::string MkWrittenName(const char* gameName)
{
    std::string name = gameName;
    for (char& c : name) {
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}
