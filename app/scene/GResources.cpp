/*
 * Reads the shared textures and models from their files, adjusts them and hands them out by index.
 * Textures load first, because the model set-up adds some of them to materials. An index is simply
 * the order of appending, so the tables here, the sequence in LoadModels and the constants of the
 * class have to change together. The first failure writes a log line and ends the load.
 */
#include "app/scene/GResources.h"

#include "core/O3D.h"
#include "core/OChunkReader.h"
#include "core/OLog.h"
#include "render/OBlend.h"
#include "render/OTextureLoader.h"
#include "scene/BuildGridMesh.h"
#include "scene/OGroupModel.h"

#include <iterator>

namespace {
struct TextureRow {
    const char* path;
    unsigned addLow;
    unsigned addHigh;
};

constexpr unsigned SPHERE = GResources::SPHERE_MAP_LOW;
constexpr unsigned ADD = GResources::ADD_HIGH;

// The row is the texture's index: row 0 answers to TEXTURE_PARTICLE, row 14 to TEXTURE_GLOW. The
// two numbers are bits that LoadTextures adds to the flag words.
constexpr TextureRow TEXTURES[GResources::TEXTURE_COUNT] = {
    {"data/gr3.tga", SPHERE, 0},
    {"data/numbers.tga", 0, 0},
    {"data/abc.tga", 0, 0},
    {"data/abc_ger.tga", 0, 0},
    {"data/lu1.tga", 0, 0},
    {"data/lu2.tga", 0, 0},
    {"data/lu3.tga", 0, 0},
    {"data/lu4.tga", 0, 0},
    {"data/lu5.tga", 0, 0},
    {"data/lu6.tga", 0, 0},
    {"data/lu7.tga", 0, 0},
    {"DATA/environment.tga", SPHERE, ADD},
    {"DATA/path.tga", 0, 0},
    {"DATA/shine.tga", 0, ADD},
    {"DATA/glow.tga", 0, ADD},
    {"DATA/cursor.tga", 0, 0},
    {"DATA/cursor2.tga", 0, 0},
};

// The bonus bubbles and stones: group models that only get the environment map.
constexpr const char* ENVIRONMENT_MAPPED[] = {"data/bomb.yrn", "data/bondc.yrn", "data/boneb.yrn",
    "data/bonsuper.yrn", "data/turtle.yrn", "data/bonrep.yrn", "data/stone.yrn", "data/stone2.yrn", "data/x2.yrn",
    "data/level_up.yrn", "data/path.yrn", "data/bonrem.yrn"};

// In index order from MODEL_FISH on: fish2_1 at place 3 becomes model 23 + 3 = 26.
constexpr const char* FISH[] = {"DATA/fish1_1.yrn", "DATA/fish1_2.yrn", "DATA/fish1_3.yrn", "DATA/fish2_1.yrn",
    "DATA/fish2_2.yrn", "DATA/fish2_3.yrn"};

constexpr const char* SPHERE_FILE = "data/gsphere.yrn";
constexpr const char* WHITE_FILE = "data/white.yrn";
constexpr const char* SHELL_FILE = "data/empty.yrn";
constexpr const char* FLOWER_FILE = "data/flower_r.yrn";
constexpr const char* LANDSCAPE_FILES[] = {"data/lnd_str.yrn", "data/lnd_arc.yrn"};
constexpr const char* MENU_FILE = "data/menu.yrn";
constexpr const char* DRAGONFLY_FILE = "data/dragonfly.yrn";

constexpr float SHINE_AXIS_LENGTH = 1.06f;
constexpr float MINUS_HALF_PI = -1.5707964f;
constexpr float DRAGONFLY_AXIS_LENGTH = 0.4f;
constexpr float FISH_AXIS_LENGTH = 1.5f;
constexpr float GRID_ALPHA = 0.5f;

OPtr<O3DState> EnabledBlend()
{
    OPtr<O3DState> blend(new OBlend());
    blend->enabled = 1;
    return blend;
}

void AddSphereMap(OTexture& texture)
{
    texture.flagsLow |= SPHERE;
}
} // namespace

// The bare pointer belongs to the child, so use it only while the group keeps that child. Null
// when the first child is missing.
OMaterial* GroupMaterial(const OGroupModel& group)
{
    const OPtr<OModel> child = group.GetChild(0);
    return child ? child->GetMaterial(0) : nullptr;
}

