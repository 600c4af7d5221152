/*
 * Ties a bubble's state, colour and position to its two owned companions: the model supplies the
 * position and the visual shows it. Each Update copies the model's position, advances the visual
 * and, once the visual reports its end, lets OnAnimationEnd pick the next state. SetState is what
 * starts the matching visual animation. Apart from Save and the plain getters, the methods
 * dereference the companions, so CreateParts or BuildBonusParts has to run before them.
 */
#include "game/GBubble.h"

#include "core/OKeyValueStore.h"
#include "game/GIShell.h"
#include "game/GIVBubble.h"
#include "game/GIVisualSpace.h"
#include "game/GPBubble.h"
#include "game/GSoundId.h"

// Leaves both companions null, so that a bonus constructor can build its own parts afterwards
// without first making a plain bubble's.
GBubble::GBubble() = default;

GBubble::GBubble(int c) { CreateParts(c); }

GBubble::~GBubble()
{
    // The visual reads the model's scale until it is gone.
    visual.reset();
    model.reset();
}

// For example, prefix "Grid", index 3 and field "x" give "Grid.Bubble3.x". Save and Load must
// build the same key for a value to be found again.
std::string GBubble::Key(const char* prefix, int index, const char* field)
{
    return std::string(prefix) + ".Bubble" + std::to_string(index) + "." + field;
}

void GBubble::CreateParts(int c)
{
    colour = c;
    x = y = z = 0;
    model.reset();
    visual.reset();
    CreateCompanions(c, true);
}

// GetBonusID is virtual, so the caller's constructor decides the visual: from the body of a
// derived constructor it yields that class's kind, from GBubble's own constructor BONUS_PLAIN.
void GBubble::CreateCompanions(int visualColour, bool setVisualKind)
{
    x = y = z = 0;
    model = std::make_unique<GPBubble>();
    model->SetPosition(0, 0);
    visual = g_VisualSpace->CreateBubbleVisual(GetBonusID());
    if (setVisualKind) {
        visual->kind = GetBonusID();
    }
    // The visual receives a pointer into the model, which is why the model is made first and must
    // outlive it.
    visual->Create(visualColour, model->ScalePointer());
    visual->SetPosition(0, 0);
}

void GBubble::BuildBonusParts(int c)
{
    CreateCompanions(c, false);
    visual->SetModelRadius(1.0f);
}

void GBubble::FinishBonus(int c)
{
    // The base setter: a timer bomb keeps the colour it is made with.
    GBubble::SetColor(c, true);
    visual->SetColor(c);
}

void GBubble::ShowIcon() const { g_VisualSpace->AddBonusIcon(GetBonusID(), GetColor()); }

void GBubble::Update(double dt)
{
    double px = 0, py = 0, pz = 0;
    model->GetPosition(px, py, pz);
    // The visual gets the step since the last frame, so this must come before x and y are
    // overwritten: from x = 10 to px = 13 it receives 3.
    visual->SetXY(px - x, py - y);
    if (state == BUBBLE_FALL || state == BUBBLE_BURST || state == BUBBLE_APPEAR_NEW_ROW ||
        state == BUBBLE_APPEAR_LEVEL) {
        // In these four states z and the visual's depth stay as they were; in the others they
        // follow the model.
        SetPosition(px, py);
    } else {
        SetPosition3(px, py, pz);
    }
    visual->Update(dt);
    if (visual->state == GIVBubble::STATE_ENDED) {
        OnAnimationEnd();
    }
}

// A dead bubble falls into the default case, so further calls change nothing while it waits for
// its owner.
void GBubble::OnAnimationEnd()
{
    switch (state) {
    case BUBBLE_APPEAR_NEW_ROW:
    case BUBBLE_APPEAR_LEVEL:
        SetState(BUBBLE_NORMAL);
        break;
    case BUBBLE_BURST:
    case BUBBLE_FALL:
        SetState(BUBBLE_DEAD);
        break;
    case BUBBLE_RECOLOUR:
    case BUBBLE_REPAINT:
        // RepaintTo changes only the colour field, so the visual takes the new colour here, when
        // the animation is over.
        SetColor(colour, true);
        SetState(BUBBLE_NORMAL);
        break;
    default:
        break;
    }
}

