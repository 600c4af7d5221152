/*
 * Checks a frame of the running game against the live scene, one named probe at a time.
 * RunPlayProbe picks the probe, which prints what it measured to stdout and its reasons for
 * failing to stderr. The colour probes average a small square of pixels and compare it with the
 * game's colour table; others project points through the scene's camera or rebuild the expected
 * picture. Frame and scene must belong to the same moment, because positions and states come from
 * the globals and not from the picture.
 */
#include "PlayProbes.h"

#include "PictureCompare.h"
#include "PpmPicture.h"
#include "app/OMainWindow.h"
#include "app/scene/GVisualSpace.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "app/visuals/GVPath.h"
#include "game/GBonusID.h"
#include "game/GColor4.h"
#include "game/GGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Lit, reflected and fogged, a bubble keeps its hue within this.
constexpr double HUE_TOLERANCE = 30.0;
// Below this saturation a pixel has no hue worth the name.
constexpr double MIN_SATURATION = 0.2;
// Two pixels each way make a square of 5 by 5, so one odd pixel weighs a twenty-fifth.
constexpr int SAMPLE_RADIUS = 2;
// The cursor quad's side in screen units, and where its arrow is solid: a
// point well inside the arrow, from the quad's top left in quad sides.
constexpr double CURSOR_SIDE = 40.0;
// With a side of 40 this is 8 right of and 18 below the quad's corner, which is 12 left of and 2
// above the pointer.
constexpr double ARROW_U = 0.2;
constexpr double ARROW_V = 0.45;
constexpr int MIN_LINE_DOTS = 3;

// Sampled channels run from 0 to 1. Hue and saturation depend on the ratios between channels
// alone, so overall brightness does not change them.
struct Rgb {
    double r = 0.0, g = 0.0, b = 0.0;
};

// The mean of the square of side 2 × SAMPLE_RADIUS + 1 round (x, y), window
// pixels with y up as GL has them; false off the picture.
bool Sample(const PpmPicture& picture, int x, int y, Rgb& out)
{
    // The whole square must fit: near an edge the sample is refused, not made from fewer pixels.
    if (x - SAMPLE_RADIUS < 0 || y - SAMPLE_RADIUS < 0 || x + SAMPLE_RADIUS >= picture.width
        || y + SAMPLE_RADIUS >= picture.height) {
        return false;
    }
    Rgb sum;
    int n = 0;
    for (int dy = -SAMPLE_RADIUS; dy <= SAMPLE_RADIUS; ++dy) {
        for (int dx = -SAMPLE_RADIUS; dx <= SAMPLE_RADIUS; ++dx) {
            // The picture's rows start at the top while y counts from the bottom: in a picture 768
            // high, y 0 is row 767.
            const int row = picture.height - 1 - (y + dy);
            const size_t at = (static_cast<size_t>(row) * picture.width + static_cast<size_t>(x + dx)) * 3;
            sum.r += picture.rgb[at] / 255.0;
            sum.g += picture.rgb[at + 1] / 255.0;
            sum.b += picture.rgb[at + 2] / 255.0;
            ++n;
        }
    }
    out = {sum.r / n, sum.g / n, sum.b / n};
    return true;
}

// The spread of the channels as a share of the largest: (1, 0.5, 0.5) gives 0.5. Black gives 0,
// which avoids dividing by zero.
double Saturation(const Rgb& c)
{
    const double high = std::max({c.r, c.g, c.b});
    const double low = std::min({c.r, c.g, c.b});
    return high > 0.0 ? (high - low) / high : 0.0;
}

// Degrees, 0 red, 120 green, 240 blue; 0 for greys.
double Hue(const Rgb& c)
{
    const double high = std::max({c.r, c.g, c.b});
    const double d = high - std::min({c.r, c.g, c.b});
    if (d <= 0.0) {
        return 0.0;
    }
    double h = 0.0;
    // The exact comparison works because high is a copy of one of the channels. Each branch places
    // the hue within two sixths of the circle round its own primary.
    if (high == c.r) {
        h = std::fmod((c.g - c.b) / d, 6.0);
    } else if (high == c.g) {
        h = (c.b - c.r) / d + 2.0;
    } else {
        h = (c.r - c.g) / d + 4.0;
    }
    h *= 60.0;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
    return h < 0.0 ? h + 360.0 : h;
}

// Takes the shorter way round the circle: 350 and 10 are 20 degrees apart, not 340.
double HueDistance(double a, double b)
{
    const double d = std::fabs(a - b);
    return std::min(d, 360.0 - d);
}

Rgb TableColour(int colour)
{
    const GColor4& c = g_ColourTable[ColourTableIndex(colour)];
    return {c.r, c.g, c.b};
}

// Saturation has to be tested as well, because Hue gives 0 for a grey, which would otherwise pass
// for red.
bool HasHueOf(const Rgb& seen, const Rgb& wanted)
{
    return Saturation(seen) >= MIN_SATURATION && HueDistance(Hue(seen), Hue(wanted)) <= HUE_TOLERANCE;
}

