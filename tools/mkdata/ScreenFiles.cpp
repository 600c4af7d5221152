#include "ScreenFiles.h"

#include "FontSheets.h"
#include "LevelSet.h"
#include "Manifest.h"
#include "ModelKit.h"

#include "scene/OMesh.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {
// The screens' depths toward the viewer after the quarter turn.
constexpr float PANEL_DEPTH = -20.0f;
constexpr float BUTTON_DEPTH = -10.0f;
constexpr float TITLE_DEPTH = -50.0f;

struct Rgb {
    float r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float Clamp01(float v)
{
    return std::fmin(std::fmax(v, 0.0f), 1.0f);
}

float SmoothStep(float e0, float e1, float x)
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

// Distance outside a rounded rectangle centred in the canvas, negative inside.
float RoundedBoxDistance(float x, float y, float halfW, float halfH, float radius)
{
    const float qx = std::fabs(x) - (halfW - radius);
    const float qy = std::fabs(y) - (halfH - radius);
    const float ox = std::fmax(qx, 0.0f);
    const float oy = std::fmax(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
}

// Frosted glass over the background colour: a blue-white gradient, a thin
// bright border and rounded corners; brightness and glow tell the looks apart.
// The glass's own colour, without its grain, t from its top (0) to bottom (1).
Rgb GlassAt(const Rgb& top, const Rgb& bottom, float t)
{
    Rgb glass = Mix(Mix(top, bottom, t), Rgb{1.0f, 1.0f, 1.0f}, 0.03f);
    return Mix(glass, Rgb{1.0f, 1.0f, 1.0f}, 0.18f * (1.0f - SmoothStep(0.0f, 0.45f, t)));
}

void PaintGlass(Canvas& canvas, const std::function<Rgb(int y)>& behind, const Rgb& top, const Rgb& bottom,
    float border, float glow, float radius)
{
    const float halfW = canvas.width * 0.5f;
    const float halfH = canvas.height * 0.5f;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float px = x + 0.5f - halfW;
            const float py = y + 0.5f - halfH;
            const float d = RoundedBoxDistance(px, py, halfW - 3.0f, halfH - 3.0f, radius);
            Rgb c = behind(y);
            if (glow > 0.0f) {
                c = Mix(c, Rgb{0.75f, 0.95f, 1.0f}, glow * std::exp(-std::fmax(d, 0.0f) / 3.0f) * 0.8f);
            }
            const float inside = 1.0f - SmoothStep(-0.75f, 0.75f, d);
            const float t = static_cast<float>(y) / static_cast<float>(canvas.height - 1);
            // Frost: a fixed fine grain over a sheen across the upper part.
            const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            const float grain = static_cast<float>((h >> 8) % 1000u) / 1000.0f - 0.5f;
            Rgb glass = Mix(GlassAt(top, bottom, t), Rgb{1.0f, 1.0f, 1.0f}, grain * 0.04f);
            const float rim = 1.0f - SmoothStep(0.0f, 1.5f, std::fabs(d + border));
            glass = Mix(glass, Rgb{0.95f, 1.0f, 1.0f}, rim * 0.9f);
            c = Mix(c, glass, inside);
            canvas.At(x, y) = c;
        }
    }
}

// The game's font sheets as pictures, with each cell's inked columns.
struct Font {
    const OFontSheet* sheet;
    MkImage image;
    std::vector<std::pair<int, int>> ink; // first and last inked column a cell, -1 for none
};

using Fonts = std::vector<Font>;

