// One frame of the game screen, and the snapshot the fade cover shows.
#include "app/scene/GVisualSpace.h"

#include "app/scene/GResources.h"
#include "app/scene/GVWater.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "app/visuals/GVScore.h"
#include "core/OWindow.h"
#include "game/GBonusID.h"
#include "game/GColor4.h"
#include "render/ODepthTest.h"
#include "render/OGLRenderer.h"
#include "render/OScissorTest.h"
#include "render/OTexture.h"
#include "ui/OInterface.h"

namespace {
constexpr int DEPTH_LESS = 1;
constexpr int SNAPSHOT_CLEAR_FLAGS = 14;
constexpr float SCREEN_WIDTH = 1024.0f;
constexpr float SCREEN_HEIGHT = 768.0f;
constexpr unsigned SCREEN_WIDTH_U = 1024;
constexpr unsigned SCREEN_HEIGHT_U = 768;
constexpr float LIGHT_A_LIFT = 5.0f;
const OVector3 MENU_OFFSET(3.5f, -0.7f, -1.1f);
// The texture flags of every state the scene makes.
constexpr unsigned SCENE_TEXTURE_LOW = 3;
constexpr unsigned SCENE_TEXTURE_HIGH = 1;
constexpr int CAPTURE_COLOUR = 2;
constexpr float R = static_cast<float>(GVBubble::R);
// Where the next bubble waits, in the flower's frame.
const OVector3 NEXT_ON_FLOWER(R, 2.4f * R, -0.3f * R);
constexpr float CURSOR_GLOW = 1.6f;
// The hint is centred by a fixed advance per character.
constexpr float HINT_ADVANCE = 0.6f * 20.0f;
constexpr float HINT_Y = 3.0f;

// Shells go on the bonus bubbles whose model carries no picture of its own.
// The finish-level bubble shows one only while it waits on the flower.
bool HasShell(int kind, bool onFlower)
{
    return kind != BONUS_PLAIN && (onFlower || kind != BONUS_FINISH_LEVEL) && kind != BONUS_TIMER_BOMB &&
        kind != BONUS_SUPERMAN && kind != BONUS_ROCK;
}

// The one shared shell, borrowed by every bubble that draws one.
void DrawShell(OModel& shell, const O3D& body, float scale)
{
    shell.SetPosition(body.GetPosition());
    for (int i = 0; i < 3; ++i) {
        shell.SetAxis(i, body.GetAxis(i));
    }
    shell.SetScale(scale);
    shell.Draw();
}
} // namespace

void GVisualSpace::Draw(bool capture)
{
    if (!visible || g_Renderer == nullptr) {
        return;
    }
    (void)g_Renderer->SelectRenderTarget(0);
    int vx = 0;
    int vy = 0;
    int vw = 0;
    int vh = 0;
    camera.GetViewport(vx, vy, vw, vh);
    const bool showSnapshot = fadeCover.active != 0 && !capture && fadeCover.snapshot.Get() != nullptr;
    // The scene always goes through its own camera: the frame before left the
    // screen camera on, and a fade-in snapshot taken through that would be
    // the old picture dimmed, not the new level.
    if (!showSnapshot) {
        camera.Enable();
    }
    const OVector3 eye = camera.GetPosition();
    lightA.SetPosition(OVector3(eye.x, eye.y, eye.z - LIGHT_A_LIFT));
    lightA.LookAt(0.0f, 0.0f, 0.0f);
    lightA.Enable();
    lightB.SetPosition(eye);
    lightB.LookAt(0.0f, 0.0f, 0.0f);
    lightB.Enable();
    ODepthTest depth(DEPTH_LESS, 0);

    if (showSnapshot) {
        DrawSnapshot();
        return;
    }

    DrawScenePasses(depth);

    if (capture) {
        CaptureSnapshot();
        return;
    }

    auto* ui = owner != nullptr ? dynamic_cast<OInterface*>(owner->GetInterface()) : nullptr;
    if (ui != nullptr) {
        ui->Draw();
    }
    g_ScreenCamera.Enable();
    // A viewport resized to nothing maps no pointer.
    if (owner != nullptr && vw > 0 && vh > 0) {
        int mx = 0;
        int my = 0;
        owner->GetMousePos(mx, my);
        const float sx = static_cast<float>(mx) * SCREEN_WIDTH / static_cast<float>(vw);
        const float sy = static_cast<float>(vh - my) * SCREEN_HEIGHT / static_cast<float>(vh);
        if (ui == nullptr) {
            gameCursor.SetPosition(OVector3(sx, sy, 0.0f));
            TintGameCursor();
            gameCursor.Draw();
        } else {
            if (OMaterial* material = screenCursor.GetMaterial(0)) {
                material->diffuse = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
                material->specular = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
            }
            screenCursor.SetPosition(OVector3(sx + 20.0f, sy - 20.0f, 0.0f));
            screenCursor.Draw();
        }
    }
    g_Renderer->Present(false);
}

