#pragma once

#include "platform/PPath.h"
#include "render/TJPEG_Stream.h"

#include <cstdio>
#include <string>

// The JPEG decoder's input from a file.
class OJPEG_FileStream : public TJPEG_Stream {
public:
    OJPEG_FileStream() = default;
    ~OJPEG_FileStream() override;
    OJPEG_FileStream(const OJPEG_FileStream&) = delete;
    OJPEG_FileStream& operator=(const OJPEG_FileStream&) = delete;

    // Closes what was open first; false when the file cannot be opened.
    [[nodiscard]] bool Open(const std::string& path, PPathOrigin origin = PPathOrigin::DATA);
    void Close();
    // Up to maximum bytes; end is set once the file's end has been reached.
    // -1 for a read error or when no file is open.
    int Read(uint8_t* buffer, int maximum, bool& end) override;

    long GetBytesRead() const { return bytesRead; }

private:
    FILE* file = nullptr;
    std::string name;
    long bytesRead = 0;
};