// Where the scene camera shows a point: window pixels, y up; false behind the eye.
bool Project(const OMatrix4& w, const OVector3& p, int& x, int& y)
{
    // The matrix is stored column by column, with the translation in elements 12 to 14. d is the
    // homogeneous divisor: at zero there is nothing to divide by, and a negative one would mirror
    // a point behind the eye onto the picture.
    const float* m = w.m;
    const float d = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (d <= 0.0f) {
        return false;
    }
    x = static_cast<int>(std::lround((m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12]) / d));
    y = static_cast<int>(std::lround((m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13]) / d));
    return true;
}

// Compares the middle of each idle plain bubble with the table's hue for its colour. One wrong
// bubble fails the probe, but the loop goes on so that all wrong ones are reported.
bool ProbeBubbles(const PpmPicture& frame)
{
    GVisualSpace& scene = *g_Scene;
    const OMatrix4& w = scene.camera.ComputeWindowMatrix();
    int checked = 0;
    int wrong = 0;
    for (const GVBubble* v : scene.bubbleVisuals) {
        if (v == nullptr || !v->body || v->body->active == 0 || v->kind != BONUS_PLAIN || v->colour < 0
            || v->colour > 5 || v->state != GVB_IDLE) {
            continue;
        }
        int x = 0;
        int y = 0;
        Rgb seen;
        // A bubble behind the eye or too near the edge to sample is passed over and not counted as
        // wrong.
        if (!Project(w, v->body->GetPosition(), x, y) || !Sample(frame, x, y, seen)) {
            continue;
        }
        ++checked;
        const Rgb wanted = TableColour(v->colour);
        if (!HasHueOf(seen, wanted)) {
            ++wrong;
            std::fprintf(stderr, "sceneshot: the bubble of colour %d at (%d, %d) shows hue %.0f (saturation %.2f), not %.0f\n",
                v->colour, x, y, Hue(seen), Saturation(seen), Hue(wanted));
        }
    }
    std::printf("bubbles: %d of %d centres have their colour's hue\n", checked - wrong, checked);
    // Without this test a picture with no bubble to check would pass, having none wrong.
    if (checked == 0) {
        std::fprintf(stderr, "sceneshot: no plain bubble on the picture\n");
        return false;
    }
    return wrong == 0;
}

// Expects the cursor's arrow in the colour of the bubble that the launcher holds.
bool ProbeCursor(const PpmPicture& frame)
{
    const GVGun* launcher = g_Scene->launcher;
    if (launcher == nullptr) {
        std::fprintf(stderr, "sceneshot: no launcher to take the cursor's colour from\n");
        return false;
    }
    int mx = 0;
    int my = 0;
    g_MainWindow.GetMousePos(mx, my);
    // The quad is centred on the pointer; the window is the 1024 × 768 screen space.
    const int x = static_cast<int>(std::lround(mx - CURSOR_SIDE / 2.0 + ARROW_U * CURSOR_SIDE));
    const int yDown = static_cast<int>(std::lround(my - CURSOR_SIDE / 2.0 + ARROW_V * CURSOR_SIDE));
    Rgb seen;
    // The mouse counts y from the top and Sample from the bottom: with the pointer at 100, yDown
    // is 98, and in a frame 768 high the sample is taken at 669.
    if (!Sample(frame, x, frame.height - 1 - yDown, seen)) {
        std::fprintf(stderr, "sceneshot: the cursor at (%d, %d) is off the picture\n", mx, my);
        return false;
    }
    const int colour = launcher->currentColour;
    const Rgb wanted = TableColour(colour);
    std::printf("cursor: at (%d, %d) the arrow shows (%.2f, %.2f, %.2f), the launcher holds colour %d\n", mx, my,
        seen.r, seen.g, seen.b, colour);
    if (colour == 13 || colour == 14) {
        // The joker's white and black have no hue: the arrow is near grey,
        // light for the one and dark for the other.
        const double grey = (seen.r + seen.g + seen.b) / 3.0;
        // A grey between 0.3 and 0.6 fails for both colours, so a half-dark arrow passes as
        // neither.
        const bool ok = Saturation(seen) < MIN_SATURATION && (colour == 13 ? grey > 0.6 : grey < 0.3);
        if (!ok) {
            std::fprintf(stderr, "sceneshot: the cursor is not %s\n", colour == 13 ? "white" : "black");
        }
        return ok;
    }
    if (!HasHueOf(seen, wanted)) {
        std::fprintf(stderr, "sceneshot: the cursor shows hue %.0f, the launcher's colour has %.0f\n", Hue(seen),
            Hue(wanted));
        return false;
    }
    return true;
}

