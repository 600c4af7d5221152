// Reads arbitrary bytes as a chunk file of materials and textures: every
// top-level chunk is tried as a material (with its nested textures) and as a
// texture (with its image). Nothing may read out of bounds or leak.
#include "core/OChunkReader.h"
#include "render/OMaterial.h"
#include "render/OTexture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

// Every malformed input is worth a log line; millions of them would fill the
// disk, so the log of this run goes to /dev/null from a folder of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_MaterialChunk.XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) {
        (void)symlink("/dev/null", "Report.html");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    OChunkReader reader;
    const int count = reader.OpenFromMemory("fuzz.yrn", bytes);
    for (int i = 0; i < count && i < 16; ++i) {
        OMaterial material;
        (void)material.Read(reader, i);
        OTexture texture(3, 1);
        (void)texture.Read(reader, i);
    }
    reader.Close();
    return 0;
}