bool LoadFonts(Fonts& fonts)
{
    for (const OFontSheet* sheet : {&FONT_LETTERS, &FONT_GERMAN, &FONT_DIGITS}) {
        std::optional<MkImage> image = DrawFontSheet(*sheet);
        if (!image) {
            return false;
        }
        Font font{sheet, std::move(*image), {}};
        for (unsigned cell = 0; cell < sheet->cols * sheet->rows; ++cell) {
            const int cx = static_cast<int>(cell % sheet->cols) * FONT_CELL_WIDTH;
            const int cy = static_cast<int>(cell / sheet->cols) * FONT_CELL_HEIGHT;
            int first = -1;
            int last = -1;
            for (int x = 0; x < FONT_CELL_WIDTH; ++x) {
                for (int y = 0; y < FONT_CELL_HEIGHT; ++y) {
                    if (font.image.Pixel(cx + x, cy + y)[3] > 40) {
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
                }
            }
            font.ink.emplace_back(first, last);
        }
        fonts.push_back(std::move(font));
    }
    return true;
}

// The sheet and cell that draw a byte; false for a byte no sheet has.
bool FindGlyph(const Fonts& fonts, unsigned char byte, const Font*& font, int& cell)
{
    for (const Font& candidate : fonts) {
        const char* at = std::strchr(candidate.sheet->alphabet, static_cast<char>(byte));
        if (byte != 0 && at != nullptr) {
            font = &candidate;
            cell = static_cast<int>(at - candidate.sheet->alphabet);
            return true;
        }
    }
    return false;
}

// Glyph advances in sheet texels: the inked width plus a small gap.
float Advance(const Fonts& fonts, unsigned char byte)
{
    const Font* font = nullptr;
    int cell = 0;
    if (byte == ' ' || !FindGlyph(fonts, byte, font, cell) || font->ink[static_cast<size_t>(cell)].first < 0) {
        return FONT_CELL_WIDTH * 0.4f;
    }
    const auto [first, last] = font->ink[static_cast<size_t>(cell)];
    return static_cast<float>(last - first + 1) + 4.0f;
}

// Writes text with the font sheets, centred on (cx, cy), cells scaled to
// height texels and widened by widen (for a texture stretched unevenly):
// each target texel averages the sheet texels it covers.
void DrawLabel(const Fonts& fonts, Canvas& canvas, const char* text, float cx, float cy, float height, const Rgb& tint,
    float widen = 1.0f)
{
    const float scaleY = height / FONT_CELL_HEIGHT;
    const float scale = scaleY * widen;
    float width = 0.0f;
    for (const char* c = text; *c != 0; ++c) {
        width += Advance(fonts, static_cast<unsigned char>(*c));
    }
    float penX = cx - width * scale * 0.5f;
    const float top = cy - height * 0.5f;
    for (const char* c = text; *c != 0; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        const Font* font = nullptr;
        int cell = 0;
        if (byte != ' ' && FindGlyph(fonts, byte, font, cell) && font->ink[static_cast<size_t>(cell)].first >= 0) {
            const int first = font->ink[static_cast<size_t>(cell)].first;
            const int inked = font->ink[static_cast<size_t>(cell)].second - first + 1;
            const int sx0 = static_cast<int>(static_cast<unsigned>(cell) % font->sheet->cols) * FONT_CELL_WIDTH + first;
            const int sy0 = static_cast<int>(static_cast<unsigned>(cell) / font->sheet->cols) * FONT_CELL_HEIGHT;
            const int tx0 = static_cast<int>(std::floor(penX));
            const int tx1 = static_cast<int>(std::ceil(penX + inked * scale));
            const int ty0 = static_cast<int>(std::floor(top));
            const int ty1 = static_cast<int>(std::ceil(top + height));
            for (int ty = ty0; ty < ty1; ++ty) {
                for (int tx = tx0; tx < tx1; ++tx) {
                    // The footprint of the texel in the cell.
                    const float u0 = (tx - penX) / scale;
                    const float u1 = (tx + 1 - penX) / scale;
                    const float v0 = (ty - top) / scaleY;
                    const float v1 = (ty + 1 - top) / scaleY;
                    float alpha = 0.0f;
                    float light = 0.0f;
                    int count = 0;
                    for (int v = static_cast<int>(std::floor(v0)); v < static_cast<int>(std::ceil(v1)); ++v) {
                        for (int u = static_cast<int>(std::floor(u0)); u < static_cast<int>(std::ceil(u1)); ++u) {
                            ++count;
                            if (u < 0 || u >= inked || v < 0 || v >= FONT_CELL_HEIGHT) {
                                continue;
                            }
                            const uint8_t* p = const_cast<MkImage&>(font->image).Pixel(sx0 + u, sy0 + v);
                            const float a = p[3] / 255.0f;
                            alpha += a;
                            light += a * p[0] / 255.0f;
                        }
                    }
                    if (count > 0 && alpha > 0.0f) {
                        const float l = light / alpha;
                        canvas.Blend(tx, ty, Rgb{tint.r * l, tint.g * l, tint.b * l}, alpha / count);
                    }
                }
            }
        }
        penX += Advance(fonts, byte) * scale;
    }
}

OPtr<OTexture> ToTexture(const Canvas& canvas)
{
    return MkTexture(canvas.width, canvas.height, [&canvas](int x, int y) {
        const Rgb& c = canvas.texels[static_cast<size_t>(canvas.height - 1 - y) * canvas.width + x];
        return OVector3(c.r, c.g, c.b);
    });
}

MkLook Lit(const OPtr<OTexture>& texture)
{
    // The screens are lit by a white ambient term alone.
    MkLook look;
    look.diffuse = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
    look.ambient = OVector4(1.0f, 1.0f, 1.0f, 1.0f);
    look.texture = texture;
    return look;
}

// A textured rectangle centred on the screen point (x, y) (pixels from the
// view's centre, y up), width x height pixels, at depth toward the viewer,
// laid out for the quarter turn: the x-z plane facing +y, -z up. The mesh
// keeps the turn; the frame only places it.
OPtr<OModel> ScreenPlate(const char* name, float x, float y, float width, float height, float depth,
    const OPtr<OTexture>& texture)
{
    OPtr<OModel> plate = MkPlane(name, width, height, Lit(texture));
    OMesh& mesh = plate->GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const OVector3 v = mesh.vertices[i];
        mesh.vertices[i] = OVector3(v.x, v.z, -v.y);
        if (mesh.normals) {
            const OVector3 n = mesh.normals[i];
            mesh.normals[i] = OVector3(n.x, n.z, -n.y);
        }
    }
    plate->SetPosition(OVector3(x, depth, -y));
    return plate;
}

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

// How much wider letters must be drawn on a texture of texW x texH texels
// that covers width x height pixels, to keep their shape.
float Widen(int texW, int texH, float width, float height)
{
    return (height / static_cast<float>(texH)) / (width / static_cast<float>(texW));
}

// The button's corners show the panel behind it, which spans tTop to
// tBottom of the panel's height. An arrow of -1, 1, 2 or -2 draws a
// triangle pointing left, right, up or down instead of the label.
OPtr<OTexture> ButtonTexture(const Fonts& fonts, const char* label, int look, float width, float height, float tTop,
    float tBottom, int arrow)
{
    const Look& l = LOOKS[look];
    Canvas canvas(256, 64, PANEL_TOP);
    const auto behind = [tTop, tBottom](int y) {
        return GlassAt(PANEL_TOP, PANEL_BOTTOM, tTop + (tBottom - tTop) * (static_cast<float>(y) + 0.5f) / 64.0f);
    };
    PaintGlass(canvas, behind, l.top, l.bottom, 1.5f, l.glow, 14.0f);
    if (arrow == 0) {
        DrawLabel(fonts, canvas, label, 128.0f + l.sink * 0.5f, 33.0f + l.sink, 40.0f, l.text, Widen(256, 64, width, height));
    } else {
        // Half a height of 16 texels, as wide on screen as it is high: in
        // texels of the height, y down.
        const float widen = Widen(256, 64, width, height);
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                const float sx = (x + 0.5f - 128.0f - l.sink * 0.5f) / widen / 16.0f;
                const float sy = (y + 0.5f - 32.0f - l.sink) / 16.0f;
                // u runs from the base (-1) to the tip (1), v across.
                const bool across = arrow == -1 || arrow == 1;
                const float u = across ? sx * static_cast<float>(arrow) : (arrow == 2 ? -sy : sy);
                const float v = std::fabs(across ? sy : sx);
                const float edge = std::fmin((1.0f - u) * 0.5f - v, u + 1.0f);
                canvas.Blend(x, y, l.text, Clamp01(edge * 8.0f));
            }
        }
    }
    return ToTexture(canvas);
}

// The screen's panel: deep water behind frosted glass, its title near the top.
OPtr<OModel> Panel(const Fonts& fonts, const char* name, float width, float height, const char* title)
{
    const Rgb water = {0.03f, 0.12f, 0.22f};
    const int texH = height / width > 0.75f ? 512 : 256;
    Canvas canvas(512, texH, water);
    PaintGlass(canvas, [water](int) { return water; }, PANEL_TOP, PANEL_BOTTOM, 3.0f, 0.0f, 40.0f * texH / 512.0f);
    DrawLabel(fonts, canvas, title, 256.0f, texH == 512 ? 52.0f : 70.0f, 48.0f, Rgb{1.0f, 1.0f, 1.0f},
        Widen(512, texH, width, height));
    return ScreenPlate(name, 0.0f, 0.0f, width, height, PANEL_DEPTH, ToTexture(canvas));
}

// The rows of a file in the manifest; empty when it has none.
const std::vector<MkNode>& NodesOf(const char* gameName)
{
    static const std::vector<MkNode> none;
    const MkFile* file = MkFindFile(gameName);
    return file != nullptr ? file->nodes : none;
}

