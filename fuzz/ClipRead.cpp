// Reads every input as a clip file, then plays, copies and converts it.
#include "render/OBitmap.h"
#include "render/OClip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OClip clip;
    (void)clip.LoadFromMemory(data, size, "fuzz.clp");
    OClip copy(clip);
    for (int step = 0; step < 12; ++step) {
        copy.Update(100);
        clip.Update(100);
    }
    copy.SelectFrame(1, 1);
    if (OBitmap* frame = clip.GetCurrentFrame()) {
        frame->SwapRedBlue();
        (void)frame->ConvertTo32(-1);
    }
    return 0;
}
