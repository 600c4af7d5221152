/*
 * Shows an integer as screen text: CreateFont loads the glyph table and the character metrics, and
 * SetValue formats the number into the base text.
 */
#include "app/visuals/GVScore.h"

#include "app/scene/GResources.h"
#include "app/scene/GVisualSpace.h"
#include "scene/OFontSheet.h"

GVScore::~GVScore()
{
    fontTable = OArrayPtr<OGlyph>();
}

void GVScore::CreateFont()
{
    // The three sheets go into one table, which is handed to the base text through glyphs once it
    // is filled.
    fontTable = OGlyph::NewTable();
    OGlyph::SetupSheet(fontTable, g_Resources.GetTexture(GResources::TEXTURE_NUMBERS), FONT_DIGITS);
    OGlyph::SetupSheet(fontTable, g_Resources.GetTexture(GResources::TEXTURE_LETTERS), FONT_LETTERS);
    OGlyph::SetupSheet(fontTable, g_Resources.GetTexture(GResources::TEXTURE_GERMAN), FONT_GERMAN);
    glyphs = fontTable;
    SetVisibleSize(0, 0);
    SetCharMetrics(CHAR_SIZE, CHAR_SIZE, SPACING, 0.0f);
}

void GVScore::AddToScene()
{
    // Without a scene the text is simply not listed.
    if (g_Scene) {
        g_Scene->AddScoreText(this);
    }
}

void GVScore::SetPosition(const GVector2& at)
{
    OText::SetPosition(OVector3(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f));
}

void GVScore::SetValue(int value)
{
    Printf("%d", value);
}