// A button's three looks, named by three manifest rows, centred on centre.
void AddLooks(const Fonts& fonts, OGroupModel& group, const MkNode* names, const char* label,
    const std::pair<float, float>& centre, float buttonWidth, float buttonHeight, float panelHeight, int arrow = 0)
{
    for (int look = 0; look < 3; ++look) {
        // Every look covers the same place, so a press never moves the
        // hit area from under the pointer; the pressed label sinks instead.
        const float y = centre.second;
        const float tTop = (panelHeight * 0.5f - (y + buttonHeight * 0.5f)) / panelHeight;
        const float tBottom = (panelHeight * 0.5f - (y - buttonHeight * 0.5f)) / panelHeight;
        group.AddChild(ScreenPlate(names[look].name.c_str(), centre.first, y, buttonWidth, buttonHeight, BUTTON_DEPTH,
            ButtonTexture(fonts, label, look, buttonWidth, buttonHeight, tTop, tBottom, arrow)));
    }
}

// A screen's panel and buttons: the buttons' looks are the file's manifest
// rows, three a button, placed at the given centres.
bool MakeButtonScreen(const Fonts& fonts, const std::string& outDir, const char* gameName, const char* title, float panelWidth,
    float panelHeight, const std::vector<const char*>& labels, const std::vector<std::pair<float, float>>& centres,
    float buttonWidth, float buttonHeight)
{
    const std::vector<MkNode>& nodes = NodesOf(gameName);
    if (nodes.size() != labels.size() * 3 || centres.size() != labels.size()) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of %s do not match its buttons\n", gameName);
        return false;
    }
    OPtr<OModel> screen = MkGroup(gameName, {Panel(fonts, "panel", panelWidth, panelHeight, title)});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    for (size_t b = 0; b < labels.size(); ++b) {
        AddLooks(fonts, *group, &nodes[b * 3], labels[b], centres[b], buttonWidth, buttonHeight, panelHeight);
    }
    return MkSaveModels(outDir + "/" + MkWrittenName(gameName), {screen});
}

// A help page: its title and lines of text on clear glass over the panel.
OPtr<OModel> HelpPage(const Fonts& fonts, const char* name, const char* title, std::initializer_list<const char*> lines)
{
    const float width = 620.0f;
    const float height = 380.0f;
    Canvas canvas(512, 256, PANEL_TOP);
    const auto behind = [](int y) {
        // The page spans 0.22 to 0.84 of the panel's height.
        return GlassAt(PANEL_TOP, PANEL_BOTTOM, 0.22f + 0.62f * (static_cast<float>(y) + 0.5f) / 256.0f);
    };
    PaintGlass(canvas, behind, Rgb{0.30f, 0.48f, 0.66f}, Rgb{0.16f, 0.30f, 0.48f}, 2.0f, 0.0f, 20.0f);
    const float widen = Widen(512, 256, width, height);
    DrawLabel(fonts, canvas, title, 256.0f, 34.0f, 34.0f, Rgb{1.0f, 1.0f, 0.85f}, widen);
    float y = 80.0f;
    for (const char* line : lines) {
        DrawLabel(fonts, canvas, line, 256.0f, y, 20.0f, Rgb{1.0f, 1.0f, 1.0f}, widen);
        y += 34.0f;
    }
    return ScreenPlate(name, -30.0f, -16.0f, width, height, (PANEL_DEPTH + BUTTON_DEPTH) * 0.5f, ToTexture(canvas));
}

// The help: three tabs over the pages, OK below them, the page arrows to
// their right, each arrow's looks in its group "arrow_up" or "arrow_down".
bool MakeHelp(const Fonts& fonts, const std::string& outDir)
{
    const char* gameName = "DATA/help.yrn";
    const std::vector<MkNode>& nodes = NodesOf(gameName);
    if (nodes.size() != 25) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of %s do not match its buttons\n", gameName);
        return false;
    }
    const float panelHeight = 620.0f;
    OPtr<OModel> screen = MkGroup(gameName, {Panel(fonts, "panel", 820.0f, panelHeight, "Hilfe")});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    AddLooks(fonts, *group, &nodes[0], "Boni", {190.0f, 196.0f}, 180.0f, 44.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[3], "Spielarten", {0.0f, 196.0f}, 180.0f, 44.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[6], "Legende", {-190.0f, 196.0f}, 180.0f, 44.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[9], "OK", {0.0f, -250.0f}, 180.0f, 50.0f, panelHeight);
    OPtr<OModel> up = MkGroup(nodes[23].name.c_str(), {});
    OPtr<OModel> down = MkGroup(nodes[24].name.c_str(), {});
    AddLooks(fonts, *static_cast<OGroupModel*>(up.Get()), &nodes[12], "", {340.0f, 120.0f}, 56.0f, 56.0f, panelHeight, 2);
    AddLooks(fonts, *static_cast<OGroupModel*>(down.Get()), &nodes[15], "", {340.0f, -120.0f}, 56.0f, 56.0f, panelHeight,
        -2);
    group->AddChild(up);
    group->AddChild(down);
    group->AddChild(HelpPage(fonts, nodes[18].name.c_str(), "Spielregeln",
        {"Ziele mit der Maus, klicke zum Schuss.", "Drei gleiche Perlen platzen.",
            "Was ohne Halt ist, f\xE0llt mit.", "Leere das Feld, bevor es unten ankommt.",
            "Die Pfeile rechts bl\xE0ttern um."}));
    group->AddChild(HelpPage(fonts, nodes[19].name.c_str(), "Legende",
        {"Farbige Perlen: platzen in Gruppen", "Steine: platzen nie, fallen nur mit", "Die Kanone: unten in der Mitte",
            "Die n\xE0" "chste: neben der Kanone", "Punkte und Level: oben am Rand"}));
    group->AddChild(HelpPage(fonts, nodes[20].name.c_str(), "Spielarten",
        {"Strategie: ziele in Ruhe,", "die Decke sinkt nach einigen Sch\xF3ssen.", "",
            "Arcade: die Decke sinkt mit der Zeit,", "je schneller du spielst, desto mehr Punkte."}));
    group->AddChild(HelpPage(fonts, nodes[21].name.c_str(), "Boni (1)",
        {"Bombe: sprengt die Perlen ringsum", "Kreuz: l\xEEscht eine ganze Reihe", "Blitz: trifft jede Farbe",
            "Mal zwei: doppelte Punkte"}));
    group->AddChild(HelpPage(fonts, nodes[22].name.c_str(), "Boni (2)",
        {"Schildkr\xEEte: alles wird langsamer", "Punkte: zeigt die Bahn des Schusses",
            "Farbb\xE0nder: eine Farbe verschwindet", "Level: beendet das Level sofort"}));
    return MkSaveModels(outDir + "/" + MkWrittenName(gameName), {screen});
}

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float t = Clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy));
    const float ex = px - (ax + dx * t);
    const float ey = py - (ay + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

// A check box: a square (or, for a choice of one, a ring) at the left,
// ticked or empty, and its caption, on the panel's glass that spans tTop to
// tBottom.
OPtr<OTexture> CheckboxTexture(const Fonts& fonts, const char* caption, bool round, bool ticked, bool active,
    float width, float height, float tTop, float tBottom)
{
    // Wide boxes get twice the texels, so that their captions stay sharp.
    const int texW = width > 320.0f ? 512 : 256;
    Canvas canvas(texW, 64, PANEL_TOP);
    for (int y = 0; y < canvas.height; ++y) {
        const float t = tTop + (tBottom - tTop) * (static_cast<float>(y) + 0.5f) / 64.0f;
        for (int x = 0; x < canvas.width; ++x) {
            canvas.At(x, y) = GlassAt(PANEL_TOP, PANEL_BOTTOM, t);
        }
    }
    // In screen pixels: a 30 pixel box, 10 pixels in from the left.
    const float sx = width / static_cast<float>(texW);
    const float sy = height / 64.0f;
    const Rgb frame = active ? Rgb{1.0f, 1.0f, 0.8f} : Rgb{0.92f, 0.97f, 1.0f};
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float px = (x + 0.5f) * sx - 25.0f;
            const float py = (y + 0.5f) * sy - height * 0.5f;
            const float box = round ? std::sqrt(px * px + py * py) - 15.0f
                                    : std::fmax(std::fabs(px), std::fabs(py)) - 15.0f;
            canvas.Blend(x, y, Rgb{0.08f, 0.18f, 0.32f}, box < 0.0f ? 0.8f : 0.0f);
            canvas.Blend(x, y, frame, 1.0f - SmoothStep(1.0f, 2.5f, std::fabs(box)));
            if (ticked && round) {
                const float dot = std::sqrt(px * px + py * py) - 8.0f;
                canvas.Blend(x, y, Rgb{0.6f, 1.0f, 0.7f}, 1.0f - SmoothStep(-1.0f, 0.5f, dot));
            } else if (ticked) {
                const float d = std::fmin(SegmentDistance(px, py, -9.0f, 0.0f, -3.0f, 8.0f),
                    SegmentDistance(px, py, -3.0f, 8.0f, 10.0f, -10.0f));
                canvas.Blend(x, y, Rgb{0.6f, 1.0f, 0.7f}, 1.0f - SmoothStep(2.0f, 3.5f, d));
            }
        }
    }
    DrawLabel(fonts, canvas, caption, static_cast<float>(texW) * (50.0f + (width - 50.0f) * 0.5f) / width, 33.0f, 42.0f,
        frame, Widen(texW, 64, width, height));
    return ToTexture(canvas);
}

