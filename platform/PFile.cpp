/*
 * Opens, reads, writes, lists and removes files by names that PResolvePath turns into paths first.
 * A refused name ends like a file that cannot be opened, except in PAbsolutePath, which falls back
 * on the name as given. Reading goes through stdio, while writing a whole file is left to
 * PAtomicFile.
 */
#include "platform/PFile.h"

#include "platform/PAtomicFile.h"
#include "platform/PDiagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* POpenFile(const std::string& name, const char* mode, PPathOrigin origin)
{
    std::optional<std::string> path = PResolvePath(name, origin);
    if (!path) {
        return nullptr;
    }
    return std::fopen(path->c_str(), mode);
}

bool PReadFile(const std::string& name, std::vector<uint8_t>& bytes, PPathOrigin origin)
{
    FILE* file = POpenFile(name, "rb", origin);
    if (file == nullptr) {
        return false;
    }
    std::vector<uint8_t> data;
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        data.insert(data.end(), chunk, chunk + got);
    }
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    // The caller's vector changes only after a complete read; on an error it keeps what it held.
    if (ok) {
        bytes.swap(data);
    }
    return ok;
}

bool PWriteFileAtomic(const std::string& name, const void* data, size_t size, PPathOrigin origin)
{
    PAtomicFile file;
    // Each step runs only if the one before succeeded; after a failure no temporary file stays
    // open, because the destructor of file abandons it.
    return file.Open(name, origin) && file.Write(data, size) && file.Commit();
}

bool PRemoveFile(const std::string& name, PPathOrigin origin)
{
    std::optional<std::string> path = PResolvePath(name, origin);
    return path && std::remove(path->c_str()) == 0;
}

bool PFileExists(const std::string& name, PPathOrigin origin)
{
    std::optional<std::string> path = PResolvePath(name, origin);
    struct stat info {};
    return path && stat(path->c_str(), &info) == 0;
}

std::vector<std::string> PListFolder(const std::string& folder, PPathOrigin origin)
{
    std::vector<std::string> names;
    std::optional<std::string> path = PResolvePath(folder, origin);
    if (!path) {
        return names;
    }
    DIR* dir = opendir(path->c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        std::string full = *path + "/" + entry->d_name;
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is listed too; this test also
        // drops "." and "..".
        if (stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string PCurrentFolder()
{
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means only that the buffer is too small, so it doubles from 4096 to 8192 and so
        // on; other errors end the loop.
        if (errno != ERANGE) {
            return ".";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string PAbsolutePath(const std::string& name, PPathOrigin origin)
{
    std::string path = PResolvePath(name, origin).value_or(name);
    if (!path.empty() && path[0] == '/') {
        return path;
    }
    return PCurrentFolder() + "/" + path;
}
