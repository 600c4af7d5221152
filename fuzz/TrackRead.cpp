// Reads arbitrary bytes as a chunk file of animation tracks: every top-level
// chunk is tried as each kind of track, which is then bound to a target,
// played, stepped through its keys, dumped and transformed. Nothing may read
// or write out of bounds or leak.
#include "core/O3D.h"
#include "core/OChunkReader.h"
#include "core/OMatrix4.h"
#include "core/OVector3.h"
#include "scene/OAniRotate.h"
#include "scene/OAniScale.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {
constexpr int MESH_SIZE = 16;

struct Targets {
    O3D node;
    std::vector<OVector3> mesh = std::vector<OVector3>(MESH_SIZE);
};

void Play(OAni& track, FILE* sink, const O3D& node)
{
    track.SetTimeScale(100.0f);
    track.SetRange(0.0f, -1.0f);
    for (int i = 0; i < 8; ++i) {
        track.Advance(37.0f * static_cast<float>(i));
    }
    track.SetRange(0.7f, 0.2f);
    track.Advance(50.0f);
    track.FirstKey();
    track.NextKey();
    track.PreviousKey();
    track.SetKey(1 << 20);
    track.Rewind();
    track.Dump(sink);
    track.TransformKeys(node);
    track.Advance(10.0f);
}
}

// Every malformed input is worth a log line; millions of them would fill the
// disk, so the log of this run goes to /dev/null from a folder of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_TrackRead.XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) {
        (void)symlink("/dev/null", "Report.html");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    std::vector<uint8_t> bytes(data, data + size);
    OChunkReader reader;
    const int count = reader.OpenFromMemory("fuzz.yrn", bytes);
    for (int i = 0; i < count && i < 16; ++i) {
        Targets targets;
        OAniVector vector;
        if (vector.Read(reader, i)) {
            vector.SetTarget(&targets.node.frame.m[12]);
            Play(vector, sink, targets.node);
        }
        OAniRotate rotate;
        if (rotate.Read(reader, i)) {
            rotate.SetTarget(&targets.node.frame);
            Play(rotate, sink, targets.node);
        }
        OAniScale scale;
        if (scale.Read(reader, i)) {
            scale.SetTarget(&targets.node.frame);
            Play(scale, sink, targets.node);
        }
        OAniVectorArray array;
        if (array.Read(reader, i)) {
            array.SetTarget(targets.mesh.data(), MESH_SIZE);
            Play(array, sink, targets.node);
        }
    }
    reader.Close();
    return 0;
}
