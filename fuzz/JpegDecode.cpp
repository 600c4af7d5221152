// Decodes every input to its last row; the decoder must neither crash nor hang.
#include "render/OJPEG_MemoryStream.h"
#include "render/TJPEG_Decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OJPEG_MemoryStream stream(data, size);
    TJPEG_Decoder decoder;
    if (decoder.Begin(&stream) != 0) {
        return 0;
    }
    const uint8_t* row = nullptr;
    int bytes = 0;
    unsigned sum = 0;
    while (decoder.ReadRow(row, bytes) == 0) {
        // Touch the whole row so that a short buffer shows up under ASan.
        for (int i = 0; i < bytes; ++i) {
            sum += row[i];
        }
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
