#pragma once

#include <cstdint>

// The JPEG decoder's input. Read returns the number of bytes put into buffer
// (0 ... maximum) or -1 for a read error, and sets end once no more data will
// come; a call that returns 0 must report the end or an error, so the decoder
// never waits on a stream that has nothing more to give.
class TJPEG_Stream {
public:
    virtual ~TJPEG_Stream();
    virtual int Read(uint8_t* buffer, int maximum, bool& end) = 0;
};
