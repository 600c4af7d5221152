/*
 * Holds the launcher's three places as colour and kind pairs and passes changes on to the visual,
 * which decides when a reload has ended. Recharge fills the last place and marks the gun as
 * reloading; Update then polls the visual and, once that is ready, shifts next into current and
 * recharge into next. CreateShotBubble builds a real bubble from the current pair without altering
 * the queue. Init has to come first for anything to be shown, since the methods skip a missing
 * visual.
 */
#include "game/GGun.h"

#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GBonusID.h"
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
#include "game/GSoundId.h"
#include "game/GSupermanBonus.h"
#include "game/GTimerBomb.h"
#include "game/GTurtleBonus.h"

#include <string>

namespace {

// Save and Load both build their keys here so that the names match: prefix "a" with field
// "next_color" gives "a.Gun.next_color".
std::string Key(const char* prefix, const char* field) { return std::string(prefix) + ".Gun." + field; }

} // namespace

GGun::GGun() = default;

// Defined here because the header just forward declares GIVGun, and the unique_ptr member needs
// the complete type to delete it.
GGun::~GGun() = default;

// Relies on the bonus ids running without a gap from plain to superman, 0 to 10, so -1 and 11 are
// refused.
bool GGun::IsShotKind(int kind) { return kind >= BONUS_PLAIN && kind <= BONUS_SUPERMAN; }

void GGun::Init(GGame* owner)
{
    game = owner;
    // g_VisualSpace has to be set by now. Pairs set before this call are not handed to the new
    // visual, so SetCurrent and SetNext belong after it.
    visual = g_VisualSpace->CreateGunVisual();
    visual->Init();
    nextOverridden = false;
    currentOverridden = false;
}

void GGun::SetCurrent(int colour, int kind)
{
    currentColour = colour;
    currentKind = kind;
    if (visual) {
        visual->SetCurrent(colour, kind);
    }
    currentOverridden = false;
}

void GGun::SetNext(int colour, int kind)
{
    nextColour = colour;
    nextKind = kind;
    if (visual) {
        visual->SetNext(colour, kind);
    }
    nextOverridden = false;
}

void GGun::OverrideNext(int colour, int kind)
{
    // The first override wins: until Recharge or SetNext clears the flag, a further call changes
    // neither the fields nor the visual.
    if (nextOverridden) {
        return;
    }
    nextOverridden = true;
    nextColour = colour;
    nextKind = kind;
    if (visual) {
        visual->ReplaceNext(colour, kind);
    }
}

void GGun::OverrideCurrent(int colour, int kind)
{
    if (currentOverridden) {
        return;
    }
    currentOverridden = true;
    currentColour = colour;
    currentKind = kind;
    if (visual) {
        visual->ReplaceCurrent(colour, kind);
    }
}

void GGun::Recharge(int colour, int kind)
{
    // Both flags drop when the reload starts, so a next bubble overridden during the reload is the
    // one Update later moves into current.
    nextOverridden = false;
    currentOverridden = false;
    reloadState = RELOADING;
    rechargeColour = colour;
    rechargeKind = kind;
    if (visual) {
        visual->Recharge(colour, kind);
    }
}

void GGun::Update(double dt)
{
    if (!visual) {
        return;
    }
    visual->Update(dt);
    // The test of reloadState ties the shift to a pending Recharge, so one reload moves the queue
    // once.
    if (visual->IsReady() && reloadState != READY) {
        reloadState = READY;
        visual->ClearState();
        // Current has to take the next pair before SetNext overwrites it. With next 3 and recharge
        // 5, current becomes 3 and next 5; the recharge fields keep 5.
        SetCurrent(nextColour, nextKind);
        SetNext(rechargeColour, rechargeKind);
    }
}

void GGun::Reset()
{
    // Resets the visual alone; the queue, the override flags and reloadState stay as they are.
    if (visual) {
        visual->Reset();
    }
}