// Built by hand from the same tables and names the loaders use, so a new file has to be added here
// as well as there. It comes to 17 textures and 26 models' files, 43 names.
std::vector<const char*> GResources::FileNames()
{
    std::vector<const char*> names;
    for (const TextureRow& row : TEXTURES) {
        names.push_back(row.path);
    }
    names.insert(names.end(), {SPHERE_FILE, WHITE_FILE, SHELL_FILE});
    names.insert(names.end(), std::begin(ENVIRONMENT_MAPPED), std::end(ENVIRONMENT_MAPPED));
    names.push_back(FLOWER_FILE);
    names.insert(names.end(), std::begin(LANDSCAPE_FILES), std::end(LANDSCAPE_FILES));
    names.insert(names.end(), {MENU_FILE, DRAGONFLY_FILE});
    names.insert(names.end(), std::begin(FISH), std::end(FISH));
    return names;
}

GResources::~GResources()
{
    textures.clear();
    models.clear();
}

OPtr<OModel> GResources::GetModel(short index) const
{
    // The bound is the current size, not MODEL_COUNT, so after a load that stopped early the later
    // indices give an empty handle.
    return index >= 0 && index < static_cast<short>(models.size()) ? models[index] : OPtr<OModel>();
}

OPtr<OTexture> GResources::GetTexture(short index) const
{
    return index >= 0 && index < static_cast<short>(textures.size()) ? textures[index] : OPtr<OTexture>();
}

bool GResources::Load()
{
    // A failed texture stops the load before any model file is opened.
    return LoadTextures() && LoadModels();
}

bool GResources::LoadTextures()
{
    for (const TextureRow& row : TEXTURES) {
        OTexture* loaded = LoadTexture(row.path, 2, true);
        if (loaded == nullptr) {
            g_Log.Error("GResources::Load: cannot load %s", row.path);
            return false;
        }
        // Added with OR, so the bits the loader has set stay.
        loaded->flagsLow |= row.addLow;
        loaded->flagsHigh |= row.addHigh;
        textures.emplace_back(loaded);
    }
    return true;
}

OPtr<OGroupModel> GResources::ReadGroup(OChunkReader& reader, const char* path, bool needsMaterial)
{
    OPtr<OGroupModel> group(new OGroupModel());
    (void)reader.Open(path);
    if (!group->Read(reader, 0)) {
        g_Log.Error("GResources::Load: cannot read a model from %s", path);
        return OPtr<OGroupModel>();
    }
    // The set-up and the visuals reach into the first child's material.
    if (needsMaterial && GroupMaterial(*group) == nullptr) {
        g_Log.Error("GResources::Load: %s has no first child with a material", path);
        return OPtr<OGroupModel>();
    }
    return group;
}

// A flat square of one cell, half transparent and blended. The texture is looked up by index, so
// the texture table has to be filled before the call.
OPtr<OModel> GResources::MakeGridModel(float size, short texture)
{
    OPtr<OModel> model(new OModel());
    BuildGridMesh(*model, size, size, 1, 1, 1.0f, 1.0f);
    OMaterial* material = model->GetMaterial(0);
    if (material != nullptr) {
        material->SetAlpha(GRID_ALPHA);
        material->AddTexture(GetTexture(texture));
    }
    model->AddState(EnabledBlend());
    return model;
}

// The place in the vector becomes the model's index, so the order of the calls must match the
// MODEL_ constants.
void GResources::Append(const OPtr<OModel>& model, bool displayLists)
{
    if (displayLists) {
        // An OpenGL display list does not follow later changes to the data it was made from, so a
        // model is appended only after its set-up.
        model->CompileDisplayLists();
    }
    models.push_back(model);
}