void GVisualSpace::DrawSnapshot()
{
    OCamera screen(g_ScreenCamera);
    int x = 0;
    int y = 0;
    int w2 = 0;
    int h2 = 0;
    screen.GetViewport(x, y, w2, h2);
    screen.SetClearFlags(SNAPSHOT_CLEAR_FLAGS);
    screen.Enable();
    const OTexObject* image = fadeCover.snapshot->GetImage();
    // A screen camera resized to nothing has no place for the picture.
    if (image != nullptr && w2 > 0 && h2 > 0) {
        const float fw = static_cast<float>(static_cast<unsigned>(image->width) * SCREEN_WIDTH_U /
            static_cast<unsigned>(w2));
        const float fh = static_cast<float>(static_cast<unsigned>(image->height) * SCREEN_HEIGHT_U /
            static_cast<unsigned>(h2));
        fadeCover.SetPosition(OVector3(fw / 2.0f, fh / 2.0f, 0.0f));
        fadeCover.SetScale3(fw, fh, 1.0f);
        fadeCover.Draw();
    }
    g_Renderer->Present(false);
    g_ScreenCamera.SetClearFlags(0);
}

void GVisualSpace::DrawScenePasses(ODepthTest& depth)
{
    // Bubbles shrink to 0.6 in the tries row and the bonus bar, and while
    // they burst and fall; fish and dragonfly are scaled too. A scale would
    // lengthen the normals with it and light the small ones almost white.
    const OGLFunctions* gl = g_Renderer->GetGL();
    if (gl != nullptr) {
        gl->enable(GL_NORMALIZE);
    }
    depth.Enable();
    g_Water.DrawCaustics();
    const OVector3 eye = camera.GetPosition();
    for (GVBubble* bubble : bubbleVisuals) {
        if (!bubble->body) {
            continue;
        }
        if (bubble->kind == BONUS_PLAIN) {
            bubble->body->FaceCamera(camera, 0);
        }
        bubble->body->Draw();
        depth.depthWrite = 0;
        depth.Enable();
        if (bubble->glow && bubble->glow->active != 0) {
            const OVector3 at = bubble->body->GetPosition();
            OVector3 toEye = eye - at;
            toEye.Normalize();
            bubble->glow->SetPosition(at + toEye * static_cast<float>(GVBubble::R));
            bubble->glow->FaceCamera(camera, 0);
            bubble->glow->Draw();
        }
        depth.depthWrite = 1;
        depth.function = DEPTH_LESS;
        depth.Enable();
    }
    backgroundModel.Draw();
    flowerModel.Draw();
    menuModel.SetPosition(flowerModel.GetPosition() + MENU_OFFSET);
    menuModel.Draw();
    for (const OPtr<GVFish>& one : fish) {
        if (one.Get() != nullptr) {
            one->Draw();
        }
    }
    const OPtr<OModel> shell = g_Resources.GetModel(GResources::MODEL_ENVIRONMENT_SHELL);
    DrawNextBubble(shell.Get());
    for (GVBubble* bubble : bubbleVisuals) {
        if (shell && bubble->body && bubble->body->active != 0 && HasShell(bubble->kind, false)) {
            DrawShell(*shell, *bubble->body, static_cast<float>(bubble->size));
        }
    }
    g_Water.DrawReflection();
    for (GVBubble* bubble : bubbleVisuals) {
        if (bubble->shine && bubble->shine->active != 0) {
            bubble->shine->Draw();
        }
    }
    dragonfly.Draw();
    DrawAimingDots();
    if (gl != nullptr) {
        gl->disable(GL_NORMALIZE);
    }
    depth.Disable();
    for (GVScore* score : scoreTexts) {
        score->Draw();
    }
    for (GVBubble* bubble : bubbleVisuals) {
        bubble->burst.Draw();
    }
    if (particleStreams.enabled) {
        for (const std::unique_ptr<GParticle>& emitter : particleStreams.emitters) {
            emitter->Draw();
        }
    }
    if (levelBanner.active != 0) {
        levelBanner.Draw();
    }
    if (bonusBar.hint.active != 0) {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        camera.GetViewport(x, y, w, h);
        const auto n = static_cast<float>(bonusBar.hint.GetLength());
        bonusBar.hint.SetPosition(OVector3((static_cast<float>(w) - n * HINT_ADVANCE) * 0.5f, HINT_Y, 0.0f));
        bonusBar.hint.Draw();
    }
    if (messageBanner.active != 0) {
        messageBanner.Draw();
    }
}