// The German title and hint of each bonus, by its information file.
struct BonusText {
    const char* file;
    const char* title;
    const char* hint;
    Rgb colour;
};
const BonusText BONUS_TEXTS[] = {
    {"info_remove_line.yrn", "Reihe weg", "L\xEEscht die ganze Reihe, die sie trifft.", {0.9f, 0.3f, 0.3f}},
    {"info_multiply_score.yrn", "Mal zwei", "Verdoppelt die Punkte der n\xE0" "chsten Treffer.", {1.0f, 0.8f, 0.2f}},
    {"info_show_path.yrn", "Zielhilfe", "Zeigt die Bahn des n\xE0" "chsten Schusses.", {0.4f, 0.9f, 0.5f}},
    {"info_repaint.yrn", "Umf\xE0rben", "F\xE0rbt die Nachbarn in ihre Farbe.", {0.8f, 0.4f, 0.9f}},
    {"info_timer_bomb.yrn", "Zeitbombe", "Platzt bald, mit allen Perlen ringsum.", {0.9f, 0.5f, 0.2f}},
    {"info_destroy_color.yrn", "Farbe weg", "Entfernt alle Perlen ihrer Farbe.", {0.3f, 0.6f, 1.0f}},
    {"info_black.yrn", "Schwarze Perle", "Passt zu keiner Farbe, f\xE0llt nur mit.", {0.15f, 0.15f, 0.2f}},
    {"info_explode_bombs.yrn", "Bomben z\xF3nden", "L\xE0sst alle Bomben im Feld platzen.", {1.0f, 0.4f, 0.1f}},
    {"info_turtle.yrn", "Schildkr\xEEte", "Das Feld sinkt eine Weile langsamer.", {0.4f, 0.8f, 0.4f}},
    {"info_superman.yrn", "Blitz", "Durchschl\xE0gt alles bis zur Decke.", {0.9f, 0.9f, 1.0f}},
    {"info_finish_level.yrn", "Level fertig", "Beendet das Level sofort.", {1.0f, 1.0f, 0.5f}},
};

// One bonus-information scene: the bonus's name, its ball turning, its
// hint, the box and OK.
bool MakeBonusInfo(const Fonts& fonts, const std::string& outDir, const std::string& file)
{
    const std::string gameName = "data/" + file;
    const std::vector<MkNode>& nodes = NodesOf(gameName.c_str());
    const BonusText* text = nullptr;
    for (const BonusText& candidate : BONUS_TEXTS) {
        text = file == candidate.file ? &candidate : text;
    }
    if (nodes.size() != 9 || text == nullptr) {
        std::fprintf(stderr, "mkdata: no nodes or text for %s\n", gameName.c_str());
        return false;
    }
    const float panelHeight = 440.0f;
    OPtr<OModel> screen = MkGroup(gameName.c_str(), {Panel(fonts, "panel", 600.0f, panelHeight, text->title)});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    MkLook ball;
    ball.diffuse = OVector4(text->colour.r, text->colour.g, text->colour.b, 1.0f);
    ball.ambient = ball.diffuse;
    ball.texture = MkTexture(32, 32, [](int x, int y) {
        const float dx = (x - 11.0f) / 7.0f;
        const float dy = (y - 22.0f) / 7.0f;
        const float spot = std::exp(-(dx * dx + dy * dy));
        return OVector3(0.6f + 0.4f * spot, 0.6f + 0.4f * spot, 0.6f + 0.4f * spot);
    });
    OPtr<OModel> bonus = MkSphere(nodes[7].name.c_str(), 28.0f, 20, 14, ball);
    // Flattened toward the viewer, so that it stays between the panel and
    // the camera's near plane.
    OMesh& mesh = bonus->GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        mesh.vertices[i].y *= 0.12f;
    }
    bonus->SetPosition(OVector3(0.0f, BUTTON_DEPTH, -28.0f));
    MkTurnTrack(*bonus, OVector3(0.0f, 0.0f, 1.0f), {0.0f, 3.1415927f, 6.2831853f}, 4000.0f);
    group->AddChild(bonus);
    {
        Canvas canvas(512, 64, PANEL_TOP);
        for (int y = 0; y < canvas.height; ++y) {
            const float t = (panelHeight * 0.5f - (-35.0f + 20.0f) + (static_cast<float>(y) + 0.5f) / 64.0f * 40.0f)
                / panelHeight;
            for (int x = 0; x < canvas.width; ++x) {
                canvas.At(x, y) = GlassAt(PANEL_TOP, PANEL_BOTTOM, t);
            }
        }
        DrawLabel(fonts, canvas, text->hint, 256.0f, 33.0f, 46.0f, Rgb{1.0f, 1.0f, 1.0f}, Widen(512, 64, 560.0f, 40.0f));
        group->AddChild(ScreenPlate(nodes[8].name.c_str(), 0.0f, -35.0f, 560.0f, 40.0f, BUTTON_DEPTH, ToTexture(canvas)));
    }
    const float boxY = -100.0f;
    const float boxW = 300.0f;
    const float boxH = 44.0f;
    const float tTop = (panelHeight * 0.5f - (boxY + boxH * 0.5f)) / panelHeight;
    const float tBottom = (panelHeight * 0.5f - (boxY - boxH * 0.5f)) / panelHeight;
    for (int i = 0; i < 4; ++i) {
        // empty normal, empty active, ticked normal, ticked active
        group->AddChild(ScreenPlate(nodes[static_cast<size_t>(i)].name.c_str(), 0.0f, boxY, boxW, boxH, BUTTON_DEPTH,
            CheckboxTexture(fonts, "nicht mehr zeigen", false, i >= 2, i % 2 == 1, boxW, boxH, tTop, tBottom)));
    }
    AddLooks(fonts, *group, &nodes[4], "OK", {0.0f, -168.0f}, 180.0f, 50.0f, panelHeight);
    return MkSaveModels(outDir + "/" + MkWrittenName(gameName), {screen});
}

