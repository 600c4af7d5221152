#include "game/GTryLeft.h"

#include "core/OKeyValueStore.h"
#include "core/OLog.h"
#include "game/GIVTryLeft.h"
#include "game/GIVisualSpace.h"

#include <string>

GTryLeft::GTryLeft() = default;

GTryLeft::~GTryLeft() = default;

bool GTryLeft::Init(int n)
{
    if (n != ClampTries(n)) {
        g_Log.Error("GTryLeft::Init: %d tries taken as %d", n, ClampTries(n));
        n = ClampTries(n);
    }
    TryLeft = MaxTryLeft = OriginalMaxTryLeft = n;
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
    TryLeft = MaxTryLeft;
    ShowCounts();
}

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
    const std::string base = std::string(prefix) + ".TryLeft.";
    store.SetInt((base + "TryLeft").c_str(), TryLeft, "");
    store.SetInt((base + "MaxTryLeft").c_str(), MaxTryLeft, "");
    store.SetInt((base + "OriginalMaxTryLeft").c_str(), OriginalMaxTryLeft, "");
}

bool GTryLeft::Load(OKeyValueStore& store, const char* prefix)
{
    const std::string base = std::string(prefix) + ".TryLeft.";
    int* const fields[] = {&TryLeft, &MaxTryLeft, &OriginalMaxTryLeft};
    const char* const names[] = {"TryLeft", "MaxTryLeft", "OriginalMaxTryLeft"};
    for (size_t i = 0; i < 3; ++i) {
        const int value = store.GetInt((base + names[i]).c_str(), 0);
        if (store.GetStatus() != 0) {
            *fields[i] = 0;
            return false;
        }
        if (value != ClampTries(value)) {
            g_Log.Error("GTryLeft::Load: %s %d taken as %d", names[i], value, ClampTries(value));
        }
        *fields[i] = ClampTries(value);
    }
    if (visual) {
        visual->maximum = MaxTryLeft;
        visual->count = TryLeft;
    }
    return true;
}
