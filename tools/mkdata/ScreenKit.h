#pragma once

#include "FontSheets.h"
#include "Manifest.h"
#include "ModelKit.h"

#include "core/OPtr.h"
#include "render/OTexture.h"
#include "scene/OModel.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class OGroupModel;

// The painting kit of the generated screens: frosted glass, the font
// sheets' letters, plates laid out for the screens' quarter turn, buttons
// and check boxes in the game's one look.

// The screens' depths toward the viewer after the quarter turn.
constexpr float PANEL_DEPTH = -20.0f;
constexpr float BUTTON_DEPTH = -10.0f;
constexpr float TITLE_DEPTH = -50.0f;
// Fields and grooves sunk into the panel.
constexpr float FIELD_DEPTH = -12.0f;

struct Rgb {
    float r, g, b;
};

inline Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline float Clamp01(float v)
{
    return std::fmin(std::fmax(v, 0.0f), 1.0f);
}

inline float SmoothStep(float e0, float e1, float x)
{
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// A picture in floats, top row first.
struct Canvas {
    int width;
    int height;
    std::vector<Rgb> texels;

    Canvas(int w, int h, const Rgb& fill) : width(w), height(h), texels(static_cast<size_t>(w) * h, fill) {}
    Rgb& At(int x, int y) { return texels[static_cast<size_t>(y) * width + x]; }
    void Blend(int x, int y, const Rgb& colour, float alpha)
    {
        if (x >= 0 && y >= 0 && x < width && y < height && alpha > 0.0f) {
            At(x, y) = Mix(At(x, y), colour, Clamp01(alpha));
        }
    }
};

// The button looks: calm, brighter with a glow, darker and sunk.
struct Look {
    Rgb top;
    Rgb bottom;
    Rgb text;
    float glow;
    float sink;
};
constexpr Look LOOKS[3] = {
    {{0.42f, 0.62f, 0.80f}, {0.16f, 0.33f, 0.55f}, {1.0f, 1.0f, 1.0f}, 0.0f, 0.0f},
    {{0.62f, 0.86f, 0.98f}, {0.28f, 0.55f, 0.78f}, {1.0f, 1.0f, 0.85f}, 1.0f, 0.0f},
    {{0.10f, 0.22f, 0.38f}, {0.20f, 0.36f, 0.52f}, {0.80f, 0.86f, 0.92f}, 0.0f, 3.0f},
};
constexpr Rgb PANEL_TOP = {0.55f, 0.72f, 0.86f};
constexpr Rgb PANEL_BOTTOM = {0.22f, 0.40f, 0.58f};

// The glass's own colour, without its grain, t from its top (0) to bottom (1).
Rgb GlassAt(const Rgb& top, const Rgb& bottom, float t);
// Frosted glass over the background colour behind(y): a gradient from top
// to bottom, a thin bright border and rounded corners; glow lights its edge.
void PaintGlass(Canvas& canvas, const std::function<Rgb(int y)>& behind, const Rgb& top, const Rgb& bottom,
    float border, float glow, float radius);

// The game's font sheets as pictures, with each cell's inked columns.
struct Font {
    const OFontSheet* sheet;
    MkImage image;
    std::vector<std::pair<int, int>> ink; // first and last inked column a cell, -1 for none
};

using Fonts = std::vector<Font>;

bool LoadFonts(Fonts& fonts);
// Writes text with the font sheets, centred on (cx, cy), cells scaled to
// height texels and widened by widen (for a texture stretched unevenly).
void DrawLabel(const Fonts& fonts, Canvas& canvas, const char* text, float cx, float cy, float height, const Rgb& tint,
    float widen = 1.0f);
// How much wider letters must be drawn on a texture of texW x texH texels
// that covers width x height pixels, to keep their shape.
float Widen(int texW, int texH, float width, float height);

OPtr<OTexture> ToTexture(const Canvas& canvas);
// The screens are lit by a white ambient term alone.
MkLook Lit(const OPtr<OTexture>& texture);
// A textured rectangle centred on the screen point (x, y) (pixels from the
// view's centre, y up), width x height pixels, at depth toward the viewer,
// laid out for the quarter turn: the x-z plane facing +y, -z up.
OPtr<OModel> ScreenPlate(const char* name, float x, float y, float width, float height, float depth,
    const OPtr<OTexture>& texture);

// A button look's texture over the panel's glass spanning tTop to tBottom of
// its height. An arrow of -1, 1, 2 or -2 draws a triangle pointing left,
// right, up or down instead of the label.
OPtr<OTexture> ButtonTexture(const Fonts& fonts, const char* label, int look, float width, float height, float tTop,
    float tBottom, int arrow);
// The screen's panel: deep water behind frosted glass, its title near the top.
OPtr<OModel> Panel(const Fonts& fonts, const char* name, float width, float height, const char* title);
// A panel with its title and further labels (text, centre x, centre y in
// panel pixels from the centre, y up, height).
struct PanelLabel {
    const char* text;
    float x;
    float y;
    float height;
};
OPtr<OModel> LabelledPanel(const Fonts& fonts, float width, float height, const char* title,
    const std::vector<PanelLabel>& labels);

// The rows of a file in the manifest; empty when it has none.
const std::vector<MkNode>& NodesOf(const char* gameName);
// A button's three looks, named by three manifest rows, centred on centre.
void AddLooks(const Fonts& fonts, OGroupModel& group, const MkNode* names, const char* label,
    const std::pair<float, float>& centre, float buttonWidth, float buttonHeight, float panelHeight, int arrow = 0);
// The same with a label, named stem_normal, stem_active and stem_pressed.
void AddLooks(const Fonts& fonts, OGroupModel& group, const std::string& stem, const char* label,
    const std::pair<float, float>& centre, float buttonWidth, float buttonHeight, float panelHeight);
// A check box look: a square (or, for a choice of one, a ring) at the left,
// ticked or empty, and its caption, on the panel's glass spanning tTop to tBottom.
OPtr<OTexture> CheckboxTexture(const Fonts& fonts, const char* caption, bool round, bool ticked, bool active,
    float width, float height, float tTop, float tBottom);
// One check box's four looks (empty normal, empty active, ticked normal,
// ticked active) from four manifest rows, centred on (x, y).
void AddCheckboxLooks(const Fonts& fonts, OGroupModel& group, const MkNode* names, const char* caption, bool round,
    float x, float y, float width, float height, float panelHeight);
// False, with a line on stderr, when the screen lacks one of its manifest nodes.
bool CheckNodes(const OPtr<OModel>& screen, const char* gameName);
