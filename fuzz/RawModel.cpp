// Reads arbitrary bytes as a raw model file (from an open stream, as a caller
// that keeps the file open does), then bounds, plays and converts the model.
// Nothing may read out of bounds, hang or leak.
#include "scene/OModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <unistd.h>

// The log of this run goes to /dev/null from a folder of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_RawModel.XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) {
        (void)symlink("/dev/null", "Report.html");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    OModel model;
    (void)model.LoadFromFile("fuzz/model.raw", file);
    std::fclose(file);
    OVector3 min;
    OVector3 max;
    model.GetBoundingBox(min, max);
    OModel copy;
    copy.SetFlags(OModel::OWN_MESH_FLAGS);
    copy.CloneFrom(&model);
    copy.BuildVertexArrays();
    return 0;
}
