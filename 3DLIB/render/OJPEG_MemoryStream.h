#pragma once

#include "render/TJPEG_Stream.h"

#include <cstddef>
#include <cstdint>

// A JPEG stream over bytes already in memory (a file read whole, a fuzz input).
// The bytes are not copied: they must outlive the stream.
class OJPEG_MemoryStream : public TJPEG_Stream {
public:
    OJPEG_MemoryStream(const uint8_t* data, size_t size);

    int Read(uint8_t* buffer, int maximum, bool& end) override;

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};