bool MakeBonusInfos(const Fonts& fonts, const std::string& outDir)
{
    for (const std::string& file : LevelSetBonusInfoNames()) {
        if (!MakeBonusInfo(fonts, outDir, file)) {
            return false;
        }
    }
    return true;
}

// The game choice: two kind buttons, the level arrows either side of the
// level number the screen prints, and a back button with its caption in the
// groups "btn_cancel" and "top_label" that a first start hides.
bool MakePickGame(const Fonts& fonts, const std::string& outDir)
{
    const char* gameName = "DATA/pick_game.yrn";
    const std::vector<MkNode>& nodes = NodesOf(gameName);
    if (nodes.size() != 17) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of %s do not match its buttons\n", gameName);
        return false;
    }
    const float panelHeight = 520.0f;
    OPtr<OModel> screen = MkGroup(gameName, {Panel(fonts, "panel", 520.0f, panelHeight, "Spiel w\xE0hlen")});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    AddLooks(fonts, *group, &nodes[0], "Arcade", {-110.0f, 60.0f}, 200.0f, 60.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[3], "Strategie", {110.0f, 60.0f}, 200.0f, 60.0f, panelHeight);
    // The level number is printed at (113, -164) from the view's centre.
    AddLooks(fonts, *group, &nodes[6], "", {30.0f, -164.0f}, 60.0f, 56.0f, panelHeight, -1);
    AddLooks(fonts, *group, &nodes[9], "", {196.0f, -164.0f}, 60.0f, 56.0f, panelHeight, 1);
    OPtr<OModel> label = MkGroup(nodes[16].name.c_str(), {});
    {
        Canvas canvas(256, 64, PANEL_TOP);
        // The panel's glass behind it, so that only the word shows.
        const float top = -110.0f + 20.0f;
        for (int y = 0; y < canvas.height; ++y) {
            const float t = (panelHeight * 0.5f - top + (static_cast<float>(y) + 0.5f) / 64.0f * 40.0f) / panelHeight;
            for (int x = 0; x < canvas.width; ++x) {
                canvas.At(x, y) = GlassAt(PANEL_TOP, PANEL_BOTTOM, t);
            }
        }
        DrawLabel(fonts, canvas, "Level", 128.0f, 33.0f, 44.0f, Rgb{1.0f, 1.0f, 1.0f}, Widen(256, 64, 160.0f, 40.0f));
        static_cast<OGroupModel*>(label.Get())->AddChild(
            ScreenPlate("level_caption", 113.0f, -110.0f, 160.0f, 40.0f, BUTTON_DEPTH, ToTexture(canvas)));
    }
    OPtr<OModel> cancel = MkGroup(nodes[15].name.c_str(), {});
    AddLooks(fonts, *static_cast<OGroupModel*>(cancel.Get()), &nodes[12], "Zur\xF3" "ck", {-130.0f, -164.0f}, 180.0f,
        56.0f, panelHeight);
    group->AddChild(label);
    group->AddChild(cancel);
    return MkSaveModels(outDir + "/" + MkWrittenName(gameName), {screen});
}

// Light from above: rays fanning down through blue water.
Rgb Deep(float u, float v)
{
    Rgb c = Mix(Rgb{0.10f, 0.42f, 0.58f}, Rgb{0.01f, 0.07f, 0.16f}, v);
    const float angle = std::atan2(u - 0.5f, v + 0.3f);
    const float rays = 0.5f + 0.5f * std::sin(angle * 23.0f) * std::sin(angle * 7.0f + 1.3f);
    return Mix(c, Rgb{0.6f, 0.9f, 1.0f}, rays * 0.22f * (1.0f - v));
}

void FillDeep(Canvas& canvas)
{
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            canvas.At(x, y) = Deep(x / static_cast<float>(canvas.width - 1), y / static_cast<float>(canvas.height - 1));
        }
    }
}

