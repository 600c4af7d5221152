/*
 * Builds the model files of the intro, the menus and questions, the help, the bonus notices, the
 * score screens and the closing picture. Except in the score screens, a builder looks up the
 * manifest's node names, refuses a wrong count, assembles its models in a group and saves it; the
 * position of a name in the row decides which control gets it. The two score screens spell out
 * their names instead and save only if CheckNodes accepts the result. MakeScreenFiles loads the
 * fonts once and runs the builders, ending with the options screen, until one fails.
 */
#include "ScreenFiles.h"

#include "FontSheets.h"
#include "LevelSet.h"
#include "Manifest.h"
#include "ModelKit.h"
#include "OptionsScreen.h"
#include "ScreenKit.h"

#include "scene/OGroupModel.h"
#include "scene/OMesh.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// A screen's panel and buttons: the buttons' looks are the file's manifest
// rows, three a button, placed at the given centres.
bool MakeButtonScreen(const Fonts& fonts, const std::string& outDir, const char* gameName, const char* title, float panelWidth,
    float panelHeight, const std::vector<const char*>& labels, const std::vector<std::pair<float, float>>& centres,
    float buttonWidth, float buttonHeight)
{
    const std::vector<MkNode>& nodes = NodesOf(gameName);
    // Keeps the reads of nodes[b * 3] and the two after it, and of centres[b], within their lists.
    // The seven menu buttons need 21 names: the third takes 6 to 8.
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
    // Holds only for a page 380 high centred at -16 on the help's 620-high panel: its top edge is
    // 310 - 174 = 136 below the panel's top, and 136 / 620 is about 0.22. A change to either
    // height or to the position needs new factors here.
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
        // An empty line still moves y on and so leaves a gap. Five lines end at row 216 of 256; a
        // sixth would stand at 250, almost on the lower edge.
        y += 34.0f;
    }
    // Halfway between the panel and the buttons in depth. The shift to x = -30 puts the right edge
    // at 280, clear of the arrows, which begin at 312.
    return ScreenPlate(name, -30.0f, -16.0f, width, height, (PANEL_DEPTH + BUTTON_DEPTH) * 0.5f, ToTexture(canvas));
}

// The help: three tabs over the pages, OK below them, the page arrows to
// their right, each arrow's looks in its group "arrow_up" or "arrow_down".
bool MakeHelp(const Fonts& fonts, const std::string& outDir)
{
    const char* gameName = "DATA/help.yrn";
    const std::vector<MkNode>& nodes = NodesOf(gameName);
    // Names 0 to 17 are three looks for each of six buttons, 18 to 22 the five pages, and 23 and
    // 24 the arrow groups, so a group's name comes after those of its contents.
    if (nodes.size() != 25) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of %s do not match its buttons\n", gameName);
        return false;
    }
    const float panelHeight = 620.0f;
    OPtr<OModel> screen = MkGroup(gameName, {Panel(fonts, "panel", 820.0f, panelHeight, "Hilfe")});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    // The tabs come from right to left in the row: names 0 to 2 belong to the one at x = 190.
    AddLooks(fonts, *group, &nodes[0], "Boni", {190.0f, 196.0f}, 180.0f, 44.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[3], "Spielarten", {0.0f, 196.0f}, 180.0f, 44.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[6], "Legende", {-190.0f, 196.0f}, 180.0f, 44.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[9], "OK", {0.0f, -250.0f}, 180.0f, 50.0f, panelHeight);
    OPtr<OModel> up = MkGroup(nodes[23].name.c_str(), {});
    OPtr<OModel> down = MkGroup(nodes[24].name.c_str(), {});
    // An empty label goes with a last argument that picks the arrow: 2 and -2 for up and down
    // here, -1 and 1 for the left and right ones in MakePickGame.
    AddLooks(fonts, *static_cast<OGroupModel*>(up.Get()), &nodes[12], "", {340.0f, 120.0f}, 56.0f, 56.0f, panelHeight, 2);
    AddLooks(fonts, *static_cast<OGroupModel*>(down.Get()), &nodes[15], "", {340.0f, -120.0f}, 56.0f, 56.0f, panelHeight,
        -2);
    group->AddChild(up);
    group->AddChild(down);
    // The five pages share one place, size and depth, so they are alternatives to be shown one at
    // a time.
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