std::unique_ptr<GBubble> GGun::CreateShotBubble() const
{
    GGrid* grid = game ? game->GetGrid() : nullptr;
    std::unique_ptr<GBubble> shot;
    switch (currentKind) {
    case BONUS_PLAIN:
        shot = std::make_unique<GBubble>();
        shot->CreateParts(currentColour);
        break;
    case BONUS_REMOVE_LINE: shot = std::make_unique<GRemoveLineBonus>(0, grid); break;
    case BONUS_MULTIPLY_SCORE: shot = std::make_unique<GMultiplyScoreBonus>(0, game, 2); break;
    case BONUS_FINISH_LEVEL: shot = std::make_unique<GFinishLevelBonus>(0, game); break;
    case BONUS_SHOW_PATH: shot = std::make_unique<GShowPathBonus>(0, game); break;
    case BONUS_TIMER_BOMB: shot = std::make_unique<GTimerBomb>(0, grid); break;
    case BONUS_COLOR_DESTROY: shot = std::make_unique<GColorDestroyBonus>(0, grid); break;
    case BONUS_EXPLODE_BOMBS: shot = std::make_unique<GExplodeBombsBonus>(0, grid); break;
    case BONUS_REPAINT: shot = std::make_unique<GRepaintBonus>(0); break;
    case BONUS_TURTLE: shot = std::make_unique<GTurtleBonus>(0, game); break;
    case BONUS_SUPERMAN: shot = std::make_unique<GSupermanBonus>(0); break;
    // Leaves before the scene is touched, so the caller has to handle null.
    default: return nullptr;
    }
    shot->AddToScene();
    shot->SetPosition(position.x, position.y);
    // A plain bubble got its colour from CreateParts above; the bonus kinds are given theirs here,
    // once they are in the scene and placed.
    if (currentKind != BONUS_PLAIN) {
        shot->SetColor(currentColour, true);
    }
    return shot;
}

void GGun::OnFire()
{
    // Firing does not advance the queue or set RELOADING; that takes a separate call to Recharge.
    if (g_Shell) {
        g_Shell->PlaySound(SOUND_FIRE, false);
    }
    if (visual) {
        visual->Fire();
    }
}

void GGun::StartShotAnim()
{
    if (visual) {
        visual->StartShotAnim();
    }
}

void GGun::SetPosition(double x, double y)
{
    // Kept even without a visual, because CreateShotBubble places the shot from this field.
    position = GVector2(x, y);
    if (visual) {
        visual->SetPosition(x, y);
    }
}

void GGun::SetVisible(bool flag)
{
    if (visual) {
        visual->SetVisible(flag);
    }
}

void GGun::AddToScene()
{
    if (visual) {
        visual->AddToScene();
    }
}

void GGun::Save(OKeyValueStore& store, const char* prefix) const
{
    store.SetInt(Key(prefix, "current_color").c_str(), currentColour, "");
    store.SetInt(Key(prefix, "next_color").c_str(), nextColour, "");
    store.SetInt(Key(prefix, "recharge_color").c_str(), rechargeColour, "");
    store.SetInt(Key(prefix, "current_bonus").c_str(), currentKind, "");
    store.SetInt(Key(prefix, "next_bonus").c_str(), nextKind, "");
    store.SetInt(Key(prefix, "recharge_bonus").c_str(), rechargeKind, "");
}

bool GGun::Load(OKeyValueStore& store, const char* prefix)
{
    struct Field {
        const char* name;
        int* value;
        bool isKind;
    };
    const Field fields[] = {
        {"current_color", &currentColour, false}, {"next_color", &nextColour, false},
        {"recharge_color", &rechargeColour, false}, {"current_bonus", &currentKind, true},
        {"next_bonus", &nextKind, true},           {"recharge_bonus", &rechargeKind, true},
    };
    for (const Field& f : fields) {
        const std::string key = Key(prefix, f.name);
        const int value = store.GetInt(key.c_str(), 0);
        // The status has to be checked because the default 0 is itself a valid kind, so the value
        // alone would not reveal a missing key.
        if (store.GetStatus() != 0) {
            *f.value = 0;
            return false;
        }
        if (f.isKind && !IsShotKind(value)) {
            g_Log.Error("GGun::Load: bad bubble kind %d in %s", value, key.c_str());
            *f.value = 0;
            return false;
        }
        if (!f.isKind && !IsValidColour(value)) {
            g_Log.Error("GGun::Load: bad colour %d in %s", value, key.c_str());
            *f.value = 0;
            return false;
        }
        *f.value = value;
    }
    // Reached once all six values have passed their checks; these two calls also clear the
    // override flags.
    SetCurrent(currentColour, currentKind);
    SetNext(nextColour, nextKind);
    if (visual) {
        // Copied straight into the visual's fields, since GGun::Recharge would put the gun into
        // RELOADING.
        visual->rechargeColour = rechargeColour;
        visual->rechargeKind = rechargeKind;
        visual->ClearState();
    }
    reloadState = READY;
    if (visual && visual->current) {
        visual->current->SetState(GIVBubble::STATE_APPEAR_ROW);
        visual->current->SetBodyActive(true);
    }
    if (visual && visual->next) {
        visual->next->SetState(GIVBubble::STATE_REST);
    }
    SetPosition(position.x, position.y);
    return true;
}