bool MakeIntro(const Fonts& fonts, const std::string& outDir)
{
    const std::vector<MkNode>& nodes = NodesOf("DATA/intro.yrn");
    if (nodes.size() != 1) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of the intro do not match it\n");
        return false;
    }
    Canvas canvas(512, 512, Rgb{0, 0, 0});
    FillDeep(canvas);
    // A glow under the name, then the name itself; the picture is stretched
    // to 1024 x 768, so the letters are drawn a third narrower.
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float dx = (x - 256.0f) / 200.0f;
            const float dy = (y - 220.0f) / 60.0f;
            canvas.Blend(x, y, Rgb{0.55f, 0.95f, 1.0f}, 0.45f * std::exp(-(dx * dx + dy * dy)));
        }
    }
    const float widen = Widen(512, 512, 1024.0f, 768.0f);
    DrawLabel(fonts, canvas, "Glimmerdeep", 256.0f, 220.0f, 84.0f, Rgb{1.0f, 1.0f, 1.0f}, widen);
    DrawLabel(fonts, canvas, "Perlen der Tiefe", 256.0f, 300.0f, 36.0f, Rgb{0.8f, 0.95f, 1.0f}, widen);
    MkLook title = Lit(ToTexture(canvas));
    OPtr<OModel> picture = MkPlane(nodes[0].name.c_str(), 1024.0f, 768.0f, title);
    picture->SetPosition(OVector3(0.0f, 0.0f, TITLE_DEPTH));
    OPtr<OModel> scene = MkGroup("intro", {picture});
    auto* group = static_cast<OGroupModel*>(scene.Get());
    // Bubbles rising in front of the picture over the scene's time 0..1000.
    MkLook glass;
    glass.diffuse = OVector4(0.8f, 0.95f, 1.0f, 1.0f);
    glass.ambient = OVector4(0.55f, 0.8f, 0.95f, 1.0f);
    glass.texture = MkTexture(32, 32, [](int x, int y) {
        const float dx = (x - 11.0f) / 6.0f;
        const float dy = (y - 22.0f) / 6.0f;
        const float spot = std::exp(-(dx * dx + dy * dy));
        return OVector3(0.55f + 0.45f * spot, 0.8f + 0.2f * spot, 0.95f + 0.05f * spot);
    });
    const float xs[] = {-420.0f, -300.0f, -150.0f, 140.0f, 320.0f, 440.0f};
    for (int i = 0; i < 6; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "bubble%d", i + 1);
        const float radius = 8.0f + 4.0f * static_cast<float>(i % 3);
        OPtr<OModel> bubble = MkSphere(name, radius, 12, 8, glass);
        const float x = xs[i];
        const float start = -420.0f - 90.0f * static_cast<float>(i % 4);
        MkMoveTrack(*bubble,
            {OVector3(x, start, -20.0f), OVector3(x + 18.0f, start + 300.0f, -20.0f),
                OVector3(x - 12.0f, start + 600.0f, -20.0f), OVector3(x + 6.0f, start + 900.0f, -20.0f)},
            1000.0f);
        group->AddChild(bubble);
    }
    return MkSaveModels(outDir + "/" + MkWrittenName("DATA/intro.yrn"), {scene});
}

bool MakeClosingPicture(const Fonts& fonts, const std::string& outDir)
{
    const std::vector<MkNode>& nodes = NodesOf("DATA/more.yrn");
    if (nodes.size() != 1) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of the closing picture do not match it\n");
        return false;
    }
    Canvas canvas(512, 512, Rgb{0, 0, 0});
    FillDeep(canvas);
    const Canvas water = canvas;
    PaintGlass(canvas, [&water](int y) { return water.texels[static_cast<size_t>(y) * water.width]; },
        Rgb{0.5f, 0.7f, 0.85f}, Rgb{0.2f, 0.38f, 0.56f}, 3.0f, 0.0f, 36.0f);
    const float widen = Widen(512, 512, 640.0f, 480.0f);
    DrawLabel(fonts, canvas, "Danke!", 256.0f, 150.0f, 96.0f, Rgb{1.0f, 1.0f, 1.0f}, widen);
    DrawLabel(fonts, canvas, "Bis bald in der Tiefe", 256.0f, 270.0f, 44.0f, Rgb{0.9f, 0.97f, 1.0f}, widen);
    DrawLabel(fonts, canvas, "Glimmerdeep", 256.0f, 380.0f, 60.0f, Rgb{0.75f, 0.95f, 1.0f}, widen);
    OPtr<OModel> screen = MkGroup("more", {ScreenPlate(nodes[0].name.c_str(), 0.0f, 0.0f, 640.0f, 480.0f,
                                              PANEL_DEPTH, ToTexture(canvas))});
    return MkSaveModels(outDir + "/" + MkWrittenName("DATA/more.yrn"), {screen});
}

// The text screens: fields sunk into the panel, each with a hidden anchor box
// for its label. An anchor keeps its corners in the mesh and its frame at the
// origin, since the label takes the box's corner in the anchor's own frame.
constexpr float FIELD_DEPTH = -12.0f;
constexpr float ANCHOR_DEPTH = -9.0f;
// Label characters: 20 units wide less 35 % spacing, 25 units high.
constexpr float LABEL_ADVANCE = 13.0f;
constexpr float LABEL_HEIGHT = 25.0f;
constexpr float FIELD_MARGIN = 10.0f;

OPtr<OModel> FieldPlate(const char* name, float x, float y, float width, float height)
{
    Canvas canvas(256, 32, PANEL_BOTTOM);
    PaintGlass(canvas, [](int) { return Mix(PANEL_TOP, PANEL_BOTTOM, 0.5f); }, Rgb{0.05f, 0.13f, 0.24f},
        Rgb{0.10f, 0.22f, 0.36f}, 1.0f, 0.0f, 8.0f);
    return ScreenPlate(name, x, y, width, height, FIELD_DEPTH, ToTexture(canvas));
}

// The anchor of a label of columns characters in a field centred on (x, y),
// width wide: from the left margin (or ending at the right one), baseline
// under the field's middle.
OPtr<OModel> LabelAnchor(const char* name, float x, float y, float width, unsigned columns, bool right)
{
    MkLook look;
    const float length = LABEL_ADVANCE * static_cast<float>(columns);
    OPtr<OModel> box = MkBox(name, OVector3(length, 1.0f, LABEL_HEIGHT), look);
    const float left = right ? x + width * 0.5f - FIELD_MARGIN - length : x - width * 0.5f + FIELD_MARGIN;
    // Screen y is -z; the box's max z is the baseline.
    const OVector3 centre(left + length * 0.5f, ANCHOR_DEPTH + 0.5f, -(y - LABEL_HEIGHT * 0.5f) - LABEL_HEIGHT * 0.5f);
    OMesh& mesh = box->GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        mesh.vertices[i] = mesh.vertices[i] + centre;
    }
    box->active = 0;
    return box;
}

// A text-screen button: its three looks under the manifest's names.
void AddButtonLooks(const Fonts& fonts, OGroupModel& group, const char* stem, const char* label, float x, float y,
    float width, float height, float panelHeight)
{
    static const char* const SUFFIXES[3] = {"normal", "active", "pressed"};
    const float tTop = (panelHeight * 0.5f - (y + height * 0.5f)) / panelHeight;
    const float tBottom = (panelHeight * 0.5f - (y - height * 0.5f)) / panelHeight;
    for (int look = 0; look < 3; ++look) {
        char name[40];
        std::snprintf(name, sizeof name, "%s_%s", stem, SUFFIXES[look]);
        group.AddChild(ScreenPlate(name, x, y, width, height, BUTTON_DEPTH,
            ButtonTexture(fonts, label, look, width, height, tTop, tBottom, 0)));
    }
}

