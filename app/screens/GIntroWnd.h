#pragma once

#include "app/screens/GInterface.h"
#include "scene/OText.h"

// The first screen of a run: the animated title scene at half speed for
// 3000 ms, then its first model fades out and the intro reports its command.
// It has no opening scale and stays in SCREEN_MADE until the fade begins.
class GIntroWnd : public GInterface {
public:
    static constexpr const char* FILE_NAME = "DATA/intro.yrn";
    static constexpr float SHOW_MS = 3000.0f;
    static constexpr float FADE_PER_MS = 0.0055f;
    static constexpr float VIEW_WIDTH = 1024.0f;
    static constexpr float VIEW_HEIGHT = 768.0f;
    static constexpr int CLEAR_FLAGS = 14;

    GIntroWnd();
    ~GIntroWnd() override;

    // The UI camera as every screen is seen: from z 10 toward the origin, a
    // centred orthographic 1024 x 768 view on the client area. Only the intro
    // sets it; the later screens keep it.
    static void SetupCamera(int width, int height);
    // False, before any of its own steps after the camera and the blend,
    // when the scene file cannot be read.
    bool Init(GIScreenOwner* newOwner, int keep, int command);
    void Update(float dt) override;
    void Draw() override;

    float GetRemaining() const { return remaining; }
    float GetAlpha() const { return alpha; }
    OText& GetText() { return text; }

private:
    void FadeFirstModel(float value);

    float remaining = SHOW_MS;
    float alpha = 1.0f;
    OText text;
};
