#pragma once

#include "app/visuals/GVBubble.h"
#include "core/OArrayPtr.h"
#include "game/GVector2.h"
#include "scene/OGlyph.h"
#include "scene/OText.h"

#include <memory>
#include <string>
#include <vector>

// The icons of the running bonuses beside the launcher, and the one-line hint
// that explains a bubble. An icon's iconMark counts repeats of its bonus; -1
// marks one that is bursting away and is deleted when its burst ends.
class GVBonusBar {
public:
    static constexpr double ICON_SIZE = 0.7;
    static constexpr double ICON_SPACING = 1.47;
    static constexpr int HINT_MS = 6000;
    static constexpr float HINT_CHAR_SIZE = 20.0f;
    static constexpr float HINT_SPACING = -0.4f;
    static constexpr float HINT_X = 500.0f;
    static constexpr float HINT_Y = 10.0f;

    GVBonusBar();
    ~GVBonusBar();
    GVBonusBar(const GVBonusBar&) = delete;
    GVBonusBar& operator=(const GVBonusBar&) = delete;

    void CreateFont();
    void AddBonus(int kind, int colour);
    void RemoveBonus(int kind);
    void VanishAll();
    void Clear();
    void SetPosition(double x, double y);
    void ShowHint(int kind, int colour);
    void HideHint() { hint.active = 0; }
    static std::string HintText(int kind, int colour);
    void Update(double dt);

    std::vector<std::unique_ptr<GVBubble>> icons;
    OText hint;
    int hintTime = 0;
    GVector2 position;
    OArrayPtr<OGlyph> font;
};
