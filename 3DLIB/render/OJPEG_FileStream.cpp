/*
 * Feeds the JPEG decoder from a C file handle that the stream owns and closes on Close, on a new
 * Open or on destruction.
 */
#include "render/OJPEG_FileStream.h"

#include "platform/PFile.h"

OJPEG_FileStream::~OJPEG_FileStream()
{
    Close();
}

bool OJPEG_FileStream::Open(const std::string& path, PPathOrigin origin)
{
    Close();
    file = POpenFile(path, "rb", origin);
    if (file == nullptr) {
        return false;
    }
    name = path;
    bytesRead = 0;
    return true;
}

void OJPEG_FileStream::Close()
{
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    name.clear();
    bytesRead = 0;
}

int OJPEG_FileStream::Read(uint8_t* buffer, int maximum, bool& end)
{
    if (file == nullptr || maximum < 0) {
        return -1;
    }
    const size_t count = std::fread(buffer, 1, static_cast<size_t>(maximum), file);
    // A short count alone does not tell an error from the file's end. Bytes from a failed read are
    // not added to the total.
    if (std::ferror(file)) {
        return -1;
    }
    if (std::feof(file)) {
        end = true;
    }
    bytesRead += static_cast<long>(count);
    return static_cast<int>(count);
}
