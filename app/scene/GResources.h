#pragma once

#include "core/OPtr.h"
#include "render/OTexture.h"
#include "scene/OModel.h"

#include <vector>

class OBlend;
class OChunkReader;
class OGroupModel;

// The textures and models many visuals share, by index: loaded once by the
// first frame, then cloned or shared by the visuals. Index meanings are the
// constants below.
class GResources {
public:
    static constexpr short TEXTURE_PARTICLE = 0;
    static constexpr short TEXTURE_NUMBERS = 1;
    static constexpr short TEXTURE_LETTERS = 2;
    static constexpr short TEXTURE_GERMAN = 3;
    // Plus the colour code, 0 to 6.
    static constexpr short TEXTURE_LEVEL_UP = 4;
    static constexpr short TEXTURE_ENVIRONMENT = 11;
    static constexpr short TEXTURE_PATH = 12;
    static constexpr short TEXTURE_SHINE = 13;
    static constexpr short TEXTURE_GLOW = 14;
    static constexpr short TEXTURE_CURSOR = 15;
    static constexpr short TEXTURE_SCREEN_CURSOR = 16;
    static constexpr int TEXTURE_COUNT = 17;

    static constexpr short MODEL_SPHERE = 0;
    static constexpr short MODEL_WHITE = 1;
    static constexpr short MODEL_ENVIRONMENT_SHELL = 2;
    static constexpr short MODEL_SHINE_SHELL = 3;
    static constexpr short MODEL_PATH_DOT = 4;
    static constexpr short MODEL_GLOW = 5;
    static constexpr short MODEL_BOMB = 6;
    static constexpr short MODEL_DESTROY_COLOUR = 7;
    static constexpr short MODEL_EXPLODE_BOMBS = 8;
    static constexpr short MODEL_SUPERMAN = 9;
    static constexpr short MODEL_TURTLE = 10;
    static constexpr short MODEL_REPAINT = 11;
    static constexpr short MODEL_STONE = 12;
    static constexpr short MODEL_STONE2 = 13;
    static constexpr short MODEL_MULTIPLY = 14;
    static constexpr short MODEL_LEVEL_UP = 15;
    static constexpr short MODEL_SHOW_PATH = 16;
    static constexpr short MODEL_REMOVE_LINE = 17;
    static constexpr short MODEL_FLOWER = 18;
    static constexpr short MODEL_LANDSCAPE_STRATEGY = 19;
    static constexpr short MODEL_LANDSCAPE_ARCADE = 20;
    static constexpr short MODEL_MENU = 21;
    static constexpr short MODEL_DRAGONFLY = 22;
    // Six: fish1_1 to fish1_3, then fish2_1 to fish2_3.
    static constexpr short MODEL_FISH = 23;
    static constexpr int MODEL_COUNT = 29;

    // The mode bits the table adds to a texture's 64-bit word.
    static constexpr unsigned SPHERE_MAP_LOW = OTexture::GEN_SPHERE_MAP_S | (OTexture::GEN_SPHERE_MAP_S << 1);
    static constexpr unsigned ADD_HIGH = OTexture::ENV_ADD;

    GResources() = default;
    // Textures go first, then the models.
    ~GResources();
    GResources(const GResources&) = delete;
    GResources& operator=(const GResources&) = delete;

    // Every texture, then every model, in table order; false at the first
    // that cannot be read (or lacks what its users need), keeping those
    // before it. Without a renderer no display list is made.
    [[nodiscard]] bool Load();

    // Every file Load reads, in the order it reads them (empty.yrn once).
    static std::vector<const char*> FileNames();

    // An empty handle for an index outside the table, also before Load.
    OPtr<OModel> GetModel(short index) const;
    OPtr<OTexture> GetTexture(short index) const;

    std::vector<OPtr<OModel>> models;
    std::vector<OPtr<OTexture>> textures;

private:
    bool LoadTextures();
    bool LoadModels();
    // A group read from the first chunk of the file; null with a log line.
    OPtr<OGroupModel> ReadGroup(OChunkReader& reader, const char* path, bool needsMaterial);
    OPtr<OModel> MakeGridModel(float size, short texture);
    void Append(const OPtr<OModel>& model, bool displayLists);
};

// The one instance, alive for the whole process.
extern GResources g_Resources;

// The first material of the group's first child: "its material" of the table.
OMaterial* GroupMaterial(const OGroupModel& group);
