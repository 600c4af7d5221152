// Reads arbitrary bytes as a chunk file of models: every top-level chunk is
// read as a model and as a group (with nested children, parts, materials and
// tracks), then played, bounded, copied, converted to vertex arrays and
// written back. Nothing may read out of bounds, hang or leak.
#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "scene/OGroupModel.h"

#include <cstddef>
#include <cstdint>
#include <unistd.h>
#include <vector>

// The log of this run goes to /dev/null from a folder of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/fuzz_ModelChunk.XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0) {
        (void)symlink("/dev/null", "Report.html");
    }
    return 0;
}

namespace {
void Exercise(OModel& model)
{
    model.PlayRange(0.0f, 1.0f);
    model.Update(16.0f);
    model.Update(400.0f);
    OVector3 min;
    OVector3 max;
    model.GetBoundingBox(min, max);
    float radius = 0.0f;
    OVector3 centre;
    model.GetBoundingSphere(radius, centre);
    (void)model.IntersectsPlane(OVector3(0.0f, 0.0f, 1.0f), OVector3());
    OModel copy;
    copy.SetFlags(OModel::OWN_MESH_FLAGS);
    copy.CloneFrom(&model);
    copy.Update(16.0f);
    copy.BuildVertexArrays();
    OChunkWriter writer;
    model.Write(writer, "again");
    std::vector<uint8_t> bytes;
    (void)writer.SaveToBuffer(bytes);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    OChunkReader reader;
    const int count = reader.OpenFromMemory("fuzz.yrn", bytes);
    for (int i = 0; i < count && i < 8; ++i) {
        OModel model;
        if (model.Read(reader, i)) {
            Exercise(model);
        }
        OGroupModel group;
        if (group.Read(reader, i)) {
            Exercise(group);
            OGroupModel clone;
            clone.CloneFrom(&group);
            (void)clone.FindModel("x");
        }
    }
    reader.Close();
    return 0;
}
