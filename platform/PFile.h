#pragma once

#include "platform/PPath.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Every file the system opens goes through these, so names are resolved the same way.

// fopen on the resolved name; null when the name is refused or the file cannot be opened.
FILE* POpenFile(const std::string& name, const char* mode, PPathOrigin origin = PPathOrigin::DATA);

// The whole file; false when it cannot be opened or read.
[[nodiscard]] bool PReadFile(const std::string& name, std::vector<uint8_t>& bytes,
                             PPathOrigin origin = PPathOrigin::DATA);

// Writes the bytes through PAtomicFile: a temporary file in the same folder,
// every write checked, synced and renamed over name. On any failure returns
// false and the old file is untouched.
[[nodiscard]] bool PWriteFileAtomic(const std::string& name, const void* data, size_t size,
                                    PPathOrigin origin = PPathOrigin::DATA);

bool PRemoveFile(const std::string& name, PPathOrigin origin = PPathOrigin::DATA);

bool PFileExists(const std::string& name, PPathOrigin origin = PPathOrigin::DATA);

// The names of the regular files in folder, sorted; empty when it cannot be read.
std::vector<std::string> PListFolder(const std::string& folder, PPathOrigin origin = PPathOrigin::DATA);

// The absolute path of the current folder.
std::string PCurrentFolder();

// The absolute form of a resolved name (the current folder prefixed to a relative one).
std::string PAbsolutePath(const std::string& name, PPathOrigin origin = PPathOrigin::DATA);