bool GResources::LoadModels()
{
    // One reader serves every file.
    OChunkReader reader;
    // This one handle is added to the sphere, the white model, the shell and the twelve bonus and
    // stone models.
    const OPtr<OTexture> environment = GetTexture(TEXTURE_ENVIRONMENT);

    OPtr<OGroupModel> sphere = ReadGroup(reader, SPHERE_FILE, true);
    if (!sphere) {
        return false;
    }
    const OPtr<O3DState> blendA = EnabledBlend();
    // ReadGroup was asked to insist on a material, so the pointer is used here without a test. The
    // same holds for the other groups read with true.
    GroupMaterial(*sphere)->SetAlpha(0.0f);
    GroupMaterial(*sphere)->AddTexture(environment);
    Append(sphere, true);

    OPtr<OGroupModel> white = ReadGroup(reader, WHITE_FILE, true);
    if (!white) {
        return false;
    }
    GroupMaterial(*white)->AddTexture(environment);
    Append(white, true);

    OPtr<OGroupModel> shell = ReadGroup(reader, SHELL_FILE, true);
    if (!shell) {
        return false;
    }
    // Taken before the environment map is added, while slot 0 still stands for the file's own
    // texture. An empty slot has to end the load, because AddSphereMap needs a texture to write
    // to.
    OPtr<OTexture>& own = GroupMaterial(*shell)->GetTextureSlot(0);
    if (!own) {
        g_Log.Error("GResources::Load: data/empty.yrn has no texture of its own");
        return false;
    }
    AddSphereMap(*own);
    GroupMaterial(*shell)->AddTexture(environment);
    shell->AddState(blendA);
    Append(shell, true);

    // The same file is read a second time to get a separate model: the shine loses its textures
    // below, and the shell just appended must keep its own.
    OPtr<OGroupModel> shine = ReadGroup(reader, SHELL_FILE, true);
    if (!shine) {
        return false;
    }
    OMaterial* shineMaterial = GroupMaterial(*shine);
    // Emptying the material first is what puts the shine texture into slot 0.
    shineMaterial->ClearTextures();
    shineMaterial->AddTexture(GetTexture(TEXTURE_SHINE));
    shine->AddState(blendA);
    O3D shineFrame;
    // Axes of 1.06 put the shine just outside the same mesh drawn at unit scale.
    shineFrame.SetScale(SHINE_AXIS_LENGTH);
    shine->SetLocalMatrix(shineFrame);
    // Slot 0 now holds the shared shine texture itself.
    AddSphereMap(*shineMaterial->GetTextureSlot(0));
    Append(shine, true);

    // These two squares take indices 4 and 5, MODEL_PATH_DOT and MODEL_GLOW.
    Append(MakeGridModel(1.0f, TEXTURE_PATH), true);
    Append(MakeGridModel(2.0f, TEXTURE_GLOW), true);

    // Fills indices 6 to 17 in the order of the list, from MODEL_BOMB to MODEL_REMOVE_LINE.
    for (const char* path : ENVIRONMENT_MAPPED) {
        OPtr<OGroupModel> model = ReadGroup(reader, path, true);
        if (!model) {
            return false;
        }
        GroupMaterial(*model)->AddTexture(environment);
        Append(model, true);
    }

    // No material is demanded of the flower, the landscapes, the dragonfly or the fish, since
    // their set-up here touches none.
    OPtr<OGroupModel> flower = ReadGroup(reader, FLOWER_FILE, false);
    if (!flower) {
        return false;
    }
    Append(flower, true);
    for (const char* path : LANDSCAPE_FILES) {
        OPtr<OGroupModel> landscape = ReadGroup(reader, path, false);
        if (!landscape) {
            return false;
        }
        Append(landscape, false);
    }

    // Frame T: turned to stand up out of the files' x-y plane; only its axis
    // length changes from model to model.
    O3D frameT;
    frameT.RotateX(MINUS_HALF_PI);
    frameT.SetScale(1.0f);
    OPtr<OGroupModel> menu = ReadGroup(reader, MENU_FILE, true);
    if (!menu) {
        return false;
    }
    // The menu's hover and click move its picture's texture matrix.
    if (!GroupMaterial(*menu)->GetTextureSlot(0)) {
        g_Log.Error("GResources::Load: data/menu.yrn has no texture");
        return false;
    }
    menu->SetLocalMatrix(frameT);
    Append(menu, false);

    OPtr<OGroupModel> dragonfly = ReadGroup(reader, DRAGONFLY_FILE, false);
    if (!dragonfly) {
        return false;
    }
    frameT.SetScale(DRAGONFLY_AXIS_LENGTH);
    dragonfly->SetLocalMatrix(frameT);
    dragonfly->AddState(blendA);
    Append(dragonfly, false);

    for (const char* path : FISH) {
        OPtr<OGroupModel> fish = ReadGroup(reader, path, false);
        if (!fish) {
            return false;
        }
        frameT.SetScale(FISH_AXIS_LENGTH);
        fish->SetLocalMatrix(frameT);
        Append(fish, false);
    }
    return true;
}
