#pragma once

#include "platform/PPath.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A file written under a temporary name in its folder and renamed over the
// named one by Commit. The temporary name is fixed for each target (the name
// followed by TEMP_SUFFIX), so a write killed part-way leaves one file that
// the next write to the same target replaces. One writer per target at a time.
// Until Commit succeeds the old file is untouched; a file not committed is
// removed when this object goes.
class PAtomicFile {
public:
    static constexpr const char* TEMP_SUFFIX = ".writing";

    PAtomicFile() = default;
    ~PAtomicFile();

    PAtomicFile(const PAtomicFile&) = delete;
    PAtomicFile& operator=(const PAtomicFile&) = delete;

    // A new file gets 0666 less the umask, a replaced one keeps its permissions.
    [[nodiscard]] bool Open(const std::string& name, PPathOrigin origin = PPathOrigin::DATA);
    // Appends at the end of what was written so far.
    [[nodiscard]] bool Write(const void* data, size_t size);
    // Writes at offset, for files laid out out of order; the gap reads as zeros.
    [[nodiscard]] bool WriteAt(uint64_t offset, const void* data, size_t size);
    // Renames the file over the target. Durable (the game's files): the file
    // is synced first and the folder after, so both are on disk when it
    // returns. Quick (a tool's output, made again at will): nothing is synced,
    // and the old file is removed just before the rename, so a crash between
    // the two loses it.
    [[nodiscard]] bool Commit(bool durable = true);

private:
    bool Fail(const char* what);
    void Abandon();

    int fd = -1;
    bool failed = false;
    uint64_t end = 0;
    std::string path;
    std::string tempPath;
};
