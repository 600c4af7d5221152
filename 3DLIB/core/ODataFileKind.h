#pragma once

#include <string>
#include <vector>

// The settings of each kind of encrypted data file: which files belong to it
// and the DES key they are written with. Every reader and writer takes its key
// from here.
struct ODataFileKind {
    const char* name;     // how tools name the kind: "config", "save", "options", "top"
    const char* fileName; // the file as the game names it, "/" between folders
    const char* key;      // eight bytes
};

const std::vector<ODataFileKind>& DataFileKinds();

// The kind of the file that path names, by its last component compared without
// regard to case ("\" separates as "/" does); null when there is none.
const ODataFileKind* FindDataFileKind(const std::string& path);

// The first kind of that name; null when there is none.
const ODataFileKind* FindDataFileKindByName(const std::string& name);
