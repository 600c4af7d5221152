#include "game/GGun.h"

#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GBubble.h"
#include "game/GColorDestroyBonus.h"
#include "game/GExplodeBombsBonus.h"
#include "game/GFinishLevelBonus.h"
#include "game/GGame.h"
#include "game/GIShell.h"
#include "game/GIVBubble.h"
#include "game/GIVGun.h"
#include "game/GIVisualSpace.h"
#include "game/GMultiplyScoreBonus.h"
#include "game/GRemoveLineBonus.h"
#include "game/GRepaintBonus.h"
#include "game/GShowPathBonus.h"
#include "game/GSupermanBonus.h"
#include "game/GTimerBomb.h"
#include "game/GTurtleBonus.h"

#include <string>

GGun::GGun() = default;

GGun::~GGun() = default;

void GGun::Init(GGame* owner)
{
    game = owner;
    visual = g_VisualSpace->CreateGunVisual();
    visual->Init();
    nextOverridden = false;
    currentOverridden = false;
}

void GGun::SetCurrent(int colour, int kind)
{
    currentKind = kind;
    currentColour = colour;
    visual->SetCurrent(colour, kind);
    currentOverridden = false;
}

void GGun::SetNext(int colour, int kind)
{
    nextColour = colour;
    nextKind = kind;
    visual->SetNext(colour, kind);
    nextOverridden = false;
}

void GGun::OverrideNext(int colour, int kind)
{
    if (nextOverridden) {
        return;
    }
    nextOverridden = true;
    nextColour = colour;
    nextKind = kind;
    visual->ReplaceNext(colour, kind);
}

void GGun::OverrideCurrent(int colour, int kind)
{
    if (currentOverridden) {
        return;
    }
    currentOverridden = true;
    currentColour = colour;
    currentKind = kind;
    visual->ReplaceCurrent(colour, kind);
}

void GGun::Recharge(int colour, int kind)
{
    nextOverridden = false;
    currentOverridden = false;
    reloadState = 1;
    rechargeColour = colour;
    rechargeKind = kind;
    visual->Recharge(colour, kind);
}

void GGun::Update(double dt)
{
    visual->Update(dt);
    if (visual->IsReady() && reloadState != 0) {
        reloadState = 0;
        visual->ClearState();
        SetCurrent(nextColour, nextKind);
        SetNext(rechargeColour, rechargeKind);
    }
}

void GGun::Reset() { visual->Reset(); }

GBubble* GGun::CreateShotBubble()
{
    GGrid* grid = game ? game->GetGrid() : nullptr;
    GBubble* shot = nullptr;
    switch (currentKind) {
    case BONUS_PLAIN:
        shot = new GBubble();
        shot->CreateParts(currentColour);
        break;
    case BONUS_REMOVE_LINE: shot = new GRemoveLineBonus(0, grid); break;
    case BONUS_MULTIPLY_SCORE: shot = new GMultiplyScoreBonus(0, game, 2); break;
    case BONUS_FINISH_LEVEL: shot = new GFinishLevelBonus(0, game); break;
    case BONUS_SHOW_PATH: shot = new GShowPathBonus(0, game); break;
    case BONUS_TIMER_BOMB: shot = new GTimerBomb(0, grid); break;
    case BONUS_COLOR_DESTROY: shot = new GColorDestroyBonus(0, grid); break;
    case BONUS_EXPLODE_BOMBS: shot = new GExplodeBombsBonus(0, grid); break;
    case BONUS_REPAINT: shot = new GRepaintBonus(0); break;
    case BONUS_TURTLE: shot = new GTurtleBonus(0, game); break;
    case BONUS_SUPERMAN: shot = new GSupermanBonus(0); break;
    default:
        g_Log.Error("GGun::CreateShotBubble: no shot of kind %d", currentKind);
        return nullptr;
    }
    shot->AddToScene();
    shot->SetPosition(position.x, position.y);
    if (currentKind != BONUS_PLAIN) {
        shot->SetColor(currentColour, true);
    }
    return shot;
}

void GGun::OnFire()
{
    if (g_Shell) {
        g_Shell->PlaySound(14, false);
    }
    visual->Fire();
}

void GGun::StartShotAnim() { visual->StartShotAnim(); }

void GGun::SetPosition(double x, double y)
{
    position = GVector2(x, y);
    visual->SetPosition(x, y);
}

void GGun::SetVisible(bool flag) { visual->SetVisible(flag); }

void GGun::AddToScene() { visual->AddToScene(); }

void GGun::Save(OKeyValueStore& store, const char* prefix) const
{
    const std::string base = std::string(prefix) + ".Gun.";
    store.SetInt((base + "current_color").c_str(), currentColour, "");
    store.SetInt((base + "next_color").c_str(), nextColour, "");
    store.SetInt((base + "recharge_color").c_str(), rechargeColour, "");
    store.SetInt((base + "current_bonus").c_str(), currentKind, "");
    store.SetInt((base + "next_bonus").c_str(), nextKind, "");
    store.SetInt((base + "recharge_bonus").c_str(), rechargeKind, "");
}

bool GGun::Load(OKeyValueStore& store, const char* prefix)
{
    const std::string base = std::string(prefix) + ".Gun.";
    int* const fields[] = {&currentColour, &nextColour, &rechargeColour, &currentKind, &nextKind, &rechargeKind};
    const char* const names[] = {"current_color", "next_color", "recharge_color",
                                 "current_bonus", "next_bonus", "recharge_bonus"};
    for (size_t i = 0; i < 6; ++i) {
        *fields[i] = store.GetInt((base + names[i]).c_str(), 0);
        if (store.GetStatus() != 0) {
            return false;
        }
    }
    // A tampered save must not reach the visuals with a kind or colour they cannot show.
    for (int kind : {currentKind, nextKind, rechargeKind}) {
        if (kind < BONUS_PLAIN || kind > BONUS_SUPERMAN) {
            g_Log.Error("GGun::Load: kind %d out of range", kind);
            currentKind = nextKind = rechargeKind = BONUS_PLAIN;
            return false;
        }
    }
    for (int colour : {currentColour, nextColour, rechargeColour}) {
        if (!IsValidColour(colour)) {
            g_Log.Error("GGun::Load: colour %d out of range", colour);
            currentColour = nextColour = rechargeColour = 0;
            return false;
        }
    }
    SetCurrent(currentColour, currentKind);
    SetNext(nextColour, nextKind);
    visual->rechargeColour = rechargeColour;
    visual->rechargeKind = rechargeKind;
    visual->ClearState();
    reloadState = 0;
    if (visual->current) {
        visual->current->SetState(GIVBubble::STATE_APPEAR_ROW);
        visual->current->SetBodyActive(true);
    }
    if (visual->next) {
        visual->next->SetState(GIVBubble::STATE_REST);
    }
    SetPosition(position.x, position.y);
    return true;
}
