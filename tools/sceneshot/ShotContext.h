#pragma once

#include "core/OWindow.h"

#include <string>

class OGLRenderer;

// The real window a picture is drawn in.
class ShotWindow : public OWindow {
public:
    ShotWindow() : OWindow(nullptr, 0, 0, -1, -1) {}
    bool OnCreate() override { return GetHandle() != nullptr; }
};

// Enters the run folder and opens the window of width × height and its
// renderer; false said on stderr.
[[nodiscard]] bool OpenShot(const std::string& runDir, const char* title, ShotWindow& window, OGLRenderer& renderer,
    int width, int height);
