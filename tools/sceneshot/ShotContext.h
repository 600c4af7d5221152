#pragma once

#include "PpmPicture.h"
#include "core/OWindow.h"

#include <string>

class OGLRenderer;
class OVideoBuffer;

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

// Enters the run folder and opens the window of width × height for a renderer
// of that frame buffer, opened later by its user; false said on stderr.
[[nodiscard]] bool OpenShotWindow(const std::string& runDir, const char* title, ShotWindow& window,
    const OVideoBuffer& request, int width, int height);

// The frame drawn so far, width × height from the bottom left, once GL has
// finished it: from the back buffer when the window has one.
PpmPicture ReadShotFrame(int width, int height);
