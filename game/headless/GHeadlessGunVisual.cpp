/*
 * Plays a launcher with a loaded bubble and a next one, each an owned visual that is replaced
 * rather than recoloured. Fire hides the loaded bubble and Recharge starts a timed reload. When
 * Update has run the time out, the next bubble becomes the loaded one and the recharge bubble
 * becomes the next. ReplaceNext uses the same timer to exchange only the next bubble, while Reset
 * makes the full exchange at once.
 */
#include "game/headless/GHeadlessGunVisual.h"

#include "game/GIVBubble.h"
#include "game/GIVisualSpace.h"

GHeadlessGunVisual::~GHeadlessGunVisual()
{
    current.reset();
    next.reset();
}

void GHeadlessGunVisual::Rebuild(std::unique_ptr<GIVBubble>& slot, int colour, int kind)
{
    // The old visual is gone before the new one is made, so pointers to it must not be kept across
    // a rebuild.
    slot.reset();
    slot = g_VisualSpace->CreateBubbleVisual(kind);
    // Create sets the kind only for bonus visuals, so others need it from here.
    slot->kind = kind;
    slot->Create(colour, nullptr);
}

void GHeadlessGunVisual::Init()
{
    Rebuild(current, 0, 0);
    Rebuild(next, 0, 0);
}

void GHeadlessGunVisual::SetCurrent(int colour, int kind)
{
    // A vanishing bubble may finish its animation; the whole call is dropped, colour and kind
    // included.
    if (current && current->state == GIVBubble::STATE_VANISH) {
        return;
    }
    currentColour = colour;
    currentKind = kind;
    Rebuild(current, colour, kind);
    current->SetPosition(x, y);
}

void GHeadlessGunVisual::SetNext(int colour, int kind)
{
    nextColour = colour;
    nextKind = kind;
    Rebuild(next, colour, kind);
}

void GHeadlessGunVisual::ReplaceNext(int colour, int kind)
{
    if (next) {
        next->SetState(GIVBubble::STATE_VANISH);
    }
    // The new values are readable at once, but the visual follows only when the timer ends.
    nextColour = colour;
    nextKind = kind;
    reloadState = RELOAD_NEXT_REPLACED;
    reloadLeft = RELOAD_MS;
}

void GHeadlessGunVisual::ReplaceCurrent(int colour, int kind)
{
    if (current) {
        current->SetState(GIVBubble::STATE_VANISH);
    }
    // No timer starts here: the vanishing visual stays in its slot until a later rebuild.
    currentColour = colour;
    currentKind = kind;
}

void GHeadlessGunVisual::Recharge(int colour, int kind)
{
    reloadState = RELOAD_RECHARGING;
    // Kept aside, because the next bubble must first move into the loaded slot.
    rechargeColour = colour;
    rechargeKind = kind;
    if (current) {
        current->SetVisible(false);
    }
    reloadLeft = RELOAD_MS;
}

void GHeadlessGunVisual::Update(double dt)
{
    if (current) {
        current->Update(dt);
    }
    if (next) {
        next->Update(dt);
    }
    // The remaining states have no countdown; a fired gun waits for another call to move it on.
    if (reloadState != RELOAD_RECHARGING && reloadState != RELOAD_NEXT_REPLACED && reloadState != RELOAD_ARRIVED) {
        return;
    }
    // With a dt of 16 the 200 ms run out on the 13th update.
    reloadLeft -= dt;
    if (reloadLeft > 0) {
        return;
    }
    if (reloadState == RELOAD_NEXT_REPLACED) {
        Rebuild(next, nextColour, nextKind);
    } else {
        // The next bubble moves up before the recharge values overwrite it: next 3 and recharge 5
        // end as current 3 and next 5.
        Rebuild(current, nextColour, nextKind);
        current->SetPosition(x, y);
        currentColour = nextColour;
        currentKind = nextKind;
        Rebuild(next, rechargeColour, rechargeKind);
        nextColour = rechargeColour;
        nextKind = rechargeKind;
    }
    reloadState = RELOAD_READY;
}

void GHeadlessGunVisual::Reset()
{
    Rebuild(current, nextColour, nextKind);
    // The rebuilt visual does not know the gun's place yet.
    current->SetPosition(x, y);
    currentColour = nextColour;
    currentKind = nextKind;
    Rebuild(next, rechargeColour, rechargeKind);
    nextColour = rechargeColour;
    nextKind = rechargeKind;
    reloadState = RELOAD_READY;
}

void GHeadlessGunVisual::Fire()
{
    if (current) {
        current->SetVisible(false);
    }
    reloadState = RELOAD_FIRED;
}

// Touches only the visuals; colours, kinds and the reload state stay as they are.
void GHeadlessGunVisual::StartShotAnim()
{
    if (current) {
        current->SetState(GIVBubble::STATE_VANISH);
    }
    if (next) {
        next->SetState(GIVBubble::STATE_APPEAR_ROW);
    }
}

void GHeadlessGunVisual::SetPosition(double px, double py)
{
    // Remembered for later rebuilds of the loaded bubble; the next bubble is not moved.
    x = px;
    y = py;
    if (current) {
        current->SetPosition(px, py);
    }
}