void GVisualSpace::DrawNextBubble(OModel* shell)
{
    GVBubble* next = launcher != nullptr && launcher->visible ? launcher->Next() : nullptr;
    if (next == nullptr || !next->body) {
        return;
    }
    // While recharging the hop moves it.
    if (launcher->reloadState != GIVGun::RELOAD_RECHARGING) {
        next->body->SetPosition(flowerModel.frame.TransformPoint(NEXT_ON_FLOWER));
    }
    if (next->kind == BONUS_PLAIN) {
        next->body->FaceCamera(camera, 0);
    }
    next->body->Draw();
    if (shell != nullptr && next->body->active != 0 && HasShell(next->kind, true)) {
        DrawShell(*shell, *next->body, static_cast<float>(GVGun::NEXT_SIZE));
        shell->SetScale(R);
    }
}

void GVisualSpace::DrawAimingDots()
{
    if (aimingLine == nullptr || !aimingLine->active || launcher == nullptr || !launcher->visible) {
        return;
    }
    const GVBubble* current = launcher->Current();
    if (current == nullptr || !current->body || current->body->active == 0) {
        return;
    }
    // The first dot sits inside the launcher's bubble. The dots are drawn at
    // 0.4 of their quad, lit with the unit normals that the passes keep on.
    for (size_t i = aimingLine->dots.size(); i-- > 1;) {
        aimingLine->dots[i]->FaceCamera(camera, 0);
        aimingLine->dots[i]->Draw();
    }
}

void GVisualSpace::TintGameCursor()
{
    OMaterial* material = launcher != nullptr ? gameCursor.GetMaterial(0) : nullptr;
    if (material == nullptr) {
        return;
    }
    const GColor4& c = g_ColourTable[ColourTableIndex(launcher->currentColour)];
    material->ambient = OVector4(CURSOR_GLOW * c.r, CURSOR_GLOW * c.g, CURSOR_GLOW * c.b, 1.0f);
    material->diffuse = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
    material->specular = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
}

void GVisualSpace::CaptureSnapshot()
{
    RendererPushMatrix();
    OPtr<OTexture> texture(new OTexture(SCENE_TEXTURE_LOW, SCENE_TEXTURE_HIGH));
    OScissorTest scissor(0, 0, owner != nullptr ? owner->GetClientWidth() : 0,
        owner != nullptr ? owner->GetClientHeight() : 0);
    scissor.Enable();
    g_Renderer->CopyFrameBufferToTexture(CAPTURE_COLOUR, texture.Get(), false);
    fadeCover.snapshot = texture;
    if (OMaterial* material = fadeCover.GetMaterial(0)) {
        material->ClearTextures();
        (void)material->AddTexture(texture);
    }
    RendererPopMatrix();
}
