#include "platform/PAtomicFile.h"

#include "platform/PDiagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}
}

PAtomicFile::~PAtomicFile()
{
    Abandon();
}

void PAtomicFile::Abandon()
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
        unlink(tempPath.c_str());
    }
}

bool PAtomicFile::Fail(const char* what)
{
    if (!failed) {
        PReport(true, "PAtomicFile: %s %s failed: %s", what, path.c_str(), std::strerror(errno));
    }
    failed = true;
    Abandon();
    return false;
}

bool PAtomicFile::Open(const std::string& name, PPathOrigin origin)
{
    Abandon();
    failed = false;
    end = 0;
    std::optional<std::string> resolved = PResolvePath(name, origin);
    if (!resolved) {
        failed = true;
        return false;
    }
    path = *resolved;
    tempPath = path + TEMP_SUFFIX;
    // What a killed write left goes first, so that the file is made anew and
    // the umask applies to it.
    if (unlink(tempPath.c_str()) != 0 && errno != ENOENT) {
        failed = true;
        PReport(true, "PAtomicFile: cannot remove the old temporary file of %s: %s", path.c_str(),
                std::strerror(errno));
        return false;
    }
    fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        failed = true;
        PReport(true, "PAtomicFile: cannot create a temporary file for %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat old {};
    if (stat(path.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0) {
        return Fail("keeping the permissions of");
    }
    return true;
}

bool PAtomicFile::WriteAt(uint64_t offset, const void* data, size_t size)
{
    if (fd < 0) {
        failed = true;
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return Fail("writing");
        }
        done += static_cast<size_t>(n);
    }
    if (offset + size > end) {
        end = offset + size;
    }
    return true;
}

bool PAtomicFile::Write(const void* data, size_t size)
{
    return WriteAt(end, data, size);
}

bool PAtomicFile::Commit(bool durable)
{
    if (fd < 0 || failed) {
        Abandon();
        return false;
    }
    // A gap after the last write still counts as written.
    if (ftruncate(fd, static_cast<off_t>(end)) != 0 || (durable && fsync(fd) != 0)) {
        return Fail("syncing");
    }
    int result = close(fd);
    fd = -1;
    if (result != 0) {
        unlink(tempPath.c_str());
        failed = true;
        PReport(true, "PAtomicFile: closing %s failed: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // Replacing a file by rename makes ext4 write the new one out at once and
    // wait for it; a quick commit removes the old file first, so that only a
    // crash in between loses it.
    if (!durable && unlink(path.c_str()) != 0 && errno != ENOENT) {
        PReport(true, "PAtomicFile: removing the old %s failed: %s", path.c_str(), std::strerror(errno));
        unlink(tempPath.c_str());
        failed = true;
        return false;
    }
    if (std::rename(tempPath.c_str(), path.c_str()) != 0) {
        PReport(true, "PAtomicFile: renaming over %s failed: %s", path.c_str(), std::strerror(errno));
        unlink(tempPath.c_str());
        failed = true;
        return false;
    }
    if (!durable) {
        return true;
    }
    // The rename itself lasts only once the folder is on disk. Some file
    // systems cannot sync a folder; the file is in place all the same.
    int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        if (fsync(folder) != 0 && errno != EINVAL) {
            PReport(false, "PAtomicFile: syncing the folder of %s failed: %s", path.c_str(), std::strerror(errno));
        }
        close(folder);
    }
    return true;
}
