// fuzzseeds: writes a small seed corpus for every fuzz target, one folder a
// target, from the engine's and the game's own writers: saved games and grids
// as the game saves them, the level file, key-value texts, encrypted files,
// chunk files of materials and textures, BMP, TGA, clip and WAV files, and
// JPEGs made with cjpeg from generated pictures. Deterministic: the same
// sources (and the same cjpeg) give the same bytes.
//
//   fuzzseeds OUTPUT_FOLDER
#include "JpegFile.h"
#include "LevelSet.h"
#include "ModelKit.h"
#include "TgaFile.h"
#include "WavFile.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/ODataFileKind.h"
#include "core/OEncryptedFile.h"
#include "core/OKeyValueStore.h"
#include "game/GGame.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GLevelConfig.h"
#include "game/headless/GHeadlessShell.h"
#include "game/headless/GHeadlessVisualSpace.h"
#include "platform/PFile.h"
#include "platform/PRandom.h"
#include "render/OMaterial.h"
#include "render/OTexture.h"
#include "scene/OAniRotate.h"
#include "scene/OAniScale.h"
#include "scene/OAniVector.h"
#include "scene/OAniVectorArray.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// The level file of the game-restore target: saves must fit it.
constexpr const char* RESTORE_CONFIG = "GridDistance=2.0\n"
                                       "mode0.num_levels=3\nmode0.FieldW=8\nmode0.FieldH=10\n"
                                       "mode1.num_levels=1\nmode1.FieldW=8\nmode1.FieldH=10\n"
                                       "mode0.level0.color_list=[0 1 2]\nmode0.level0.try_left=[3 4 5]\n"
                                       "mode0.level1.color_list=[0 1 2 3 4]\nmode0.level1.bonus_coeff=500\n";

// Set by main before the first seed is written, as each path is built from it.
std::string root;
// Once cleared it stays false. Most failures let the run go on to the remaining seeds, and main
// turns the flag into exit code 1 at the end.
bool ok = true;

// Makes the target's folder on each call and ignores the result, because the folder usually exists
// already; if it could not be made, the write fails and is reported. mkdir makes one level only,
// so root must exist.
void Put(const std::string& target, const std::string& name, const void* data, size_t size)
{
    const std::string folder = root + "/" + target;
    mkdir(folder.c_str(), 0777);
    if (!PWriteFileAtomic(folder + "/" + name, data, size, PPathOrigin::USER)) {
        std::fprintf(stderr, "fuzzseeds: can't write %s/%s\n", folder.c_str(), name.c_str());
        ok = false;
    }
}

// Also takes string literals, which convert to std::string. The size is passed along, so zero
// bytes inside a text are kept.
void Put(const std::string& target, const std::string& name, const std::string& text)
{
    Put(target, name, text.data(), text.size());
}

void Put(const std::string& target, const std::string& name, const Bytes& bytes)
{
    Put(target, name, bytes.data(), bytes.size());
}

