// Reads every input as a TGA file and walks the picture it makes.
#include "render/OBitmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OBitmap bitmap;
    if (!bitmap.LoadTga(data, size, "fuzz.tga")) {
        return 0;
    }
    // Every stored row, as a texture maker steps through them by stride.
    unsigned sum = 0;
    const uint8_t* pixels = bitmap.GetPixels();
    size_t rowBytes = static_cast<size_t>(bitmap.GetWidth()) * (bitmap.GetBits() / 8);
    for (int row = 0; row < bitmap.GetHeight(); ++row) {
        for (size_t i = 0; i < rowBytes; ++i) {
            sum += pixels[static_cast<size_t>(row) * bitmap.GetStride() + i];
        }
    }
    bitmap.SetTransparentColor(-1);
    (void)bitmap.ConvertTo32(-1);
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
