/*
 * Keeps a row of owned bubbles in step with a count. SetCount only stores the number; the next
 * Update bursts or raises bubbles to match it. The scene is given raw pointers to the bubbles, so
 * they are unregistered before they are destroyed.
 */
#include "app/visuals/GVTryLeft.h"

#include "app/scene/GVisualSpace.h"
#include "core/OMath.h"
#include "game/GBonusID.h"
#include "game/GRandomInt.h"
#include "scene/OGroupModel.h"

GVTryLeft::~GVTryLeft()
{
    // The scene must not keep pointers to bubbles about to go.
    UnregisterBubbles();
}

void GVTryLeft::Init(int n)
{
    maximum = n;
    count = n;
    // Must precede clear(), which deletes the bubbles. The new ones are not registered here;
    // AddToScene or RegisterBubbles does that.
    UnregisterBubbles();
    bubbles.clear();
    for (int i = 0; i < n; ++i) {
        auto bubble = std::make_unique<GVBubble>();
        bubble->kind = BONUS_PLAIN;
        bubble->Create(GRandomInt(0, 5), nullptr);
        bubble->baseSize = BUBBLE_SIZE;
        if (bubble->shine) {
            bubble->shine->active = 0;
        }
        if (bubble->glow) {
            bubble->glow->active = 0;
        }
        bubble->SetState(shown ? GVB_IDLE : GVB_BURST);
        bubbles.push_back(std::move(bubble));
    }
    // Places the new bubbles at the position already stored.
    SetPosition(position.x, position.y);
}

void GVTryLeft::SetPosition(double x, double y)
{
    position = GVector2(x, y);
    if (bubbles.empty()) {
        return;
    }
    const double s = bubbles.front()->baseSize;
    // With a size of 0.6 the centres lie 1.2 R apart, one bubble diameter, and the height varies
    // by up to 0.09 R. Each call draws new offsets.
    const float jitter = static_cast<float>(JITTER * GVBubble::R * s);
    for (size_t i = 0; i < bubbles.size(); ++i) {
        bubbles[i]->SetPosition(x + 2.0 * static_cast<double>(i) * GVBubble::R * s, y + RandomRange(-jitter, jitter));
    }
}

void GVTryLeft::SetCount(int n)
{
    // Wraps instead of clamping: 12 becomes 2.
    count = n % COUNT_LIMIT;
}

void GVTryLeft::ShowAll()
{
    for (auto& bubble : bubbles) {
        bubble->SetState(GVB_RISE);
    }
    shown = true;
}

void GVTryLeft::HideAll()
{
    for (auto& bubble : bubbles) {
        bubble->SetState(GVB_BURST);
    }
    // With -1 every index is beyond the count, so Update treats all bubbles as surplus until
    // SetCount or Init stores a new one.
    count = -1;
    shown = false;
}

void GVTryLeft::Update(double dt)
{
    for (size_t i = 0; i < bubbles.size(); ++i) {
        GVBubble& bubble = *bubbles[i];
        bubble.Update(dt);
        if (!bubble.body) {
            continue;
        }
        if (static_cast<int>(i) >= count) {
            if (bubble.body->active != 0) {
                bubble.SetState(GVB_BURST);
            }
        } else if (bubble.body->active == 0 && bubble.state != GVB_RISE) {
            bubble.SetDepth(0.0);
            bubble.SetState(GVB_RISE);
        }
    }
}

void GVTryLeft::AddToScene()
{
    if (g_Scene) {
        g_Scene->AttachTryLeft(this);
    }
    RegisterBubbles();
}

void GVTryLeft::RemoveFromScene()
{
    if (g_Scene) {
        g_Scene->DetachTryLeft(this);
    }
    UnregisterBubbles();
}

void GVTryLeft::RegisterBubbles()
{
    if (!g_Scene) {
        return;
    }
    for (auto& bubble : bubbles) {
        g_Scene->AddBubbleVisual(bubble.get());
    }
}

void GVTryLeft::UnregisterBubbles()
{
    if (!g_Scene) {
        return;
    }
    for (auto& bubble : bubbles) {
        g_Scene->RemoveBubbleVisual(bubble.get());
    }
}