void GBubble::AddToScene() { visual->AddToScene(); }

void GBubble::RemoveFromScene() { visual->RemoveFromScene(); }

void GBubble::SetState(int s)
{
    state = s;
    switch (s) {
    case BUBBLE_APPEAR_NEW_ROW:
        visual->SetState(GIVBubble::STATE_APPEAR_ROW);
        break;
    case BUBBLE_APPEAR_LEVEL:
        visual->SetState(GIVBubble::STATE_APPEAR_LEVEL);
        break;
    case BUBBLE_BURST:
        if (active && g_Shell) {
            g_Shell->PlaySound(SOUND_BURST, false);
        }
        visual->SetState(GIVBubble::STATE_VANISH);
        break;
    case BUBBLE_RECOLOUR:
        visual->SetState(GIVBubble::STATE_RECOLOUR);
        break;
    case BUBBLE_NORMAL:
        visual->SetState(GIVBubble::STATE_REST);
        break;
    case BUBBLE_FALL:
        if (active && g_Shell) {
            g_Shell->PlaySound(SOUND_FALL, false);
        }
        visual->SetState(GIVBubble::STATE_FALL);
        break;
    case BUBBLE_REPAINT:
        // Reads repaintColour, so that has to be set before this state is entered, as RepaintTo
        // does.
        visual->SetMode(repaintColour);
        break;
    default:
        break;
    }
}

void GBubble::SetColor(int c, bool updateVisual)
{
    if (updateVisual) {
        visual->SetColor(c);
    }
    colour = c;
}

void GBubble::RepaintTo(int c)
{
    repaintColour = c;
    SetColor(c, false);
    SetState(BUBBLE_REPAINT);
}

void GBubble::SetPosition(double px, double py)
{
    visual->SetPosition(px, py);
    model->SetPosition(px, py);
    x = px;
    y = py;
}

void GBubble::SetPosition3(double px, double py, double pz)
{
    SetPosition(px, py);
    z = pz;
    visual->SetDepth(pz);
    model->SetZ(pz);
}

void GBubble::SetVisible(bool visible) { visual->SetVisible(visible); }

void GBubble::SetActive(bool flag)
{
    active = flag;
    visual->SetFlag(flag);
}

void GBubble::Save(OKeyValueStore& store, const char* prefix, int index) const
{
    store.SetInt(Key(prefix, index, "state").c_str(), state, "");
    store.SetInt(Key(prefix, index, "BonusID").c_str(), GetBonusID(), "");
    store.SetInt(Key(prefix, index, "Color").c_str(), colour, "");
    store.SetFloat(Key(prefix, index, "x").c_str(), float(x), "");
    store.SetFloat(Key(prefix, index, "y").c_str(), float(y), "");
}

// Stops at the first value with a nonzero status and keeps what was already applied: if "y" fails,
// the new colour stays but the position is unchanged. "BonusID" is not read here, so the caller
// must already have made the right class.
bool GBubble::Load(OKeyValueStore& store, const char* prefix, int index)
{
    const int c = store.GetInt(Key(prefix, index, "Color").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    SetColor(c, true);
    const float px = store.GetFloat(Key(prefix, index, "x").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    const float py = store.GetFloat(Key(prefix, index, "y").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    SetPosition(px, py);
    const int s = store.GetInt(Key(prefix, index, "state").c_str(), 0);
    if (store.GetStatus() != 0) {
        return false;
    }
    // Comes last because it starts an animation, which should find the loaded colour and position
    // in place.
    SetState(s);
    return true;
}
