#pragma once

#include <cstdint>

// What a finished screen reports: with keep 0 its command runs once the
// screen has been removed.
struct GScreenResult {
    int32_t keep = 1;
    int32_t command = 0;
};
