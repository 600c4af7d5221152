/*
 * Keeps one icon per bonus kind in a row and a text hint that hides itself after a time. Icons are
 * owned here and also registered with the scene, so each is taken out of the scene before it is
 * deleted. RemoveBonus only starts the burst; Update, given the elapsed milliseconds, deletes the
 * icon once that burst has finished.
 */
#include "app/visuals/GVBonusBar.h"

#include "app/scene/GResources.h"
#include "app/visuals/GCreateBubbleVisual.h"
#include "core/OLog.h"
#include "game/GBonusID.h"
#include "scene/OFontSheet.h"
#include "scene/OGroupModel.h"

#include <cmath>

namespace {
constexpr double GLINT_RESTART = 0.1;
constexpr int SUPERMAN_KIND = 10;
constexpr int WHITE_JOKER = 13;
constexpr int BLACK = 14;

// By kind, for the game's bitmap font (0xE0 ä, 0xEE ö, 0xF3 ü; 0x96 has no glyph).
constexpr const char* KIND_TEXTS[] = {
    "",
    "Entfernt eine Blasenlinie\n",
    "Verdoppelt zeitweise die Punkte\n",
    "Aktuelles Level \xF3" "berspringen\n",
    "Zeigt zeitweise die Schusslinie an\n",
    "Dies ist eine Bombe\n",
    "Entfernt alle Blasen von einer Farbe\n",
    "Vorsicht Dynamit. Geschickt einsetzen!\n",
    "Ver\xE0" "ndert die Farbe der Blasen\n",
    "Verlangsamt das Tempo\n",
    "Superstar \x96 Zerst\xEE" "rt alle Blasen im Schussfeld\n",
    "Dies ist ein einfacher Schwimmer einer Angel\n",
};
constexpr const char* JOKER_TEXT = "Kann wie eine Blase beliebiger Farbe verwendet werden";
constexpr const char* BLACK_TEXT = "Diese Blase wird nie zerplatzen";
// This literal needs no split after the escape, since r is not a hex digit; a following b, d or e
// would be read as part of it.
constexpr const char* TRIES_TEXT = "Anzeige f\xF3r die Anzahl der Versuche";
} // namespace

GVBonusBar::GVBonusBar() = default;

GVBonusBar::~GVBonusBar()
{
    Clear();
}

void GVBonusBar::CreateFont()
{
    font = OGlyph::NewTable();
    OGlyph::SetupAlphabet(font, g_Resources.GetTexture(GResources::TEXTURE_NUMBERS), FONT_DIGITS.cols,
        FONT_DIGITS.rows, FONT_DIGITS_BONUS_BAR_ALPHABET, FONT_U_LOW, FONT_V_LOW, FONT_U_HIGH, FONT_V_HIGH);
    OGlyph::SetupSheet(font, g_Resources.GetTexture(GResources::TEXTURE_LETTERS), FONT_LETTERS);
    OGlyph::SetupSheet(font, g_Resources.GetTexture(GResources::TEXTURE_GERMAN), FONT_GERMAN);
    hint.glyphs = font;
    hint.SetVisibleSize(0, 0);
    hint.SetCharMetrics(HINT_CHAR_SIZE, HINT_CHAR_SIZE, HINT_SPACING, 0.0f);
}

void GVBonusBar::AddBonus(int kind, int colour)
{
    // Walks one pitch of 1.47 R for each icon passed: with two icons present, a new one lands 2.94
    // R right of position.
    double x = position.x;
    for (auto& icon : icons) {
        if (icon->kind == kind) {
            ++icon->iconMark;
            return;
        }
        x += ICON_SPACING * GVBubble::R;
    }
    std::unique_ptr<GVBubble> icon = GCreateBubbleVisual(colour, kind, true);
    if (!icon) {
        g_Log.Error("GVBonusBar::AddBonus: no icon for kind %d", kind);
        return;
    }
    // Create has set baseSize to R, so the smaller icon size must be set after it.
    icon->baseSize = ICON_SIZE * GVBubble::R;
    icon->SetPosition(x, position.y);
    icon->AddToScene();
    icon->kind = kind;
    icon->SetState(GVB_RISE);
    icons.push_back(std::move(icon));
}

void GVBonusBar::RemoveBonus(int kind)
{
    for (auto& icon : icons) {
        if (icon->kind == kind) {
            icon->iconMark = -1;
            icon->SetState(GVB_BURST);
        }
    }
}

void GVBonusBar::VanishAll()
{
    for (auto& icon : icons) {
        // Icons marked -1 are already bursting and are not restarted. The others keep their mark,
        // so Update does not erase them when the burst ends.
        if (icon->iconMark >= 0) {
            icon->SetState(GVB_BURST);
        }
    }
    HideHint();
}

void GVBonusBar::Clear()
{
    for (auto& icon : icons) {
        icon->RemoveFromScene();
    }
    icons.clear();
    HideHint();
}

void GVBonusBar::SetPosition(double x, double y)
{
    position = GVector2(x, y);
    // The hint has a fixed place that does not depend on x and y.
    hint.SetPosition(OVector3(HINT_X, HINT_Y, 0.0f));
}

void GVBonusBar::ShowHint(int kind, int colour)
{
    hint.SetText(HintText(kind, colour).c_str());
    hint.active = 1;
    hintTime = HINT_MS;
}

// Later tests win over earlier ones: kind 1 in colour 14 gives the black text, and a negative
// colour gives the tries text whatever the kind. Kind 10 in colour 13 keeps its own text.
std::string GVBonusBar::HintText(int kind, int colour)
{
    const int kinds = static_cast<int>(sizeof KIND_TEXTS / sizeof KIND_TEXTS[0]);
    std::string text = kind >= 0 && kind < kinds ? KIND_TEXTS[kind] : "";
    if (colour == WHITE_JOKER && kind != SUPERMAN_KIND) {
        text = JOKER_TEXT;
    }
    if (colour == BLACK) {
        text = BLACK_TEXT;
    }
    if (colour < 0) {
        text = TRIES_TEXT;
    }
    return text;
}

void GVBonusBar::Update(double dt)
{
    for (size_t i = 0; i < icons.size();) {
        GVBubble& icon = *icons[i];
        // State 1 is where a bubble waits for a random draw before it glints; moving on to 2 here
        // lets an icon skip that wait.
        if (icon.glintState == 1) {
            icon.glintState = 2;
            icon.glint = GLINT_RESTART;
            if (icon.shine) {
                icon.shine->active = 1;
            }
        }
        icon.Update(dt);
        if (icon.state == GVB_FINISHED && icon.iconMark < 0) {
            icon.RemoveFromScene();
            icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase has moved the next icon into slot i, so i must not advance.
            continue;
        }
        ++i;
    }
    if (hint.active != 0) {
        // The fraction is cut off at each step: 6000 less 16.7 becomes 5983. A result of -0.5
        // becomes 0, which keeps the hint for another step.
        hintTime = static_cast<int>(static_cast<double>(hintTime) - dt);
        if (hintTime < 0) {
            HideHint();
        }
    }
}
