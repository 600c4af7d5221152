#pragma once

#include "app/scene/GVWater.h"
#include "render/OCamera.h"
#include "render/ORenderer.h"
#include "render/OTexObject.h"
#include "tools/common/CheckerFloor.h"

#include <filesystem>
#include <memory>

constexpr int WATER_SHOT_WIDTH = 160;
constexpr int WATER_SHOT_HEIGHT = 120;

// The scene's 64 × 64 water over a checker floor, with the generated caustics
// and a banded reflection picture, seen from above through a perspective
// camera: the picture test and the benchmark draw the same frame.
class WaterScene {
public:
    WaterScene()
    {
        camera.enabled = 1;
        // Above the water, which lies toward +z: the camera looks down its -z axis.
        camera.frame.SetIdentity();
        camera.RotateY(3.14159265f);
        camera.SetPosition(OVector3(0.0f, 0.0f, -5.0f));
        camera.SetViewport(0, 0, WATER_SHOT_WIDTH, WATER_SHOT_HEIGHT);
        camera.SetProjection(0.9f, 0.0f, 1.0f, 20.0f, 1);
        camera.SetClearFlags(OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH);
        camera.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);

        // The constructor reads the caustics from the current folder.
        ownsCaustics = g_CausticsTexture == nullptr;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(GLIMMER_RUN_DIR);
        water = std::make_unique<GVWater>();
        std::filesystem::current_path(previous);

        water->Init(OVector3(0.0f, 0.0f, 1.5f), 4.0f, 4.0f, 64, 64);
        water->SetWave(0.002f, 30.0f, OVector3(2.0f, 1.0f, 0.0f));
        // The level's water colour.
        OMaterial colour;
        colour.flags = OMaterial::FLAG_FRONT;
        colour.ambient = OVector4(0.359375f, 0.75390625f, 0.78515625f, 1.0f);
        colour.SetAlpha(0.5f);
        water->SetColor(colour);
        water->SetBackground(CheckerFloor());
        water->SetTextures(OProjTexture(), Reflection());
    }
    ~WaterScene()
    {
        water.reset();
        if (ownsCaustics) {
            delete g_CausticsTexture;
            g_CausticsTexture = nullptr;
        }
    }
    WaterScene(const WaterScene&) = delete;
    WaterScene& operator=(const WaterScene&) = delete;

    // Fixed drops and pulls, then half a second of frames.
    void Ripple()
    {
        water->Disturb(20, 20, 0.0f, -300.0f);
        water->Disturb(44, 30, 0.0f, -300.0f);
        water->Disturb(30, 46, 200.0f, 100.0f);
        for (int frame = 0; frame < 30; ++frame) {
            water->Update(16.0f);
        }
    }

    void Draw()
    {
        g_Renderer->SetCamera(&camera);
        water->DrawCaustics();
        water->DrawReflection();
    }

    GVWater& Water() { return *water; }

private:
    // Sphere-mapped bands added on unit 1, as the scene sets its reflection up.
    static OTexture Reflection()
    {
        OTexture texture(3, 1);
        texture.Create(2, 64, 64, 9, true);
        OTexObject& image = *texture.GetImage();
        image.filterMode = 1;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                unsigned char* texel = image.pixels.get() + y * image.pitch + 3 * x;
                const unsigned char band = (x / 4) % 2 == 0 ? 70 : 0;
                texel[0] = band;
                texel[1] = band;
                texel[2] = static_cast<unsigned char>(band + 20);
            }
        }
        texture.flagsLow |= OTexture::GEN_SPHERE_MAP_S | (OTexture::GEN_SPHERE_MAP_S << 1);
        texture.flagsHigh |= OTexture::ENV_ADD;
        texture.unit = 1;
        return texture;
    }

    OCamera camera;
    bool ownsCaustics = false;
    std::unique_ptr<GVWater> water;
};
