/*
 * Gives a text field its look through its label and can take a field out of user input. The field
 * itself is left undrawn, so a field without a label shows nothing.
 */
#include "app/screens/GScreenText.h"

#include "render/OMaterial.h"
#include "scene/OText.h"
#include "ui/O3DEdit.h"

void GScreenText::SetupField(O3DEdit& field, const OArrayPtr<OGlyph>& font, unsigned columns, float verticalSpacing,
    int alignment)
{
    field.drawn = false;
    OText* label = field.GetLabel();
    if (label == nullptr) {
        return;
    }
    label->glyphs = font;
    label->SetVisibleSize(columns, 1);
    label->SetCharMetrics(CHAR_WIDTH, LINE_HEIGHT, HORIZONTAL_SPACING, verticalSpacing);
    label->SetCursorRect(0.0f, 2.0f, 2.0f, 20.0f);
    label->cursorMaterial.flags &= ~OMaterial::FLAG_LIT;
    label->cursorMaterial.ambient = OVector4(0.0f, 0.3f, 1.0f, 1.0f);
    label->cursorMaterial.SetAlpha(0.7f);
    label->active = 1;
    label->screenSpace = 0;
    // The cursor's alpha of 0.7 needs blending; with the depth test off, model geometry cannot
    // hide the text.
    label->blend.enabled = 1;
    label->depthTest.enabled = 0;
    label->alignment = alignment;
}

void GScreenText::MakeDisplayOnly(O3DEdit& field)
{
    field.SetState(EDIT_EDITABLE | CTRL_HITTABLE, false);
    field.LockState(CTRL_FOCUS, true);
}