// Appends the low bytes of v, lowest first: 0x1234 in 2 bytes becomes 34 12. At most 4 bytes may
// be asked for, as a shift by 32 is undefined for a 32-bit value. Negative numbers cast by the
// caller come out in two's complement, so -3 gives FD FF FF FF.
void Le(Bytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// A pattern that depends on position and channel alone, so the pictures are the same on each run.
// The cast keeps the low byte: x 7 at y 0, channel 0 gives 259, stored as 3.
uint8_t Sample(int x, int y, int channel)
{
    return static_cast<uint8_t>(x * 37 + y * 11 + channel * 80);
}

// Saved games of the restore target's levels at several points of play,
// through the game's own SaveToFile (the text is read back decrypted).
std::vector<std::string> SavedGames()
{
    std::vector<std::string> saves;
    struct Play {
        int level;
        bool sniper;
        int frames;
        bool stopInFlight;
    };
    const Play plays[] = {{0, false, 0, false},    {0, false, 600, false}, {0, false, 300, true},
                          {1, false, 1500, false}, {1, true, 800, true},  {2, false, 3000, false}};
    for (const Play& play : plays) {
        // Seeded anew for each play and before the game is built, so a save does not depend on the
        // plays that ran before it.
        PSeedRandom(7);
        // Scene and shell are declared before the game and so are destroyed after it.
        GHeadlessVisualSpace scene;
        GHeadlessShell shell;
        GLevelConfig config;
        GGame game;
        // Without a level file or a game no play can work, so the function gives up at once with
        // the saves it has.
        if (!config.LoadFromText(RESTORE_CONFIG) || !game.Init(&config)) {
            ok = false;
            return saves;
        }
        game.NewGame(play.level, play.sniper);
        for (int frame = 0; frame < play.frames; ++frame) {
            // Stops at the first frame past the halfway mark with the game in its flying state:
            // with 300 frames, from frame 151 on. If that state does not come up, the play runs
            // its full length.
            if (play.stopInFlight && frame * 2 > play.frames && game.GameState == GGame::STATE_FLYING) {
                break;
            }
            scene.Update(16);
            game.Update(16, 16);
            if (game.input_ack == 0) {
                game.OnMouseUp(0, 0);
            }
            if (game.CanShoot(true)) {
                // Shoots in each frame in which the game allows it, with the aim that the game
                // computes.
                const GVector2 aim = game.ComputeAim();
                game.Shoot(aim.x, aim.y, true);
            }
        }
        std::string text;
        // A play that fails here adds no save, so the saves after it move down one number in their
        // file names.
        if (!game.SaveToFile(GGame::SAVE_FILE) || !ReadDataFile(GGame::SAVE_FILE, text)) {
            ok = false;
            continue;
        }
        // Each play saves under the same name; removing the file keeps a later play from reading
        // back an old save and leaves none behind.
        PRemoveFile(GGame::SAVE_FILE);
        saves.push_back(text);
    }
    return saves;
}

// The grid part alone, as the grid-load target's 6 x 5 field saves it.
std::vector<std::string> SavedGrids()
{
    std::vector<std::string> grids;
    for (int lines : {0, 2, 4}) {
        // Gives the seeds 1, 3 and 5, one for each number of lines, so each grid can be repeated
        // on its own.
        PSeedRandom(static_cast<unsigned>(lines + 1));
        GHeadlessVisualSpace scene;
        GHeadlessShell shell;
        GGame game;
        // The grid is handed a pointer to this vector, which is declared first and so outlives it.
        std::vector<int> colours{0, 1, 2};
        GGrid grid;
        grid.Create(&game, &colours, 6, 5, 9);
        grid.SetWeights(1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
        grid.BuildLevel(lines);
        // The grid is saved after 30 updates of 16, not straight from BuildLevel.
        for (int frame = 0; frame < 30; ++frame) {
            grid.Update(16);
        }
        OKeyValueStore store;
        grid.Save(store, "Game");
        grids.push_back(store.SaveToText());
    }
    return grids;
}

// Every form the key-value syntax has.
const char* const KEY_VALUE_TEXTS[] = {
    "a=1\nb=-2\nc=0x7fffffff\nd=0.5\ne=1e40\n",
    "name=\"tab\\there \\\"quoted\\\" \\\\ \\n\\0\"   // a comment\n",
    "list=[1 2 3 4]\nfloats=[0.5,1.5,-2]\nempty=[]\n",
    "S = {\n\tx=1\n\tT = {\n\t\ty=2\n\t}\n}\nafter=3\n",
    "m = { [1 2] // x\n [3 4] }\nn=5\n",
    "// only a comment\n\n   \n",
    "k=v//c\nq=\"x//y\" t=1 u=2 // v\n}\n",
};

void WriteKeyValueSeeds(const std::vector<std::string>& saves, const std::string& level)
{
    int n = 0;
    for (const char* text : KEY_VALUE_TEXTS) {
        // The texts are C strings, yet none is cut short: the \0 in the second one is written as a
        // backslash and a 0, not as a zero byte.
        Put("fuzz_KeyValueParser", "syntax-" + std::to_string(n++) + ".txt", text);
    }
    // The last save comes from the longest play when all plays succeed. With no saves an empty
    // file is written, so the set of names stays the same.
    Put("fuzz_KeyValueParser", "save.txt", saves.empty() ? "" : saves.back());
    Put("fuzz_KeyValueParser", "level.txt", level);
}

void WriteLevelSeeds(const std::string& level)
{
    Put("fuzz_LevelConfig", "level.txt", level);
    // The same text that SavedGames loads, so this target and the saves share one set of levels.
    Put("fuzz_LevelConfig", "restore.txt", RESTORE_CONFIG);
    Put("fuzz_LevelConfig", "small.txt",
        "GridDistance=1.5\nmode0.num_levels=2\nmode0.FieldW=6\nmode0.FieldH=8\n"
        "mode1.num_levels=2\nmode1.FieldW=7\nmode1.FieldH=9\n"
        "mode0.level0.color_list=[0 1]\nmode0.level0.lines_to_appear=3\n"
        "mode0.level1.color_list=[2 3 4 5]\nmode0.level1.try_left=[1 2]\n"
        "mode1.level0.color_list=[0 1 2 3 4 5 6]\nmode1.level1.bonus_coeff=100\n");
}

void WriteEncryptedSeeds(const std::vector<std::string>& saves, const std::string& level)
{
    std::vector<std::string> keys;
    for (const ODataFileKind& kind : DataFileKinds()) {
        bool seen = false;
        for (const std::string& k : keys) {
            seen = seen || k == kind.key;
        }
        // Kinds that share a key would give the same bytes, so only the first of them gets files,
        // under its name.
        if (seen) {
            continue;
        }
        keys.push_back(kind.key);
        // The short texts have 0, 1, 7 and 8 characters, which covers an empty text, one that
        // falls short of an 8-byte block and one that fills it exactly. The level text is cut to
        // 300 characters, or taken whole if it is shorter.
        const std::string texts[] = {"", "a", "seven b", "exactly8", saves.empty() ? "" : saves.front(),
                                     level.substr(0, 300)};
        int n = 0;
        for (const std::string& text : texts) {
            Put("fuzz_EncryptedFile", std::string(kind.name) + "-" + std::to_string(n++) + ".bin",
                EncodeEncryptedFile(text, kind.key));
        }
    }
}

// A painted texture, as the model files hold them.
OPtr<OTexture> PaintedTexture(int seed, int width, int height, int format)
{
    OPtr<OTexture> t(new OTexture(3, 1));
    t->Create(2, width, height, format, true);
    OTexObject* image = t->GetImage();
    // Runs over pitch times height, so bytes that pad a row are filled too and the written file
    // has no undefined ones. The values count up from seed and wrap at 256.
    for (int i = 0; i < image->pitch * image->height; ++i) {
        image->pixels[i] = static_cast<unsigned char>(seed + i);
    }
    return t;
}

// Builds three sorts of chunk file: materials with up to two textures, a texture alone, and a tree
// written field by field. The first two go to both the material and the chunk reader targets, the
// last to the chunk reader only.
void WriteChunkSeeds()
{
    struct Seed {
        const char* name;
        int textures;
        int format;
    };
    for (const Seed& s : {Seed{"material.yrn", 0, 9}, Seed{"material-1.yrn", 1, 9}, Seed{"material-2.yrn", 2, 10},
                          Seed{"material-grey.yrn", 1, 2}}) {
        OMaterial m;
        m.flags = 0x2D;
        m.ambient.Set(0.1f, 0.2f, 0.3f, 0.4f);
        m.shininess = 12.0f;
        for (int i = 0; i < s.textures; ++i) {
            // The seeds are 40 apart, so the two textures of one material differ: their first
            // bytes are 0 and 40.
            m.AddTexture(PaintedTexture(i * 40, 4, 2, s.format));
        }
        OChunkWriter writer;
        m.Write(writer, "material");
        Bytes bytes;
        // A failed save only marks the run as failed; the seed is still written with whatever the
        // buffer holds.
        if (!writer.SaveToBuffer(bytes)) {
            ok = false;
        }
        Put("fuzz_MaterialChunk", s.name, bytes);
        Put("fuzz_ChunkReader", s.name, bytes);
    }
    // A texture on its own, with its matrix and colour.
    OPtr<OTexture> t = PaintedTexture(7, 2, 2, 9);
    // PaintedTexture sets neither the matrix nor the colour, so the textures inside the materials
    // above are written without this step.
    t->textureMatrix.Reset(new OMatrix4);
    t->textureMatrix->SetIdentity();
    t->envColor.Reset(new OVector4(0.1f, 0.2f, 0.3f, 0.4f));
    OChunkWriter textureWriter;
    t->Write(textureWriter, "tex");
    Bytes bytes;
    if (!textureWriter.SaveToBuffer(bytes)) {
        ok = false;
    }
    Put("fuzz_MaterialChunk", "texture.yrn", bytes);
    Put("fuzz_ChunkReader", "texture.yrn", bytes);

    // Fields of every plain type in two chunks, one nested in the other.
    static const int32_t ints[3] = {1, -2, 3};
    static const float floats[2] = {0.5f, -1.0f};
    static const double doubles[1] = {2.5};
    static const int16_t shorts[2] = {7, -7};
    static const char text[] = "name";
    static const int64_t wide[1] = {1LL << 40};
    // Only the addresses of these two go to the writer, one for each chunk; being separate
    // variables, they are distinct.
    static int outer;
    static int inner;
    OChunkWriter writer;
    writer.BeginChunk(0, "outer", &outer);
    writer.WriteField(OChunkReader::CODE_INTEGER, 0, ints, 1);
    writer.WriteField(OChunkReader::FLAG_ARRAY | OChunkReader::CODE_INTEGER, 1, ints, 3);
    writer.WriteField(OChunkReader::FLAG_ARRAY | OChunkReader::CODE_INTEGER, 2, shorts, 2);
    // The flags are those of the ints, but the elements have 2 bytes here, 1 in the text and 8 in
    // the wide array. The text's count of 4 leaves out its closing zero.
    writer.WriteField(OChunkReader::FLAG_ARRAY | OChunkReader::CODE_INTEGER, 3, text, 4);
    writer.WriteField(OChunkReader::FLAG_ARRAY | OChunkReader::CODE_INTEGER, 4, wide, 1);
    writer.WriteField(OChunkReader::FLAG_ARRAY | OChunkReader::CODE_FLOAT, 5, floats, 2);
    writer.WriteField(OChunkReader::FLAG_ARRAY | OChunkReader::CODE_FLOAT, 6, doubles, 1);
    // A handle field with no data pointer; the 29 in its code is the number the inner chunk is
    // opened with below.
    writer.WriteFieldBytes(OChunkReader::FLAG_HANDLE | 29, 7, nullptr, 8, 1);
    // Opened before the outer chunk is closed, which is what nests it. The first EndChunk below
    // closes this one and the second the outer, so each BeginChunk needs its own.
    writer.BeginChunk(29, "inner", &inner);
    writer.WriteField(OChunkReader::CODE_INTEGER, 0, ints + 2, 1);
    writer.EndChunk();
    writer.EndChunk();
    // The buffer still holds the texture file written above, so it is emptied before it is used
    // again.
    bytes.clear();
    if (!writer.SaveToBuffer(bytes)) {
        ok = false;
    }
    Put("fuzz_ChunkReader", "fields.yrn", bytes);
}

// Copies the listed values into a new array that the returned pointer holds. Callers pass the
// count on separately, and it must equal the length of the list.
template <class T>
OArrayPtr<T> Array(std::initializer_list<T> values)
{
    OArrayPtr<T> array(new T[values.size()]);
    int i = 0;
    for (const T& v : values) {
        array[i++] = v;
    }
    return array;
}

// A unit quaternion for a turn of angle radians about z, in the order w, x, y, z. It takes half
// the angle: 1.5 gives w = cos 0.75, about 0.73, and z = sin 0.75, about 0.68.
OQuaternion AboutZ(float angle)
{
    OQuaternion q;
    return q.Set(std::cos(angle / 2.0f), 0.0f, 0.0f, std::sin(angle / 2.0f));
}

// One file of each kind of track, and one holding all four.
void WriteTrackSeeds()
{
    OAniVector vector;
    vector.SetTimes(3, Array<float>({0.0f, 0.5f, 2.0f}));
    vector.SetKeys(3, Array<OVector3>({OVector3(0, 0, 0), OVector3(1, 2, 3), OVector3(-1, 0, 4)}));
    OAniRotate rotate;
    rotate.SetTimes(2, Array<float>({0.0f, 1.0f}));
    rotate.SetKeys(2, Array<OQuaternion>({AboutZ(0.0f), AboutZ(1.5f)}));
    OAniScale scale;
    scale.SetTimes(2, Array<float>({0.0f, 1.0f}));
    scale.SetScaleKeys(2, Array<OVector3>({OVector3(1, 1, 1), OVector3(2, 0.5f, 1)}));
    scale.SetRotationKeys(2, Array<OQuaternion>({AboutZ(0.0f), AboutZ(0.7f)}));
    OAniVectorArray array;
    array.SetTimes(2, Array<float>({0.0f, 1.0f}));
    // One index for each time, and both lie within the four frames set next, whose last index is
    // 3.
    array.SetIndices(2, Array<int>({0, 3}));
    array.SetFrames(4, Array<OVector3>({OVector3(0, 0, 0), OVector3(1, 0, 0), OVector3(0, 1, 0), OVector3(0, 0, 1)}));
    OAni* tracks[] = {&vector, &rotate, &scale, &array};
    const char* names[] = {"vector.yrn", "rotate.yrn", "scale.yrn", "array.yrn"};
    OChunkWriter all;
    // Track and name are paired by position, and the 4 must match both arrays. Each track is
    // written twice, to a file of its own and to the one that collects all four, which can be
    // saved only after the loop.
    for (int i = 0; i < 4; ++i) {
        OChunkWriter one;
        tracks[i]->Write(one, names[i]);
        tracks[i]->Write(all, names[i]);
        Bytes bytes;
        if (!one.SaveToBuffer(bytes)) {
            ok = false;
        }
        Put("fuzz_TrackRead", names[i], bytes);
    }
    Bytes bytes;
    if (!all.SaveToBuffer(bytes)) {
        ok = false;
    }
    Put("fuzz_TrackRead", "all.yrn", bytes);
}

// Model chunk files from the data generator's kit: a group of textured parts
// with a turn, and a nested tree holding every other kind of track.
void WriteModelSeeds()
{
    MkLook look;
    // Paints red rising with x and green with y, from 0 to 0.75 over the four texels, with blue
    // fixed at 0.5.
    look.texture = MkTexture(4, 4, [](int x, int y) { return OVector3(0.25f * x, 0.25f * y, 0.5f); });
    OPtr<OModel> box = MkBox("box", OVector3(1.0f, 1.0f, 1.0f), look);
    OPtr<OModel> ball = MkSphere("ball", 1.0f, 5, 4, MkLook());
    OPtr<OModel> group = MkGroup("group", {box, ball});
    // The track goes on the group itself, so the parts inside it carry none of their own.
    MkTurnTrack(*group, OVector3(0.0f, 1.0f, 0.0f), {0.0f, 1.0f}, 500.0f);
    OPtr<OModel> grid = MkGrid("grid", 2.0f, 2.0f, 2, 2, 1.0f, 1.0f, MkLook());
    MkWaveTrack(*grid, {1, 4}, OVector3(0.0f, 0.0f, 1.0f), {0.0f, 1.0f}, 400.0f);
    OPtr<OModel> plane = MkPlane("plane", 1.0f, 1.0f, MkLook());
    MkMoveTrack(*plane, {OVector3(0, 0, 0), OVector3(1, 0, 0)}, 300.0f);
    MkScaleTrack(*plane, {OVector3(1, 1, 1), OVector3(2, 2, 2)}, 300.0f);
    // The plane with two tracks lies two groups deep, between a sibling with a wave track and one
    // without any.
    OPtr<OModel> nested = MkGroup("nested", {grid, MkGroup("middle", {plane}), MkPlane("last", 1.0f, 1.0f, MkLook())});
    // The box is written twice, as a part of the group and as a file of its own.
    const OPtr<OModel> files[] = {group, nested, box};
    const char* names[] = {"group.yrn", "nested.yrn", "model.yrn"};
    for (int i = 0; i < 3; ++i) {
        OChunkWriter writer;
        files[i]->Write(writer, names[i]);
        Bytes bytes;
        if (!writer.SaveToBuffer(bytes)) {
            ok = false;
        }
        Put("fuzz_ModelChunk", names[i], bytes);
    }
}

// Raw model files: a textured square of two faces, and two parts over a mesh
// without normals.
void WriteRawModelSeeds()
{
    // Lays out one file: 12 filler bytes, five counts, a 4 x 4 matrix, the vertices, normals and
    // texture coordinates, then the parts. The counts are in the order of the data that follows,
    // so a change to one order needs the same change to the other. The fifth count is 0 in both
    // files.
    const auto raw = [](int vertices, int normals, int texCoords, const std::vector<std::vector<uint16_t>>& parts,
                         const char* texture) {
        Bytes b(12, 'x');
        for (int count : {vertices, normals, texCoords, static_cast<int>(parts.size()), 0}) {
            Le(b, static_cast<uint32_t>(count), 4);
        }
        const auto f32 = [&b](float v) {
            uint32_t u = 0;
            // Copies the float's bits without breaking the aliasing rules; 1.0f becomes 0x3F800000
            // and is written as 00 00 80 3F.
            std::memcpy(&u, &v, 4);
            Le(b, u, 4);
        };
        for (int i = 0; i < 16; ++i) {
            // Elements 0, 5, 10 and 15 are the diagonal, so this is the identity matrix.
            f32(i % 5 == 0 ? 1.0f : 0.0f);
        }
        for (int i = 0; i < vertices; ++i) {
            // Two vertices to a row: the first four are (0,0), (1,0), (0,1) and (1,1), and a fifth
            // lies at (0,2).
            f32(static_cast<float>(i % 2));
            f32(static_cast<float>(i / 2));
            f32(0.0f);
        }
        for (int i = 0; i < normals; ++i) {
            f32(0.0f);
            f32(0.0f);
            f32(1.0f);
        }
        for (int i = 0; i < texCoords; ++i) {
            f32(static_cast<float>(i % 2));
            f32(static_cast<float>(i / 2));
        }
        for (const std::vector<uint16_t>& faces : parts) {
            // A face takes nine indices: three of vertices, three of normals and three of texture
            // coordinates. The square's 18 indices therefore make two faces.
            Le(b, static_cast<uint32_t>(faces.size() / 9), 4);
            char name[64] = {};
            // The name fills a fixed field of 64 bytes. The array starts as zeros, so the rest of
            // the field is defined, and a name that is too long is cut to 63 characters and a
            // closing zero.
            std::snprintf(name, sizeof name, "%s", texture);
            b.insert(b.end(), name, name + sizeof name);
            for (int i = 0; i < 16; ++i) {
                f32(0.5f);
            }
            f32(20.0f);
            for (uint16_t index : faces) {
                Le(b, index, 2);
            }
        }
        return b;
    };
    // The triangles 0-1-2 and 1-3-2 share an edge and together cover the unit square.
    Put("fuzz_RawModel", "square.raw",
        raw(4, 4, 4, {{0, 1, 2, 0, 1, 2, 0, 1, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2}}, "skin.tga"));
    // The file has no normals, so the middle three indices of each face refer to nothing: 0 0 0 in
    // the first part and 9 9 9 in the second. The empty name is written as 64 zero bytes.
    Put("fuzz_RawModel", "two-parts.raw",
        raw(5, 0, 5, {{0, 1, 2, 0, 0, 0, 0, 1, 2}, {2, 3, 4, 9, 9, 9, 2, 3, 4}}, ""));
}

// BMP: 8-bit with a palette, 24-bit, 32-bit plain and with bit fields, top-down.
Bytes Bmp(int width, int height, int bits, uint32_t compression, int headerSize, int colours)
{
    // Rows are rounded up to whole groups of 4 bytes: 5 pixels of 8 bits take 8 bytes, 3 pixels of
    // 24 bits take 12.
    const int stride = ((width * bits + 31) / 32) * 4;
    // A negative height marks a top-down picture. The header keeps the sign, while sizes and loops
    // need the absolute value.
    const int absHeight = height < 0 ? -height : height;
    const int paletteBytes = bits == 8 ? 4 * colours : 0;
    // Only the 40-byte header is followed by separate masks, three of 4 bytes; the longer headers
    // hold the masks themselves.
    const int masks = compression == 3 && headerSize == 40 ? 12 : 0;
    // The pixels start after everything written before them. For palette.bmp that is 14 + 40 + 0 +
    // 64 = 118, and its three rows of 8 bytes bring the file to 142.
    const uint32_t offset = static_cast<uint32_t>(14 + headerSize + masks + paletteBytes);
    Bytes b = {'B', 'M'};
    Le(b, offset + static_cast<uint32_t>(stride * absHeight), 4);
    Le(b, 0, 4);
    Le(b, offset, 4);
    Le(b, static_cast<uint32_t>(headerSize), 4);
    Le(b, static_cast<uint32_t>(width), 4);
    Le(b, static_cast<uint32_t>(height), 4);
    Le(b, 1, 2);
    Le(b, static_cast<uint32_t>(bits), 2);
    Le(b, compression, 4);
    Le(b, static_cast<uint32_t>(stride * absHeight), 4);
    Le(b, 2835, 4);
    Le(b, 2835, 4);
    Le(b, static_cast<uint32_t>(bits == 8 ? colours : 0), 4);
    Le(b, 0, 4);
    const uint32_t fields[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // Fills a longer header up to its stated size: 17 more numbers for 108 bytes, 21 for 124. The
    // first four are the colour masks and the rest are zero; a 40-byte header gets none.
    for (int i = 0; i < (headerSize - 40) / 4; ++i) {
        Le(b, i < 4 ? fields[i] : 0, 4);
    }
    // Takes the first three fields only, red, green and blue; the alpha mask has no place after a
    // short header.
    for (int i = 0; i < masks / 4; ++i) {
        Le(b, fields[i], 4);
    }
    for (int i = 0; i < paletteBytes / 4; ++i) {
        b.insert(b.end(), {Sample(i, 0, 0), Sample(i, 0, 1), Sample(i, 0, 2), 0});
    }
    for (int y = 0; y < absHeight; ++y) {
        size_t start = b.size();
        for (int x = 0; x < width; ++x) {
            if (bits == 8) {
                // The remainder keeps each index inside the palette, so an 8-bit picture needs at
                // least one colour.
                b.push_back(static_cast<uint8_t>((x + y) % colours));
            } else {
                for (int c = 0; c < bits / 8; ++c) {
                    b.push_back(Sample(x, y, c));
                }
            }
        }
        // Pads the row with zeros from its own start up to the stride, so that the data has the
        // length given in the header.
        b.resize(start + static_cast<size_t>(stride), 0);
    }
    return b;
}

// TGA: uncompressed true colour (24 and 32 bits) and grey, bottom row first.
Bytes Tga(int width, int height, bool grey, int bits)
{
    // The third byte is the image type, 2 for true colour and 3 for grey. With the sizes, the
    // depth and the descriptor below, the header comes to 18 bytes.
    Bytes b = {0, 0, static_cast<uint8_t>(grey ? 3 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Le(b, static_cast<uint32_t>(width), 2);
    Le(b, static_cast<uint32_t>(height), 2);
    b.push_back(static_cast<uint8_t>(bits));
    // The low four bits of the descriptor give the number of alpha bits. The bit for a top row
    // first is left clear, which makes the order bottom up.
    b.push_back(bits == 32 ? 8 : 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < bits / 8; ++c) {
                b.push_back(Sample(x, y, c));
            }
        }
    }
    return b;
}

// A clip: images (kinds 4 to 6 carry a mask) and clip lists of frames.
struct ClipImage {
    int width;
    int height;
    int kind;
};

struct ClipFrame {
    // Clip writes these in the order they stand here, 4 bytes each. A -1, as used for transparent,
    // comes out as FF FF FF FF.
    int x, y, image, transparent, action, target, parameter;
};

Bytes Clip(const std::vector<ClipImage>& images, const std::vector<std::vector<ClipFrame>>& clips)
{
    Bytes b = {'Z', 'e', 'l', 'm', 'o', 'v', 'a', 'r', ' ', 'c', 'l', 'p'};
    Le(b, static_cast<uint32_t>(images.size()), 4);
    Le(b, static_cast<uint32_t>(clips.size()), 4);
    Le(b, 0, 4);
    Le(b, 0, 4);
    for (const ClipImage& image : images) {
        Le(b, static_cast<uint32_t>(image.width), 4);
        Le(b, static_cast<uint32_t>(image.height), 4);
        Le(b, static_cast<uint32_t>(image.kind), 4);
        for (int i = 0; i < image.width * image.height * 3; ++i) {
            // The start of the pattern depends on the kind, so images of one size still differ:
            // kind 4 begins at 64, kind 5 at 80.
            b.push_back(static_cast<uint8_t>(i + 16 * image.kind));
        }
        if (image.kind >= 4 && image.kind <= 6) {
            for (int i = 0; i < image.width * image.height; ++i) {
                // The mask follows the colours with one byte a pixel: every third is 0, the others
                // 255.
                b.push_back(i % 3 == 0 ? 0 : 255);
            }
        }
    }
    for (const std::vector<ClipFrame>& frames : clips) {
        Le(b, static_cast<uint32_t>(frames.size()), 4);
        for (const ClipFrame& f : frames) {
            for (int v : {f.x, f.y, f.image, f.transparent, f.action, f.target, f.parameter}) {
                Le(b, static_cast<uint32_t>(v), 4);
            }
        }
    }
    return b;
}

// Writes plain PCM, with samples counted per channel. The data is a byte pattern rather than a
// sound, as only the structure of the file matters.
Bytes Wav(int channels, int rate, int bits, int samples, bool extraChunk)
{
    // For stereo16.wav, 20 samples of 2 channels at 16 bits make 80 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples * channels * bits / 8);
    Bytes b = {'R', 'I', 'F', 'F'};
    // The size leaves out the 8 bytes up to and including itself. The 36 are "WAVE" (4), the
    // format chunk (24) and the data chunk's header (8); the extra chunk adds 8 of header, 5 of
    // content and 1 of padding.
    Le(b, 36 + dataBytes + (extraChunk ? 14 : 0), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Le(b, 16, 4);
    Le(b, 1, 2);
    Le(b, static_cast<uint32_t>(channels), 2);
    Le(b, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per sample of all channels: 88200 and 4 for 16-bit stereo at
    // 22050.
    Le(b, static_cast<uint32_t>(rate * channels * bits / 8), 4);
    Le(b, static_cast<uint32_t>(channels * bits / 8), 2);
    Le(b, static_cast<uint32_t>(bits), 2);
    if (extraChunk) {
        // An odd-sized chunk before the data, padded to an even size.
        b.insert(b.end(), {'L', 'I', 'S', 'T'});
        // The stated size is 5 although 6 bytes follow: the padding byte is not counted, and a
        // reader has to step over it to find the data chunk.
        Le(b, 5, 4);
        b.insert(b.end(), {'a', 'b', 'c', 'd', 'e', 0});
    }
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Le(b, dataBytes, 4);
    for (uint32_t i = 0; i < dataBytes; ++i) {
        b.push_back(static_cast<uint8_t>(i * 29));
    }
    return b;
}

void WritePictureAndSoundSeeds()
{
    Put("fuzz_BmpRead", "palette.bmp", Bmp(5, 3, 8, 0, 40, 16));
    Put("fuzz_BmpRead", "rgb.bmp", Bmp(3, 2, 24, 0, 40, 0));
    // The negative height makes this picture top-down, three rows high.
    Put("fuzz_BmpRead", "rgb-top-down.bmp", Bmp(4, -3, 24, 0, 40, 0));
    Put("fuzz_BmpRead", "rgba.bmp", Bmp(2, 2, 32, 0, 40, 0));
    Put("fuzz_BmpRead", "bitfields.bmp", Bmp(3, 2, 32, 3, 40, 0));
    Put("fuzz_BmpRead", "v4.bmp", Bmp(2, 3, 32, 3, 108, 0));
    // A 24-bit picture without compression; its header still carries the four masks, which Bmp
    // writes into each longer header.
    Put("fuzz_BmpRead", "v5.bmp", Bmp(3, 1, 24, 0, 124, 0));

    Put("fuzz_TgaRead", "rgb.tga", Tga(3, 2, false, 24));
    Put("fuzz_TgaRead", "rgba.tga", Tga(2, 2, false, 32));
    Put("fuzz_TgaRead", "grey.tga", Tga(5, 3, true, 8));

    Put("fuzz_ClipRead", "frames.clp", Clip({{2, 2, 0}, {3, 1, 0}}, {}));
    Put("fuzz_ClipRead", "masked.clp", Clip({{2, 2, 4}, {2, 2, 5}, {2, 2, 6}}, {}));
    // The first clip has two frames, of images 0 and 1, and the second has one, of image 2, so
    // each frame names an image that the file holds.
    Put("fuzz_ClipRead", "clips.clp",
        Clip({{2, 2, 0}, {2, 2, 1}, {2, 2, 4}},
             {{{0, 0, 0, -1, 0, 0, 0}, {1, 1, 1, 0, 1, 1, 100}}, {{0, 0, 2, -1, 2, 0, 3}}}));

    // The files as the game's data generator writes them.
    MkImage image(5, 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                image.Pixel(x, y)[c] = Sample(x, y, c);
            }
        }
    }
    const std::string tga = root + "/fuzz_TgaRead/mkdata.tga";
    const std::string jpg = root + "/fuzz_JpegDecode/mkdata.jpg";
    // The writers below take full paths and do not go through Put, so both folders have to be made
    // here. The one for JPEGs does not exist yet, as WriteJpegSeeds runs later.
    mkdir((root + "/fuzz_TgaRead").c_str(), 0777);
    mkdir((root + "/fuzz_JpegDecode").c_str(), 0777);
    // ok stands last so that the files are written even after an earlier failure, and so that such
    // a failure is not overwritten. If the TGA fails, the JPEG is skipped.
    ok = WriteTga32(tga, image) && WriteJpeg(jpg, image, 80) && ok;
    std::vector<int16_t> samples;
    for (int i = 0; i < 32; ++i) {
        // A ramp from -16000 to 15000, which fits into 16 bits with room to spare.
        samples.push_back(static_cast<int16_t>(i * 1000 - 16000));
    }
    Put("fuzz_WaveFile", "mkdata.wav", EncodeWav16Mono(samples, 22050));
    Put("fuzz_WaveFile", "mono8.wav", Wav(1, 11025, 8, 40, false));
    Put("fuzz_WaveFile", "stereo16.wav", Wav(2, 22050, 16, 20, false));
    Put("fuzz_WaveFile", "list-chunk.wav", Wav(1, 44100, 16, 12, true));
}

// JPEGs from a generated picture through cjpeg: every sampling the decoder
// takes, restart intervals, optimised tables, and the refused kinds.
void WriteJpegSeeds()
{
    const std::string folder = root + "/fuzz_JpegDecode";
    mkdir(folder.c_str(), 0777);
    const std::string ppm = folder + "/picture.ppm";
    const std::string pgm = folder + "/picture.pgm";
    {
        // Binary PPM and PGM: a short text header, then raw bytes. With 2x2 sampling a JPEG is
        // coded in units of 16 x 16 pixels, so the width of 24 ends in a half-filled unit.
        std::string colour = "P6\n24 16\n255\n";
        std::string grey = "P5\n24 16\n255\n";
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 24; ++x) {
                for (int c = 0; c < 3; ++c) {
                    colour += static_cast<char>(Sample(x, y, c));
                }
                grey += static_cast<char>(Sample(x, y, 0));
            }
        }
        // cjpeg reads its input from these files, so without them no seed can be made and the
        // function returns.
        if (!PWriteFileAtomic(ppm, colour.data(), colour.size(), PPathOrigin::USER) ||
            !PWriteFileAtomic(pgm, grey.data(), grey.size(), PPathOrigin::USER)) {
            ok = false;
            return;
        }
    }
    struct Seed {
        const char* name;
        const char* options;
        bool grey;
    };
    const Seed seeds[] = {
        {"grey.jpg", "-grayscale", true},
        {"444.jpg", "-sample 1x1", false},
        {"422.jpg", "-sample 2x1", false},
        {"440.jpg", "-sample 1x2", false},
        {"420.jpg", "-sample 2x2", false},
        {"420-restart.jpg", "-sample 2x2 -restart 1", false},
        {"420-optimised.jpg", "-sample 2x2 -optimize -quality 50", false},
        {"progressive.jpg", "-progressive", false},
        {"arithmetic.jpg", "-arithmetic", false},
    };
    for (const Seed& s : seeds) {
        // The options of a seed follow the common quality, so the 50 of 420-optimised.jpg replaces
        // the 75. The grey seed reads the PGM, the others the PPM.
        const std::string command = std::string("cjpeg -quality 75 ") + s.options + " -outfile " + folder + "/" +
                                    s.name + " " + (s.grey ? pgm : ppm) + " 2>/dev/null";
        // cjpeg's own messages are thrown away, so this line is what the user sees, also when
        // cjpeg is not installed. The loop goes on to the other seeds.
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "fuzzseeds: cjpeg %s failed\n", s.options);
            ok = false;
        }
    }
    // The source pictures lie in the corpus folder and are no JPEGs, so they are removed before
    // the fuzzer could take them for seeds.
    PRemoveFile(ppm, PPathOrigin::USER);
    PRemoveFile(pgm, PPathOrigin::USER);
}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzzseeds OUTPUT_FOLDER\n");
        return 2;
    }
    root = argv[1];
    // Made before anything else, because Put creates only the target's folder inside it. The
    // result is ignored, since the folder may be there already.
    mkdir(root.c_str(), 0777);
    const std::string level = BuildLevelConfigText();
    // Played once and shared by the restore, grid, key-value and encrypted seeds.
    const std::vector<std::string> saves = SavedGames();
    int n = 0;
    for (const std::string& save : saves) {
        Put("fuzz_GameRestore", "save-" + std::to_string(n) + ".txt", save);
        // The grid target gets the whole saved games as well as the bare grids below; the
        // different prefixes keep the two sets from overwriting each other.
        Put("fuzz_GridLoad", "save-" + std::to_string(n) + ".txt", save);
        ++n;
    }
    n = 0;
    for (const std::string& grid : SavedGrids()) {
        Put("fuzz_GridLoad", "grid-" + std::to_string(n++) + ".txt", grid);
    }
    WriteKeyValueSeeds(saves, level);
    WriteLevelSeeds(level);
    WriteEncryptedSeeds(saves, level);
    WriteChunkSeeds();
    WriteTrackSeeds();
    WriteModelSeeds();
    WriteRawModelSeeds();
    WritePictureAndSoundSeeds();
    WriteJpegSeeds();
    g_GridDistance = GRID_DISTANCE_AT_START;
    return ok ? 0 : 1;
}