// A panel with its title and further labels (text, centre x, centre y in
// panel pixels from the centre, y up, height).
struct PanelLabel {
    const char* text;
    float x;
    float y;
    float height;
};

OPtr<OModel> LabelledPanel(const Fonts& fonts, float width, float height, const char* title,
    const std::vector<PanelLabel>& labels)
{
    const Rgb water = {0.03f, 0.12f, 0.22f};
    Canvas canvas(512, 512, water);
    PaintGlass(canvas, [water](int) { return water; }, PANEL_TOP, PANEL_BOTTOM, 3.0f, 0.0f, 40.0f);
    const float widen = Widen(512, 512, width, height);
    const float toTexY = 512.0f / height;
    const float toTexX = 512.0f / width;
    DrawLabel(fonts, canvas, title, 256.0f, 30.0f * toTexY, 40.0f * toTexY, Rgb{1.0f, 1.0f, 1.0f}, widen);
    for (const PanelLabel& l : labels) {
        DrawLabel(fonts, canvas, l.text, 256.0f + l.x * toTexX, 256.0f - l.y * toTexY, l.height * toTexY,
            Rgb{0.85f, 0.95f, 1.0f}, widen);
    }
    return ScreenPlate("panel", 0.0f, 0.0f, width, height, PANEL_DEPTH, ToTexture(canvas));
}

bool CheckNodes(const OPtr<OModel>& screen, const char* gameName)
{
    auto* group = static_cast<OGroupModel*>(screen.Get());
    for (const MkNode& node : NodesOf(gameName)) {
        if (!group->FindModel(node.name.c_str())) {
            std::fprintf(stderr, "mkdata: %s lacks the manifest's node %s\n", gameName, node.name.c_str());
            return false;
        }
    }
    return true;
}

bool MakeTopTen(const Fonts& fonts, const std::string& outDir)
{
    constexpr float width = 720.0f;
    constexpr float height = 640.0f;
    constexpr float rowHeight = 40.0f;
    constexpr float nameX = -70.0f;
    constexpr float nameWidth = 300.0f;
    constexpr float scoreX = 210.0f;
    constexpr float scoreWidth = 150.0f;
    std::vector<PanelLabel> numbers;
    std::vector<std::string> numberTexts;
    for (int row = 0; row < 10; ++row) {
        numberTexts.push_back(std::to_string(row + 1) + ".");
    }
    for (int row = 0; row < 10; ++row) {
        numbers.push_back({numberTexts[static_cast<size_t>(row)].c_str(), -275.0f, 215.0f - rowHeight * row, 26.0f});
    }
    OPtr<OModel> screen = MkGroup("top_10", {LabelledPanel(fonts, width, height, "Top 10", numbers)});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    for (int row = 0; row < 10; ++row) {
        const float y = 215.0f - rowHeight * static_cast<float>(row);
        char name[24];
        std::snprintf(name, sizeof name, "edit_name%02d", row + 1);
        group->AddChild(FieldPlate(name, nameX, y, nameWidth, 34.0f));
        std::snprintf(name, sizeof name, "name_text%02d", row + 1);
        group->AddChild(LabelAnchor(name, nameX, y, nameWidth, 21, false));
        std::snprintf(name, sizeof name, "edit_score%02d", row + 1);
        group->AddChild(FieldPlate(name, scoreX, y, scoreWidth, 34.0f));
        std::snprintf(name, sizeof name, "score_text%02d", row + 1);
        group->AddChild(LabelAnchor(name, scoreX, y, scoreWidth, 9, true));
    }
    OPtr<OModel> clear = MkGroup("btn_clear", {});
    AddButtonLooks(fonts, *static_cast<OGroupModel*>(clear.Get()), "btn_clear", "L\xEEschen", -120.0f, -260.0f,
        200.0f, 54.0f, height);
    group->AddChild(clear);
    AddButtonLooks(fonts, *group, "btn_ok", "OK", 120.0f, -260.0f, 200.0f, 54.0f, height);
    return CheckNodes(screen, "DATA/top_10.yrn")
        && MkSaveModels(outDir + "/" + MkWrittenName("DATA/top_10.yrn"), {screen});
}

bool MakeHiScore(const Fonts& fonts, const std::string& outDir)
{
    constexpr float width = 600.0f;
    constexpr float height = 400.0f;
    constexpr float scoreWidth = 160.0f;
    constexpr float nameWidth = 270.0f;
    OPtr<OModel> screen = MkGroup("hi_score",
        {LabelledPanel(fonts, width, height, "Neuer Rekord!", {{"Punkte", -160.0f, 70.0f, 30.0f}, {"Name", -160.0f, -5.0f, 30.0f}})});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    group->AddChild(FieldPlate("edit_score", 60.0f, 70.0f, scoreWidth, 38.0f));
    group->AddChild(LabelAnchor("score_text", 60.0f, 70.0f, scoreWidth, 9, false));
    group->AddChild(FieldPlate("edit_name", 60.0f, -5.0f, nameWidth, 38.0f));
    group->AddChild(LabelAnchor("name_text", 60.0f, -5.0f, nameWidth, 18, false));
    AddButtonLooks(fonts, *group, "btn_ok", "OK", -120.0f, -120.0f, 200.0f, 54.0f, height);
    AddButtonLooks(fonts, *group, "btn_cancel", "Abbrechen", 120.0f, -120.0f, 200.0f, 54.0f, height);
    return CheckNodes(screen, "DATA/hi_score.yrn")
        && MkSaveModels(outDir + "/" + MkWrittenName("DATA/hi_score.yrn"), {screen});
}

// One check box's four looks (empty normal, empty active, ticked normal,
// ticked active) from four manifest rows, centred on (x, y).
void AddCheckboxLooks(const Fonts& fonts, OGroupModel& group, const MkNode* names, const char* caption, bool round,
    float x, float y, float width, float height, float panelHeight)
{
    const float tTop = (panelHeight * 0.5f - (y + height * 0.5f)) / panelHeight;
    const float tBottom = (panelHeight * 0.5f - (y - height * 0.5f)) / panelHeight;
    for (int i = 0; i < 4; ++i) {
        group.AddChild(ScreenPlate(names[i].name.c_str(), x, y, width, height, BUTTON_DEPTH,
            CheckboxTexture(fonts, caption, round, i >= 2, i % 2 == 1, width, height, tTop, tBottom)));
    }
}

