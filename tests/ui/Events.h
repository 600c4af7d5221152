#pragma once

#include "ui/OInterface.h"

// Window events as the window hands them to an interface: each with a fresh
// allow flag. They return what the flag says afterwards.
inline bool MoveTo(OInterface& ui, int x, int y)
{
    bool allow = true;
    ui.OnMouseMove(x, y, &allow);
    return allow;
}

inline bool KeyDown(OInterface& ui, int key)
{
    bool allow = true;
    ui.OnKeyDown(key, &allow);
    return allow;
}

inline bool KeyUp(OInterface& ui, int key)
{
    bool allow = true;
    ui.OnKeyUp(key, &allow);
    return allow;
}

inline void Press(OInterface& ui, int key)
{
    KeyDown(ui, key);
    KeyUp(ui, key);
}
