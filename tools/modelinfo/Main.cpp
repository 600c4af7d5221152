// modelinfo FILE   prints the tree of a chunked model file, one line a node:
//   kind, name, vertex, face and part counts, materials with their textures,
//   tracks with kind and key count, bounding box.
// modelinfo --raw FILE   the same for a raw model file.
// The readers' reasons go to stderr (or to the file of "--log FILE").
// Exits 1 on a file it cannot read, 2 on bad usage.
#include "ToolLog.h"

#include "core/OChunkReader.h"
#include "render/OTexObject.h"
#include "render/OTexture.h"
#include "scene/OAniRotate.h"
#include "scene/OAniScale.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"
#include "scene/OGroupModel.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {
constexpr int EXIT_BAD_FILE = 1;
constexpr int EXIT_USAGE = 2;

// Goes by the track's dynamic type, tried in turn; a type that matches none of the casts is still
// listed, as plain "track".
const char* TrackKind(const OAni& track)
{
    if (dynamic_cast<const OAniVector*>(&track) != nullptr) {
        return "move";
    }
    if (dynamic_cast<const OAniRotate*>(&track) != nullptr) {
        return "turn";
    }
    if (dynamic_cast<const OAniVectorArray*>(&track) != nullptr) {
        return "vertices";
    }
    if (dynamic_cast<const OAniScale*>(&track) != nullptr) {
        return "scale";
    }
    return "track";
}

// One bracket for each material: its four diffuse numbers, then one entry for each texture slot,
// as in "(1 1 1 1 texture 64x64)". A model without materials gives "none".
std::string Materials(const OModel& model)
{
    std::string text;
    char buffer[128];
    for (int i = 0; i < model.GetMaterialCount(); ++i) {
        OMaterial& m = *model.GetMaterial(i);
        std::snprintf(buffer, sizeof buffer, "%s(%.3g %.3g %.3g %.3g", i > 0 ? " " : "", m.diffuse.x, m.diffuse.y,
            m.diffuse.z, m.diffuse.w);
        text += buffer;
        for (int t = 0; t < m.GetTextureCount(); ++t) {
            const OTexture* texture = m.GetTextureSlot(t).Get();
            const OTexObject* image = texture != nullptr ? texture->GetImage() : nullptr;
            // An empty slot, a texture with no image and an image of zero width are all reported
            // alike.
            if (image != nullptr && image->width > 0) {
                std::snprintf(buffer, sizeof buffer, " texture %dx%d", image->width, image->height);
            } else {
                std::snprintf(buffer, sizeof buffer, " texture without image");
            }
            text += buffer;
        }
        text += ")";
    }
    return text.empty() ? "none" : text;
}

// Gives kind and key count for each track, as in "move/12 turn/8". Null tracks are skipped, so the
// separator depends on the text so far and not on the index.
std::string Tracks(const OModel& model)
{
    std::string text;
    for (int i = 0; i < model.GetTrackCount(); ++i) {
        const OPtr<OAni> track = model.GetTrack(i);
        if (track) {
            text += (text.empty() ? "" : " ") + std::string(TrackKind(*track)) + "/" + std::to_string(track->GetKeyCount());
        }
    }
    return text.empty() ? "none" : text;
}

// Prints a node before its children and calls itself for each child, so the output lists the tree
// depth first, with two more spaces of indent at each level.
void PrintNode(OModel& model, int depth)
{
    auto* group = dynamic_cast<OGroupModel*>(&model);
    const OMesh& mesh = model.GetMesh();
    int faces = 0;
    for (int p = 0; p < mesh.partCount; ++p) {
        faces += mesh.parts[p].faceCount;
    }
    OVector3 min;
    OVector3 max;
    model.GetBoundingBox(min, max);
    // The width given to the empty string makes the indent: depth 2 prints four spaces. A null
    // name is replaced by "", because printf may not be given a null string.
    std::printf("%*s%s \"%s\": %d vertices, %d faces, %d parts; materials %s; tracks %s; box (%g %g %g)-(%g %g %g)\n",
        2 * depth, "", group != nullptr ? "group" : "model", model.GetName() != nullptr ? model.GetName() : "",
        mesh.vertexCount, faces, mesh.partCount, Materials(model).c_str(), Tracks(model).c_str(), min.x, min.y,
        min.z, max.x, max.y, max.z);
    if (group != nullptr) {
        for (uint32_t i = 0; i < group->GetChildCount(); ++i) {
            if (OPtr<OModel> child = group->GetChild(i)) {
                PrintNode(*child, depth + 1);
            }
        }
    }
}

// Goes on after a bad chunk, so one broken model does not hide the others; status remembers the
// failure for the exit code. A count of zero is treated as an unreadable file.
int PrintChunkFile(const std::string& path)
{
    OChunkReader reader;
    const int count = reader.Open(path, PPathOrigin::USER);
    if (count == 0) {
        std::fprintf(stderr, "modelinfo: %s: not a readable chunk file\n", path.c_str());
        return EXIT_BAD_FILE;
    }
    int status = 0;
    for (int i = 0; i < count; ++i) {
        // The chunk is entered just to learn its id and left again before the model is read: the
        // id decides which class to create, and that object then does the reading from the same
        // index.
        const char probe = 0;
        if (!reader.BeginChunk(0, i, &probe)) {
            std::fprintf(stderr, "modelinfo: %s: chunk %d cannot be entered\n", path.c_str(), i);
            status = EXIT_BAD_FILE;
            continue;
        }
        const uint32_t id = reader.GetChunkId();
        reader.EndChunk();
        std::unique_ptr<OModel> model;
        if (id == OGroupModel::CHUNK_ID) {
            model = std::make_unique<OGroupModel>();
        } else if (id == OModel::CHUNK_ID) {
            model = std::make_unique<OModel>();
        } else {
            // Some other kind of chunk is no error: it is noted on stdout and leaves the exit
            // status alone.
            std::printf("chunk %u: not a model\n", id);
            continue;
        }
        if (!model->Read(reader, i)) {
            std::fprintf(stderr, "modelinfo: %s: model chunk %d cannot be read\n", path.c_str(), i);
            status = EXIT_BAD_FILE;
            continue;
        }
        PrintNode(*model, 0);
    }
    return status;
}

// A raw file is read into a single plain OModel, so the output is one "model" line with no
// children.
int PrintRawFile(const std::string& path)
{
    OModel model;
    if (!model.LoadFromFile(path.c_str(), nullptr, PPathOrigin::USER)) {
        std::fprintf(stderr, "modelinfo: %s: not a readable raw model file\n", path.c_str());
        return EXIT_BAD_FILE;
    }
    PrintNode(model, 0);
    return 0;
}
}

int main(int argc, char** argv)
{
    // The log option is dealt with first, because the argument counts tested below leave no room
    // for it.
    if (!TakeLogOption(argc, argv)) {
        return EXIT_USAGE;
    }
    const std::string first = argc > 1 ? argv[1] : "";
    // A lone "--raw" lacks its file name, so it falls through to the usage text and is not taken
    // for a file.
    if (argc == 2 && first != "--raw") {
        return PrintChunkFile(first);
    }
    if (argc == 3 && first == "--raw") {
        return PrintRawFile(argv[2]);
    }
    std::fprintf(stderr, "usage: modelinfo [--log FILE] FILE\n       modelinfo [--log FILE] --raw FILE\n");
    return EXIT_USAGE;
}