// White text on a plate of the panel's own glass, width x height centred on
// (x, y), so that only the words show; texW x 64 texels.
OPtr<OModel> CaptionPlate(const Fonts& fonts, const char* name, const char* text, float x, float y, float width,
    float height, int texW, float textHeight, float panelHeight)
{
    Canvas canvas(texW, 64, PANEL_TOP);
    const float top = y + height * 0.5f;
    for (int row = 0; row < canvas.height; ++row) {
        // How far down the panel this row lies, 0 at the top and 1 at the bottom, taken at the
        // row's middle and assuming a panel centred on y = 0. The caption of MakePickGame, 40 high
        // at y = -110 on a panel of 520, runs from about 0.67 to 0.75.
        const float t = (panelHeight * 0.5f - top + (static_cast<float>(row) + 0.5f) / 64.0f * height) / panelHeight;
        for (int column = 0; column < canvas.width; ++column) {
            canvas.At(column, row) = GlassAt(PANEL_TOP, PANEL_BOTTOM, t);
        }
    }
    DrawLabel(fonts, canvas, text, static_cast<float>(texW) * 0.5f, 33.0f, textHeight, Rgb{1.0f, 1.0f, 1.0f},
        Widen(texW, 64, width, height));
    return ScreenPlate(name, x, y, width, height, BUTTON_DEPTH, ToTexture(canvas));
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
    // Lower-case "data" here, unlike the "DATA" of the other screens; NodesOf is asked with
    // exactly this spelling.
    const std::string gameName = "data/" + file;
    const std::vector<MkNode>& nodes = NodesOf(gameName.c_str());
    const BonusText* text = nullptr;
    for (const BonusText& candidate : BONUS_TEXTS) {
        // No early exit, so the last matching row would win; the file names in the table all
        // differ. No match leaves null, which the check below refuses.
        text = file == candidate.file ? &candidate : text;
    }
    // Nine names: 0 to 3 for the check box, 4 to 6 for OK, 7 for the ball and 8 for the hint.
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
    // The texture is grey, so the bonus's hue comes from the material alone. Brightness is 1 at
    // texel (11, 22), in the texture's upper left since rows start at the bottom, and falls
    // towards 0.6: seven texels to the side it is about 0.75.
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
    group->AddChild(CaptionPlate(fonts, nodes[8].name.c_str(), text->hint, 0.0f, -35.0f, 560.0f, 40.0f, 512, 46.0f,
        panelHeight));
    AddCheckboxLooks(fonts, *group, &nodes[0], "nicht mehr zeigen", false, 0.0f, -100.0f, 300.0f, 44.0f, panelHeight);
    AddLooks(fonts, *group, &nodes[4], "OK", {0.0f, -168.0f}, 180.0f, 50.0f, panelHeight);
    return MkSaveModels(outDir + "/" + MkWrittenName(gameName), {screen});
}

// The list of files comes from the level set, so a new bonus there needs a row in BONUS_TEXTS and
// nine names in the manifest before this succeeds. Files written before a failure stay.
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
    // Names 0 to 14 are the looks of five buttons, 15 is the group of the back button and 16 that
    // of the level caption.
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
    // The arrows at 30 and 196 are equally far from the number's x of 113 and, at 60 wide, leave
    // 60 to 166 free for its digits.
    AddLooks(fonts, *group, &nodes[9], "", {196.0f, -164.0f}, 60.0f, 56.0f, panelHeight, 1);
    OPtr<OModel> label = MkGroup(nodes[16].name.c_str(), {});
    static_cast<OGroupModel*>(label.Get())
        ->AddChild(CaptionPlate(fonts, "level_caption", "Level", 113.0f, -110.0f, 160.0f, 40.0f, 256, 44.0f, panelHeight));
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
    // The rays meet at a point 0.3 above the middle of the top edge. With v from 0 to 1, the 0.3
    // also keeps the second argument above 0, so the angle changes without a jump.
    const float angle = std::atan2(u - 0.5f, v + 0.3f);
    // The product of the sines lies within -1 and 1, so rays stays within 0 and 1. The blend below
    // is therefore at most 0.22 at the surface and nothing at v = 1.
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

// The title picture with six bubbles drifting up before it. Unlike the panels, this scene stands
// in the x-y plane with z as its depth, so the bubbles' tracks rise along y.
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
        // Each bubble starts under the picture's lower edge at -384, by different amounts so that
        // they do not rise in one line: -420, -510, -600, -690, then -420 and -510 again.
        const float start = -420.0f - 90.0f * static_cast<float>(i % 4);
        MkMoveTrack(*bubble,
            {OVector3(x, start, -20.0f), OVector3(x + 18.0f, start + 300.0f, -20.0f),
                OVector3(x - 12.0f, start + 600.0f, -20.0f), OVector3(x + 6.0f, start + 900.0f, -20.0f)},
            1000.0f);
        group->AddChild(bubble);
    }
    return MkSaveModels(outDir + "/" + MkWrittenName("DATA/intro.yrn"), {scene});
}

