#pragma once

#include "core/OArrayPtr.h"
#include "scene/OGlyph.h"

class O3DEdit;

// The look the text screens give their fields: labels in the screen font,
// drawn in the screen model's space with a translucent blue cursor.
class GScreenText {
public:
    static constexpr float CHAR_WIDTH = 20.0f;
    static constexpr float LINE_HEIGHT = 25.0f;
    static constexpr float HORIZONTAL_SPACING = -0.35f;

    // Before the screen's Setup, which places the labels by their alignment.
    static void SetupField(O3DEdit& field, const OArrayPtr<OGlyph>& font, unsigned columns, float verticalSpacing,
        int alignment);
    // Display only: no editing, no hits, never the focus.
    static void MakeDisplayOnly(O3DEdit& field);
};
