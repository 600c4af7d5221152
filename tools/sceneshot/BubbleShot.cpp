/*
 * Draws a fixed set of bubble visuals into the cells of one window and saves the frame as a
 * picture. The window and renderer are opened first, then the resources are loaded and the random
 * numbers seeded, and then the visuals are made and brought to their states by updates. One camera
 * and one light serve all cells; the viewport moves from cell to cell.
 */
#include "BubbleShot.h"

#include "PpmPicture.h"
#include "ShotContext.h"
#include "app/scene/GResources.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVRock.h"
#include "core/OWindow.h"
#include "game/GBonusID.h"
#include "platform/PRandom.h"
#include "render/OCamera.h"
#include "render/OGLRenderer.h"
#include "render/OLight.h"
#include "render/OPixelFormat.h"
#include "render/OVideoBuffer.h"
#include "scene/OGroupModel.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {
// Seven by three makes 21 cells, just enough for the eight bubbles, the rock, the ten bonus kinds
// and the last two. One visual more would land below the window, so it needs another row.
constexpr int COLUMNS = 7;
constexpr int ROWS = 3;
constexpr int CELL = 96;
constexpr int WIDTH = COLUMNS * CELL;
constexpr int HEIGHT = ROWS * CELL;
constexpr unsigned SEED = 35;

// Six colours, the joker, black, a rock, the ten bonus kinds at rest, one
// glinting and one bursting.
std::vector<std::unique_ptr<GVBubble>> MakeVisuals()
{
    std::vector<std::unique_ptr<GVBubble>> visuals;
    for (int colour : {0, 1, 2, 3, 4, 5, 13, 14}) {
        visuals.push_back(GCreateBubbleVisual(colour, BONUS_PLAIN, true));
    }
    auto rock = std::make_unique<GVRock>();
    rock->kind = BONUS_ROCK;
    rock->Create(0, nullptr);
    visuals.push_back(std::move(rock));
    for (int kind = BONUS_REMOVE_LINE; kind <= BONUS_SUPERMAN; ++kind) {
        // The remainder keeps the colour within 0 to 5 while the kinds run on.
        visuals.push_back(GCreateBubbleVisual(kind % 6, kind, true));
    }
    auto glinting = GCreateBubbleVisual(2, BONUS_SHOW_PATH, true);
    // The glint is set by hand to a fixed point, and the shine is switched on because DrawCell
    // skips an inactive one. This visual later gets just the update of zero time.
    glinting->glintState = 2;
    glinting->glint = 0.6;
    glinting->shine->active = 1;
    visuals.push_back(std::move(glinting));
    auto bursting = GCreateBubbleVisual(4, BONUS_PLAIN, true);
    bursting->SetState(GVB_BURST);
    // The bursting visual must stay last: the loop below advances visuals.back(), ten steps of 15
    // ms making 150 ms.
    visuals.push_back(std::move(bursting));
    for (auto& visual : visuals) {
        visual->Update(0.0);
    }
    // Half of the burst's 300 ms, in frames as the game runs them.
    for (int i = 0; i < 10; ++i) {
        visuals.back()->Update(15.0);
    }
    return visuals;
}

// Seen from above the water, as the game's camera sees the field.
void DrawCell(OGLRenderer& renderer, OCamera& camera, OLight& light, GVBubble& visual, int i)
{
    // Cells fill from the top left, but GL's y grows upwards: visual 8 is in column 1 of the
    // second row, so x is 96 and y is 288 - 2 * 96 = 96.
    const int x = (i % COLUMNS) * CELL;
    const int y = HEIGHT - (i / COLUMNS + 1) * CELL;
    camera.SetViewport(x, y, CELL, CELL);
    // The colour is cleared once, with the first cell, so that no later clear can wipe cells
    // already drawn. Depth is cleared for each, as each cell is a view of its own.
    camera.SetClearFlags(i == 0 ? (OCamera::CLEAR_COLOR | OCamera::CLEAR_DEPTH) : OCamera::CLEAR_DEPTH);
    const OVector3 centre = visual.body->GetPosition();
    // The droplets fly a few bubbles wide.
    const float distance = visual.state == GVB_BURST ? 3.0f : 1.0f;
    camera.frame.SetIdentity();
    // For the burst the offset grows to (0, 3.6, -10.2), about 10.8 from the centre and still well
    // before the far plane at 20.
    camera.SetPosition(centre + OVector3(0.0f, 1.2f, -3.4f) * distance);
    camera.LookAt(centre, OVector3(0.0f, -1.0f, 0.0f));
    camera.SetProjection(0.0f, 0.0f, 0.5f, 20.0f, true);
    camera.SetFov(45.0f);
    renderer.SetCamera(&camera);
    renderer.SetLight(&light);
    visual.body->Draw();
    if (visual.glow && visual.glow->active != 0) {
        visual.glow->Draw();
    }
    if (visual.shine && visual.shine->active != 0) {
        visual.shine->Draw();
    }
    visual.burst.Draw();
}
} // namespace

int BubbleShot(const std::string& runDir, const std::string& out)
{
    // Made absolute before the shot opens, so that a relative name counts from the directory the
    // process started in.
    const std::string path = std::filesystem::absolute(out).string();
    ShotWindow window;
    OGLRenderer renderer;
    if (!OpenShot(runDir, "Glimmerdeep bubbles", window, renderer, WIDTH, HEIGHT)) {
        return 2;
    }
    if (!g_Resources.Load()) {
        std::fprintf(stderr, "sceneshot: the shared resources do not load from %s\n", runDir.c_str());
        return 2;
    }
    PSeedRandom(SEED);
    std::vector<std::unique_ptr<GVBubble>> visuals = MakeVisuals();

    OCamera camera;
    camera.enabled = 1;
    camera.SetClearColor(0.04f, 0.14f, 0.2f, 1.0f);
    OLight light(0);
    light.enabled = 1;
    light.frame.SetIdentity();
    light.SetAxis(2, OVector3(-0.4f, 0.6f, 0.7f));
    light.SetAmbient(0.25f, 0.25f, 0.25f, 1.0f);
    light.SetDiffuse(1.0f, 0.97f, 0.9f, 1.0f);
    light.SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < visuals.size(); ++i) {
        DrawCell(renderer, camera, light, *visuals[i], static_cast<int>(i));
    }
    glFinish();
    // The frame is read before Present, since the content of a back buffer is undefined after a
    // swap.
    glReadBuffer(g_FrameBufferFormat.doubleBuffered != 0 ? GL_BACK : GL_FRONT);
    const PpmPicture picture = PpmPicture::ReadFrameBuffer(0, 0, WIDTH, HEIGHT);
    renderer.Present(false);
    // Before the renderer goes: the models free their lists through it.
    visuals.clear();
    if (!picture.Write(path)) {
        std::fprintf(stderr, "sceneshot: cannot write %s\n", path.c_str());
        return 2;
    }
    return 0;
}