// The farewell picture: a glass plate with three lines of text, painted over the same water as the
// intro.
bool MakeClosingPicture(const Fonts& fonts, const std::string& outDir)
{
    const std::vector<MkNode>& nodes = NodesOf("DATA/more.yrn");
    if (nodes.size() != 1) {
        std::fprintf(stderr, "mkdata: the manifest's nodes of the closing picture do not match it\n");
        return false;
    }
    Canvas canvas(512, 512, Rgb{0, 0, 0});
    FillDeep(canvas);
    // A copy, because PaintGlass draws into canvas itself, while the function for the colour
    // behind the glass must go on seeing the water as it was. That function returns the leftmost
    // texel of the row, so the whole row counts as one colour.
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
constexpr float ANCHOR_DEPTH = -9.0f;
// Label characters: 20 units wide less 35 % spacing, 25 units high.
constexpr float LABEL_ADVANCE = 13.0f;
constexpr float LABEL_HEIGHT = 25.0f;
// Gap between a label and the side of the field it is aligned to. A label of n characters keeps
// this gap on both sides when 13 * n is at most the field's width less 20.
constexpr float FIELD_MARGIN = 10.0f;

// A sunken field without text. The panel behind it is taken as one halfway colour, whatever y is,
// where CaptionPlate works it out from the position.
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
    // A name in the top ten, 21 characters in a field 300 wide at x = -70, starts at -210 and is
    // 273 long. A score, 9 characters in a field 150 wide at x = 210, starts at 158 and ends at
    // 275, ten short of the right edge.
    const float left = right ? x + width * 0.5f - FIELD_MARGIN - length : x - width * 0.5f + FIELD_MARGIN;
    // Screen y is -z; the box's max z is the baseline.
    const OVector3 centre(left + length * 0.5f, ANCHOR_DEPTH + 0.5f, -(y - LABEL_HEIGHT * 0.5f) - LABEL_HEIGHT * 0.5f);
    // The z of centre comes to -y, so the box ends at -y + 12.5: the baseline is 12.5 units under
    // the field's middle.
    OMesh& mesh = box->GetMesh();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        mesh.vertices[i] = mesh.vertices[i] + centre;
    }
    box->active = 0;
    return box;
}

// Ten rows, each a name field and a score field with their anchors, over two buttons. The node
// names are written out here, so CheckNodes stands between them and the file: if it refuses,
// nothing is saved.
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
    // A second loop, because the labels are given c_str() pointers: adding to numberTexts can move
    // its strings, and a short string may keep its characters inside itself, so pointers taken
    // earlier could dangle.
    for (int row = 0; row < 10; ++row) {
        numbers.push_back({numberTexts[static_cast<size_t>(row)].c_str(), -275.0f, 215.0f - rowHeight * row, 26.0f});
    }
    OPtr<OModel> screen = MkGroup("top_10", {LabelledPanel(fonts, width, height, "Top 10", numbers)});
    auto* group = static_cast<OGroupModel*>(screen.Get());
    for (int row = 0; row < 10; ++row) {
        // Must match the y of the row's number above. Rows run from 215 down to -145.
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
    AddLooks(fonts, *static_cast<OGroupModel*>(clear.Get()), "btn_clear", "L\xEEschen", {-120.0f, -260.0f}, 200.0f,
        54.0f, height);
    group->AddChild(clear);
    AddLooks(fonts, *group, "btn_ok", "OK", {120.0f, -260.0f}, 200.0f, 54.0f, height);
    return CheckNodes(screen, "DATA/top_10.yrn")
        && MkSaveModels(outDir + "/" + MkWrittenName("DATA/top_10.yrn"), {screen});
}

// The entry form for a new record: score and name fields beside their captions, both labels
// starting at the left. Eighteen name characters take 234 of the 250 units between the margins.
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
    AddLooks(fonts, *group, "btn_ok", "OK", {-120.0f, -120.0f}, 200.0f, 54.0f, height);
    AddLooks(fonts, *group, "btn_cancel", "Abbrechen", {120.0f, -120.0f}, 200.0f, 54.0f, height);
    return CheckNodes(screen, "DATA/hi_score.yrn")
        && MkSaveModels(outDir + "/" + MkWrittenName("DATA/hi_score.yrn"), {screen});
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
        // Centres 56 apart for buttons 50 high leave gaps of 6, from 150 down to -186. There must
        // be as many centres as labels, or MakeButtonScreen refuses.
        menu.emplace_back(0.0f, 150.0f - 56.0f * static_cast<float>(i));
    }
    const std::vector<std::pair<float, float>> yesNo = {{-110.0f, -60.0f}, {110.0f, -60.0f}};
    // Each && runs the next builder only if the one before it succeeded, so a failure leaves the
    // files written so far in place and the later ones are not built.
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
