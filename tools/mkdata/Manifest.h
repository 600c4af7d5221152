#pragma once

#include <string>
#include <vector>

// Every file mkdata writes, by the name the game opens it with, and what the
// code needs of it. The generated run folder is checked against this table.
// A node of a model file that the code looks up by name.
struct MkNode {
    std::string name;
    std::string role;
};

struct MkFile {
    // As the game spells it; written in lower case below the run folder.
    std::string gameName;
    std::string needs;
    // Of a model file: the nodes the code finds by name, in the order the
    // generator makes them.
    std::vector<MkNode> nodes = {};
};

const std::vector<MkFile>& MkManifest();
// The file's row; null when the table lacks it.
const MkFile* MkFindFile(const std::string& gameName);

// The name a file is written under, relative to the run folder: the game's
// name in lower case with slashes, which the path resolver finds again.
std::string MkWrittenName(const std::string& gameName);
