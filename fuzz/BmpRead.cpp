// Reads every input as a BMP file and walks the picture it makes.
#include "render/OBitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OBitmap bitmap;
    if (!bitmap.LoadBmp(data, size, "fuzz.bmp", true)) {
        return 0;
    }
    // Exercise the conversions a texture load makes.
    bitmap.SwapRedBlue();
    (void)bitmap.ConvertTo32(-1);
    return 0;
}
