/*
 * Keeps a table of which keys are down and hands out the missing releases when the input must be
 * let go. The key handlers write the table that IsKeyDown reads; ReleaseAllKeys goes through the
 * virtual handlers, so an override sees these releases like real ones.
 */
#include "scene/OInterface.h"

void OInterface::Update(float)
{
}

void OInterface::OnMouseMove(int, int, bool*)
{
}

void OInterface::OnKeyDown(int key, bool*)
{
    if (IsValidKey(key)) {
        keys[static_cast<std::size_t>(key)] = true;
    }
}

void OInterface::OnKeyUp(int key, bool*)
{
    if (IsValidKey(key)) {
        keys[static_cast<std::size_t>(key)] = false;
        lastReleasedKey = key;
    }
}

void OInterface::OnChar(int, bool*)
{
}

void OInterface::SetViewportSize(int width, int height)
{
    viewportWidth = width;
    viewportHeight = height;
}

void OInterface::FlipY(float*, float* y, int convention) const
{
    constexpr int ENGINE_CONVENTION = 1;
    // With a height of 600, y = 0 becomes 599.
    if (convention != ENGINE_CONVENTION) {
        *y = static_cast<float>(viewportHeight) - *y - 1.0f;
    }
}

void OInterface::ReleaseAllKeys()
{
    bool handled = true;
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (keys[static_cast<std::size_t>(key)]) {
            OnKeyUp(key, &handled);
        }
    }
    // After the loop, since OnKeyUp stores each key there.
    lastReleasedKey = NO_KEY;
    if (HasCaptureControl()) {
        handled = true;
        OnKeyUp(1, &handled);
    }
    if (HasMouseOverControl()) {
        handled = true;
        OnMouseMove(-10000, -10000, &handled);
    }
}

bool OInterface::IsKeyDown(int key) const
{
    return IsValidKey(key) && keys[static_cast<std::size_t>(key)];
}
