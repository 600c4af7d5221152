#pragma once

#include <string>
#include <vector>

// Every file mkdata writes, by the name the game opens it with, and what the
// code needs of it. The generated run folder is checked against this table.
struct MkFile {
    // As the game spells it; written in lower case below the run folder.
    std::string gameName;
    std::string needs;
};

const std::vector<MkFile>& MkManifest();

// The name a file is written under, relative to the run folder: the game's
// name in lower case with slashes, which the path resolver finds again.
std::string MkWrittenName(const std::string& gameName);
