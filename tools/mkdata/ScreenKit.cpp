#include "ScreenKit.h"

#include "FontSheets.h"
#include "Manifest.h"
#include "ModelKit.h"

#include "scene/OGroupModel.h"
#include "scene/OMesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace {
// Distance outside a rounded rectangle centred in the canvas, negative inside.
float RoundedBoxDistance(float x, float y, float halfW, float halfH, float radius)
{
    const float qx = std::fabs(x) - (halfW - radius);
    const float qy = std::fabs(y) - (halfH - radius);
    const float ox = std::fmax(qx, 0.0f);
    const float oy = std::fmax(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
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
} // namespace

// The glass's own colour, without its grain, t from its top (0) to bottom (1).
Rgb GlassAt(const Rgb& top, const Rgb& bottom, float t)
{
    Rgb glass = Mix(Mix(top, bottom, t), Rgb{1.0f, 1.0f, 1.0f}, 0.03f);
    return Mix(glass, Rgb{1.0f, 1.0f, 1.0f}, 0.18f * (1.0f - SmoothStep(0.0f, 0.45f, t)));
}

// Frosted glass over the background colour: a blue-white gradient, a thin
// bright border and rounded corners; brightness and glow tell the looks apart.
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

// Writes text with the font sheets, centred on (cx, cy), cells scaled to
// height texels and widened by widen (for a texture stretched unevenly):
// each target texel averages the sheet texels it covers.
void DrawLabel(const Fonts& fonts, Canvas& canvas, const char* text, float cx, float cy, float height, const Rgb& tint,
    float widen)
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

namespace {
// The part of the panel's height, 0 at its top and 1 at its bottom, that a
// control centred at y and height high covers.
std::pair<float, float> PanelSpan(float y, float height, float panelHeight)
{
    return {(panelHeight * 0.5f - (y + height * 0.5f)) / panelHeight,
        (panelHeight * 0.5f - (y - height * 0.5f)) / panelHeight};
}

// Every look covers the same place, so a press never moves the hit area
// from under the pointer; the pressed label sinks instead.
void AddLookPlates(const Fonts& fonts, OGroupModel& group, const std::string (&names)[3], const char* label,
    const std::pair<float, float>& centre, float buttonWidth, float buttonHeight, float panelHeight, int arrow)
{
    const auto [tTop, tBottom] = PanelSpan(centre.second, buttonHeight, panelHeight);
    for (int look = 0; look < 3; ++look) {
        group.AddChild(ScreenPlate(names[look].c_str(), centre.first, centre.second, buttonWidth, buttonHeight,
            BUTTON_DEPTH, ButtonTexture(fonts, label, look, buttonWidth, buttonHeight, tTop, tBottom, arrow)));
    }
}
} // namespace

// A button's three looks, named by three manifest rows, centred on centre.
void AddLooks(const Fonts& fonts, OGroupModel& group, const MkNode* names, const char* label,
    const std::pair<float, float>& centre, float buttonWidth, float buttonHeight, float panelHeight, int arrow)
{
    const std::string plates[3] = {names[0].name, names[1].name, names[2].name};
    AddLookPlates(fonts, group, plates, label, centre, buttonWidth, buttonHeight, panelHeight, arrow);
}

void AddLooks(const Fonts& fonts, OGroupModel& group, const std::string& stem, const char* label,
    const std::pair<float, float>& centre, float buttonWidth, float buttonHeight, float panelHeight)
{
    const std::string plates[3] = {stem + "_normal", stem + "_active", stem + "_pressed"};
    AddLookPlates(fonts, group, plates, label, centre, buttonWidth, buttonHeight, panelHeight, 0);
}

void AddCheckboxLooks(const Fonts& fonts, OGroupModel& group, const MkNode* names, const char* caption, bool round,
    float x, float y, float width, float height, float panelHeight)
{
    const auto [tTop, tBottom] = PanelSpan(y, height, panelHeight);
    for (int i = 0; i < 4; ++i) {
        group.AddChild(ScreenPlate(names[i].name.c_str(), x, y, width, height, BUTTON_DEPTH,
            CheckboxTexture(fonts, caption, round, i >= 2, i % 2 == 1, width, height, tTop, tBottom)));
    }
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
