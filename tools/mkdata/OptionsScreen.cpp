/*
 * Builds the options screen as one model: a labelled panel, five check boxes, two sliders and two
 * buttons. MakeOptions takes node names by fixed position from the manifest's row, so the order of
 * that row and the indices here must change together. SliderTrack paints the still groove and
 * SliderThumb the moving knob; both get the same x0 and x1, which keeps the knob over the marks.
 * The file is saved only after CheckNodes accepts the finished tree.
 */
#include "OptionsScreen.h"

#include "ModelKit.h"
#include "ScreenKit.h"

#include "scene/OGroupModel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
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
        // Three grip lines at rows 20, 28 and 36, moved by half the look's sink.
        for (int ty = 20; ty < 44; ty += 8) {
            for (int tx = 11; tx < 21; ++tx) {
                canvas.Blend(tx, ty + static_cast<int>(l.sink * 0.5f), l.text, 0.6f);
            }
        }
        // The plates stand at x = 0 because the group's track supplies x; a position here would be
        // added to it. The three share one place and differ only in look.
        static_cast<OGroupModel*>(group.Get())
            ->AddChild(ScreenPlate(names[look].name.c_str(), 0.0f, y, 26.0f, 44.0f, BUTTON_DEPTH, ToTexture(canvas)));
    }
    MkMoveTrack(*group, {OVector3(x0, 0.0f, 0.0f), OVector3(x1, 0.0f, 0.0f)}, 1000.0f);
    return group;
}
} // namespace

// The options: music and sound boxes each with its volume slider, the two
// resolutions as a pair of rings, the bonus-information box, OK and back.
bool MakeOptions(const Fonts& fonts, const std::string& outDir)
{
    const char* gameName = "DATA/options.yrn";
    const std::vector<MkNode>& nodes = NodesOf(gameName);
    // Exactly 35 names: four for each check box, three for each thumb and button, and one each for
    // the music group and the two thumb groups. The indices below rely on this count.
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
    // A thumb's looks follow their group's name in the row: 5 is the group, 6 to 8 its plates.
    group->AddChild(SliderThumb(nodes[5].name.c_str(), &nodes[6], slideFrom, slideTo, musicY));
    AddCheckboxLooks(fonts, *group, &nodes[9], "Kl\xE0nge", false, boxLeft + 100.0f, soundY, 200.0f, boxH, height);
    group->AddChild(SliderTrack("slider_track_sound", slideFrom, slideTo, soundY));
    group->AddChild(SliderThumb(nodes[13].name.c_str(), &nodes[14], slideFrom, slideTo, soundY));
    AddCheckboxLooks(fonts, *group, &nodes[17], "800 x 600", true, 10.0f, resolutionY, 200.0f, boxH, height);
    AddCheckboxLooks(fonts, *group, &nodes[21], "1024 x 768", true, 225.0f, resolutionY, 210.0f, boxH, height);
    AddCheckboxLooks(fonts, *group, &nodes[25], "Bonus-Infos zeigen", false, boxLeft + 190.0f, hintsY, 380.0f, boxH,
        height);
    AddLooks(fonts, *group, &nodes[29], "OK", {-120.0f, -200.0f}, 200.0f, 54.0f, height);
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, the c
    // would become part of \xF3.
    AddLooks(fonts, *group, &nodes[32], "Zur\xF3" "ck", {120.0f, -200.0f}, 200.0f, 54.0f, height);
    return CheckNodes(screen, gameName) && MkSaveModels(outDir + "/" + MkWrittenName(gameName), {screen});
}
