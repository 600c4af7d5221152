/*
 * Counts wasted shots down and reports when a round of them is used up. Each exhausted round makes
 * the next one shorter by one, down to a round of zero tries, after which the original maximum
 * returns. Counts from outside are clamped before they are stored. Init creates the visual; before
 * that the counters work alone and calls meant for the visual do nothing.
 */
#include "game/GTryLeft.h"

#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GIVTryLeft.h"
#include "game/GIVisualSpace.h"

#include <algorithm>
#include <string>

namespace {

// Logs only when the count had to change: 12 becomes 9 and -3 becomes 0, while 5 passes silently.
// The second argument names the caller in the log.
int ClampTries(int n, const char* from)
{
    const int clamped = std::clamp(n, 0, GTryLeft::MAX_TRIES);
    if (clamped != n) {
        g_Log.Error("GTryLeft::%s: try count %d kept to %d", from, n, clamped);
    }
    return clamped;
}

// Prefix "a" and field "MaxTryLeft" give "a.TryLeft.MaxTryLeft".
std::string Key(const char* prefix, const char* field) { return std::string(prefix) + ".TryLeft." + field; }

} // namespace

GTryLeft::GTryLeft() = default;

GTryLeft::~GTryLeft() = default;

bool GTryLeft::Init(int n)
{
    n = ClampTries(n, "Init");
    TryLeft = MaxTryLeft = OriginalMaxTryLeft = n;
    // A repeated Init keeps the visual and only sets it up again.
    if (!visual) {
        visual = g_VisualSpace->CreateTryLeftVisual();
    }
    visual->Init(n);
    visual->SetCount(TryLeft);
    return true;
}

void GTryLeft::ShowCounts()
{
    if (!visual) {
        return;
    }
    visual->count = TryLeft;
    visual->maximum = MaxTryLeft;
    visual->SetCount(TryLeft);
}

// After Init(2) two calls return true and the third false, leaving both counters at 1. One more
// true and a false bring them to 0. The next call fails at once, the maximum falls to -1 and both
// return to 2.
bool GTryLeft::UseTry()
{
    --TryLeft;
    const bool left = TryLeft >= 0;
    if (!left) {
        --MaxTryLeft;
        if (MaxTryLeft < 0) {
            MaxTryLeft = OriginalMaxTryLeft;
        }
        TryLeft = MaxTryLeft;
    }
    ShowCounts();
    return left;
}

void GTryLeft::ResetTries()
{
    // Refills to the current, possibly shortened maximum, not to the original one.
    TryLeft = MaxTryLeft;
    ShowCounts();
}

// The level's count comes in here too; unkept, a negative one would make every
// miss push rows and show a negative count.
void GTryLeft::SetOriginalMaxTryLeft(int n) { OriginalMaxTryLeft = ClampTries(n, "SetOriginalMaxTryLeft"); }

void GTryLeft::Update(double dt)
{
    if (visual) {
        visual->Update(dt);
    }
}

void GTryLeft::Show()
{
    if (visual) {
        visual->ShowAll();
    }
}

void GTryLeft::Hide()
{
    if (visual) {
        visual->HideAll();
    }
}

void GTryLeft::SetPosition(double x, double y)
{
    if (visual) {
        visual->SetPosition(x, y);
    }
}

void GTryLeft::AddToScene()
{
    if (visual) {
        visual->AddToScene();
    }
}

void GTryLeft::RemoveFromScene()
{
    if (visual) {
        visual->RemoveFromScene();
    }
}

void GTryLeft::Save(OKeyValueStore& store, const char* prefix) const
{
    store.SetInt(Key(prefix, "TryLeft").c_str(), TryLeft, "");
    store.SetInt(Key(prefix, "MaxTryLeft").c_str(), MaxTryLeft, "");
    store.SetInt(Key(prefix, "OriginalMaxTryLeft").c_str(), OriginalMaxTryLeft, "");
}

// A failed read zeroes its own field and ends the load; the fields after it keep their old values
// and the visual is not touched.
bool GTryLeft::Load(OKeyValueStore& store, const char* prefix)
{
    int* fields[] = {&TryLeft, &MaxTryLeft, &OriginalMaxTryLeft};
    const char* names[] = {"TryLeft", "MaxTryLeft", "OriginalMaxTryLeft"};
    for (int i = 0; i < 3; ++i) {
        const int value = store.GetInt(Key(prefix, names[i]).c_str(), 0);
        if (store.GetStatus() != 0) {
            *fields[i] = 0;
            return false;
        }
        *fields[i] = ClampTries(value, "Load");
    }
    if (visual) {
        visual->maximum = MaxTryLeft;
        visual->count = TryLeft;
    }
    return true;
}
