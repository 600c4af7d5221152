#pragma once

#include "core/OArrayPtr.h"
#include "game/GIVScore.h"
#include "scene/OGlyph.h"
#include "scene/OText.h"

// The score during play: a screen-space text in large characters with a
// glyph table of its own. The scene lists it with its score texts.
class GVScore : public OText, public GIVScore {
public:
    static constexpr float CHAR_SIZE = 40.0f;
    static constexpr float SPACING = -0.2f;

    ~GVScore() override;

    void CreateFont() override;
    void AddToScene() override;
    // In the 1024 × 768 space of the screen camera.
    void SetPosition(const GVector2& at) override;
    using OText::SetPosition;
    void SetValue(int value) override;

    OArrayPtr<OGlyph> fontTable;
};