// A slider's groove, sunk into the panel, with marks at each tenth.
OPtr<OModel> SliderTrack(const char* name, float x0, float x1, float y)
{
    const float width = x1 - x0 + 40.0f;
    const float height = 24.0f;
    Canvas canvas(256, 32, PANEL_TOP);
    PaintGlass(canvas, [](int) { return Mix(PANEL_TOP, PANEL_BOTTOM, 0.3f); }, Rgb{0.04f, 0.10f, 0.20f},
        Rgb{0.12f, 0.26f, 0.42f}, 1.0f, 0.0f, 10.0f);
    for (int mark = 0; mark <= 10; ++mark) {
        // In texels: the thumb's centre runs 20 pixels in from either end.
        const float tx = (20.0f + (x1 - x0) * static_cast<float>(mark) / 10.0f) * 256.0f / width;
        for (int ty = 12; ty < 20; ++ty) {
            canvas.Blend(static_cast<int>(tx), ty, Rgb{0.55f, 0.75f, 0.9f}, mark % 5 == 0 ? 0.9f : 0.5f);
        }
    }
    return ScreenPlate(name, (x0 + x1) * 0.5f, y, width, height, FIELD_DEPTH, ToTexture(canvas));
}

// The three looks of a slider's thumb, a glass knob over the groove, in a
// group whose move track carries it from x0 (value 0) to x1 (value 1) over
// track time 0..1.
OPtr<OModel> SliderThumb(const char* groupName, const MkNode* names, float x0, float x1, float y)
{
    OPtr<OModel> group = MkGroup(groupName, {});
    for (int look = 0; look < 3; ++look) {
        const Look& l = LOOKS[look];
        Canvas canvas(32, 64, PANEL_TOP);
        const auto behind = [](int) { return Mix(PANEL_TOP, PANEL_BOTTOM, 0.3f); };
        PaintGlass(canvas, behind, l.top, l.bottom, 1.0f, l.glow, 4.0f);
        for (int ty = 20; ty < 44; ty += 8) {
            for (int tx = 11; tx < 21; ++tx) {
                canvas.Blend(tx, ty + static_cast<int>(l.sink * 0.5f), l.text, 0.6f);
            }
        }
        static_cast<OGroupModel*>(group.Get())
            ->AddChild(ScreenPlate(names[look].name.c_str(), 0.0f, y, 26.0f, 44.0f, BUTTON_DEPTH, ToTexture(canvas)));
    }
    MkMoveTrack(*group, {OVector3(x0, 0.0f, 0.0f), OVector3(x1, 0.0f, 0.0f)}, 1000.0f);
    return group;
}

// The options: music and sound boxes each with its volume slider, the two
// resolutions as a pair of rings, the bonus-information box, OK and back.
bool MakeOptions(const Fonts& fonts, const std::string& outDir)
{
    const char* gameName = "DATA/options.yrn";
    const std::vector<MkNode>& nodes = NodesOf(gameName);
    if (nodes.size() != 35) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of %s do not match its controls\n", gameName);
        return false;
    }
    const float width = 720.0f;
    const float height = 580.0f;
    const float boxLeft = -300.0f;
    const float boxH = 44.0f;
    const float slideFrom = -20.0f;
    const float slideTo = 280.0f;
    const float musicY = 150.0f;
    const float soundY = 80.0f;
    const float resolutionY = -10.0f;
    const float hintsY = -90.0f;
    OPtr<OModel> screen = MkGroup(gameName, {LabelledPanel(fonts, width, height, "Optionen",
                                                {{"Aufl\xEEsung", -225.0f, resolutionY, 30.0f}})});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    OPtr<OModel> music = MkGroup(nodes[0].name.c_str(), {});
    AddCheckboxLooks(fonts, *static_cast<OGroupModel*>(music.Get()), &nodes[1], "Musik", false, boxLeft + 100.0f,
        musicY, 200.0f, boxH, height);
    group->AddChild(music);
    group->AddChild(SliderTrack("slider_track_music", slideFrom, slideTo, musicY));
    group->AddChild(SliderThumb(nodes[5].name.c_str(), &nodes[6], slideFrom, slideTo, musicY));
    AddCheckboxLooks(fonts, *group, &nodes[9], "Kl\xE0nge", false, boxLeft + 100.0f, soundY, 200.0f, boxH, height);
    group->AddChild(SliderTrack("slider_track_sound", slideFrom, slideTo, soundY));
    group->AddChild(SliderThumb(nodes[13].name.c_str(), &nodes[14], slideFrom, slideTo, soundY));
    AddCheckboxLooks(fonts, *group, &nodes[17], "800 x 600", true, 10.0f, resolutionY, 200.0f, boxH, height);
    AddCheckboxLooks(fonts, *group, &nodes[21], "1024 x 768", true, 225.0f, resolutionY, 210.0f, boxH, height);
    AddCheckboxLooks(fonts, *group, &nodes[25], "Bonus-Infos zeigen", false, boxLeft + 190.0f, hintsY, 380.0f, boxH,
        height);
    AddLooks(fonts, *group, &nodes[29], "OK", {-120.0f, -200.0f}, 200.0f, 54.0f, height);
    AddLooks(fonts, *group, &nodes[32], "Zur\xF3" "ck", {120.0f, -200.0f}, 200.0f, 54.0f, height);
    return CheckNodes(screen, gameName) && MkSaveModels(outDir + "/" + MkWrittenName(gameName), {screen});
}
} // namespace

bool MakeScreenFiles(const std::string& outDir)
{
    Fonts fonts;
    if (!LoadFonts(fonts)) {
        return false;
    }
    std::vector<std::pair<float, float>> menu;
    for (int i = 0; i < 7; ++i) {
        menu.emplace_back(0.0f, 150.0f - 56.0f * static_cast<float>(i));
    }
    const std::vector<std::pair<float, float>> yesNo = {{-110.0f, -60.0f}, {110.0f, -60.0f}};
    return MakeIntro(fonts, outDir)
        && MakeButtonScreen(fonts, outDir, "DATA/main_menu.yrn", "Glimmerdeep", 420.0f, 580.0f,
            {"Neues Spiel", "Weiter", "Optionen", "Hilfe", "Demo", "Top 10", "Beenden"}, menu, 300.0f, 50.0f)
        && MakeButtonScreen(fonts, outDir, "DATA/are_you_sure.yrn", "Bestenliste l\xEEschen?", 560.0f, 280.0f,
            {"Ja", "Nein"}, yesNo, 180.0f, 56.0f)
        && MakeButtonScreen(fonts, outDir, "DATA/quit_the_game.yrn", "Spiel beenden?", 560.0f, 280.0f, {"Ja", "Nein"},
            yesNo, 180.0f, 56.0f)
        && MakeClosingPicture(fonts, outDir) && MakePickGame(fonts, outDir) && MakeHelp(fonts, outDir)
        && MakeBonusInfos(fonts, outDir)
        && MakeTopTen(fonts, outDir) && MakeHiScore(fonts, outDir) && MakeOptions(fonts, outDir);
}
