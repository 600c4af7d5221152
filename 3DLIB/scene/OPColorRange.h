#pragma once

#include "core/OVector4.h"

// The colours a particle passes through, start to end, once per cycle of its
// phase.
class OPColorRange {
public:
    void Set(const OVector4& newStart, const OVector4& newEnd)
    {
        start = newStart;
        end = newEnd;
        delta = newEnd - newStart;
    }
    const OVector4& GetDelta() const { return delta; }

    OVector4 start;
    OVector4 end;
    // end - start
    OVector4 delta;
};
