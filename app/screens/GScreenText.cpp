#include "app/screens/GScreenText.h"

#include "render/OMaterial.h"
#include "render/OTextureLoader.h"
#include "scene/OFontSheet.h"
#include "scene/OText.h"
#include "ui/O3DEdit.h"

OArrayPtr<OGlyph> GScreenText::BuildFont(bool german)
{
    OArrayPtr<OGlyph> glyphs = OGlyph::NewTable();
    const OPtr<OTexture> letters(LoadTexture(FONT_LETTERS.path, 2, true));
    OGlyph::SetupSheet(glyphs, letters, FONT_LETTERS);
    if (german) {
        const OPtr<OTexture> special(LoadTexture(FONT_GERMAN.path, 2, true));
        OGlyph::SetupSheet(glyphs, special, FONT_GERMAN);
    }
    const OPtr<OTexture> digits(LoadTexture(FONT_DIGITS.path, 2, true));
    OGlyph::SetupSheet(glyphs, digits, FONT_DIGITS);
    return glyphs;
}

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
    label->blend.enabled = 1;
    label->depthTest.enabled = 0;
    label->alignment = alignment;
}

void GScreenText::MakeDisplayOnly(O3DEdit& field)
{
    field.SetState(EDIT_EDITABLE | CTRL_HITTABLE, false);
    field.LockState(CTRL_FOCUS, true);
}
