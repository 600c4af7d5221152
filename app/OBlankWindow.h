#pragma once

#include "core/OWindow.h"

// The game window until the application shell takes it over: a GL context
// cleared to deep water every frame, nothing else. It closes like the game's.
class OBlankWindow : public OWindow {
public:
    OBlankWindow();

    bool OnCreate() override;
    void OnIdle(double dt) override;
};