// Looks at the game's state alone, not at the picture. A missing game is reported as state -1.
bool ProbeFlying()
{
    const GGame* game = g_MainWindow.GetGame();
    const int state = game != nullptr ? game->GameState : -1;
    std::printf("flying: the game is in state %d\n", state);
    if (state != GGame::STATE_FLYING) {
        std::fprintf(stderr, "sceneshot: no shot in flight in the last frame\n");
        return false;
    }
    return true;
}

// The frame shows the aiming line: it is up, the launcher holds a bubble to
// aim, and enough of its dots (the first is inside the launcher's bubble)
// fall on the picture.
bool ProbeLine(const PpmPicture& frame)
{
    GVisualSpace& scene = *g_Scene;
    const GVPath* line = scene.aimingLine;
    const GVGun* launcher = scene.launcher;
    const GVBubble* current = launcher != nullptr ? launcher->Current() : nullptr;
    if (line == nullptr || !line->active || !launcher->visible || current == nullptr || !current->body
        || current->body->active == 0) {
        std::fprintf(stderr, "sceneshot: no aiming line in the last frame\n");
        return false;
    }
    const OMatrix4& w = scene.camera.ComputeWindowMatrix();
    int shown = 0;
    // Dots are counted by where they project, not by their pixels; the frame gives just the
    // bounds. A dot hidden behind something still counts.
    for (size_t i = 1; i < line->dots.size(); ++i) {
        int x = 0;
        int y = 0;
        if (line->dots[i]->active != 0 && Project(w, line->dots[i]->GetPosition(), x, y) && x >= 0 && y >= 0
            && x < frame.width && y < frame.height) {
            ++shown;
        }
    }
    std::printf("line: %d of %zu dots on the picture\n", shown, line->dots.size());
    if (shown < MIN_LINE_DOTS) {
        std::fprintf(stderr, "sceneshot: fewer than %d dots of the aiming line on the picture\n", MIN_LINE_DOTS);
        return false;
    }
    return true;
}

// Rebuilds the frame that the cover alone would give, from the captured snapshot, and compares it
// with the real one; anything else drawn on top shows up as differing pixels.
bool ProbeCover(const PpmPicture& frame, const PpmPicture& capture)
{
    const GVFog& cover = g_Scene->fadeCover;
    if (cover.active == 0 || !cover.snapshot) {
        std::fprintf(stderr, "sceneshot: the cover is not up in the last frame\n");
        return false;
    }
    // This also catches a capture that was never filled, whose sides are still 0.
    if (capture.width != frame.width || capture.height != frame.height) {
        std::fprintf(stderr, "sceneshot: no capture of the frame's size\n");
        return false;
    }
    // The snapshot blended by the cover's opacity over the screen camera's clear colour.
    const OVector4 clear = g_ScreenCamera.GetClearColor();
    const float back[3] = {clear.x, clear.y, clear.z};
    const double a = cover.alpha;
    PpmPicture expected = capture;
    for (size_t i = 0; i < expected.rgb.size(); ++i) {
        // The remainder picks the clear colour's channel. At opacity 0.25, a captured 200 over a
        // clear value of 0.2 gives 50 + 38.25, rounded to 88.
        const double v = capture.rgb[i] * a + back[i % 3] * 255.0 * (1.0 - a);
        expected.rgb[i] = static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
    }
    const long differing = frame.CountDiffering(expected, PICTURE_CHANNEL_TOLERANCE);
    const long pixels = static_cast<long>(frame.rgb.size() / 3);
    std::printf("cover: mode %d, opacity %.2f: %ld of %ld pixels differ from the faded snapshot\n", cover.mode, a,
        differing, pixels);
    // Both sides are multiplied out, so that the share in thousandths is compared without loss
    // from integer division.
    if (differing * 1000 > pixels * PICTURE_MAX_DIFFERING_PERMILLE) {
        std::fprintf(stderr, "sceneshot: the frame is more than the cover's snapshot\n");
        return false;
    }
    return true;
}
} // namespace

// The names here, in PlayProbeNames and in RunPlayProbe must be kept in step by hand.
bool IsPlayProbe(const std::string& name)
{
    return name == "bubbles" || name == "cursor" || name == "flying" || name == "line" || name == "cover";
}

const char* PlayProbeNames()
{
    return "bubbles|cursor|flying|line|cover";
}

// Expects a name that IsPlayProbe accepts: whatever matches no test falls through to the cover
// probe, the one user of capture.
bool RunPlayProbe(const std::string& name, const PpmPicture& frame, const PpmPicture& capture)
{
    // Tested once here, because the probes use g_Scene without a test of their own.
    if (g_Scene == nullptr) {
        std::fprintf(stderr, "sceneshot: no scene to probe\n");
        return false;
    }
    if (name == "bubbles") {
        return ProbeBubbles(frame);
    }
    if (name == "cursor") {
        return ProbeCursor(frame);
    }
    if (name == "flying") {
        return ProbeFlying();
    }
    if (name == "line") {
        return ProbeLine(frame);
    }
    return ProbeCover(frame, capture);
}
