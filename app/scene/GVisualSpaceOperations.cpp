// What the game rules and the visuals call on the scene: banners, the bonus
// bar's forwards, the registration lists, attachments and the reset between
// levels.
#include "app/scene/GVisualSpace.h"

#include "app/scene/GVWater.h"
#include "app/visuals/GVBubble.h"
#include "app/visuals/GVGun.h"
#include "game/GGridConstants.h"
#include "scene/OGroupModel.h"

#include <algorithm>
#include <optional>

namespace {
// Half of the 1024 by 768 area that g_ScreenCamera is given at set-up, so banners sit in the
// middle of the screen.
constexpr float BANNER_X = 512.0f;
constexpr float BANNER_Y = 384.0f;
// Multiplies each step, so GROW becomes 0.2 * 0.01 = 0.002 of scale per millisecond.
constexpr double BANNER_RATE = 0.2;
constexpr double HIDDEN_SCALE = 0.01;
constexpr double FULL_SCALE = 1.0;
constexpr double GROW = 0.01;
constexpr double GROW_FAST = 0.03;
constexpr double SHRINK = -0.01;
constexpr double LOST_MESSAGE_SCALE = 0.3;
// The bonus bar starts left of the field, a little above the launcher.
constexpr float BAR_X_PER_FIELD = -0.44f;
constexpr double BAR_Y_OFFSET = 0.57;
// Where the next bubble waits on the flower (z in bubble units).
constexpr float NEXT_DX = 1.0f;
constexpr float NEXT_DY = -0.3f;
constexpr float NEXT_DZ = -0.65f;

// Leaves the scale and step alone, so a caller has to set both as well or the banner goes on from
// where its last animation stopped.
void ShowCentred(OText& banner)
{
    banner.active = 1;
    banner.alignment = 1;
    banner.SetPosition(OVector3(BANNER_X, BANNER_Y, 0.0f));
}
} // namespace

// Moves the scale by step and stops it at either end. Growing with GROW from 0.01 to 1.0 takes
// 0.99 / 0.002 = 495 ms. Scale and step belong to the caller, which keeps one pair for each
// banner.
void GVisualSpace::AnimateBanner(OText& text, double& scale, double& step, double dt)
{
    if (text.active == 0) {
        return;
    }
    scale += BANNER_RATE * dt * step;
    if (scale >= FULL_SCALE) {
        scale = FULL_SCALE;
        step = 0.0;
    }
    // Reaching the lower end also switches the text off, so shrinking a banner is all it takes to
    // hide it.
    if (scale <= HIDDEN_SCALE) {
        scale = HIDDEN_SCALE;
        step = 0.0;
        text.active = 0;
    }
    text.SetScale(static_cast<float>(scale));
}

// The level counts from 0: level 0 is shown as "LEVEL 1".
void GVisualSpace::ShowLevelNumber(int level)
{
    ShowCentred(levelBanner);
    levelBanner.Printf("LEVEL %d", level + 1);
    bannerScale = HIDDEN_SCALE;
    bannerStep = GROW;
}

void GVisualSpace::ShowLost()
{
    // The order matters: ShrinkMessage sets the scale to 1.0, and the next line lowers it to 0.3,
    // so a message still on screen is gone after about 145 ms instead of 495.
    ShrinkMessage();
    messageScale = LOST_MESSAGE_SCALE;
    ShowCentred(levelBanner);
    levelBanner.SetText("Leider verloren :-)");
    bannerScale = HIDDEN_SCALE;
    bannerStep = GROW;
}

void GVisualSpace::ShowPause()
{
    ShowCentred(levelBanner);
    levelBanner.SetText("Pause...");
    bannerScale = HIDDEN_SCALE;
    bannerStep = GROW;
    paused = true;
}

// The text stays "Pause..." while it shrinks. The banner is switched on again and starts at full
// size, even if the pause ended while it was still growing.
void GVisualSpace::EndPause()
{
    levelBanner.active = 1;
    bannerScale = FULL_SCALE;
    bannerStep = SHRINK;
    paused = false;
}

// Does not switch the banner on: one that is already hidden stays hidden, because AnimateBanner
// skips inactive texts.
void GVisualSpace::ShrinkLevelBanner()
{
    bannerScale = FULL_SCALE;
    bannerStep = SHRINK;
}

void GVisualSpace::ShowLevelDone(int coloursLeft)
{
    ShowCentred(messageBanner);
    // The string is split after the escape because a hex escape takes every hex digit that
    // follows, and the b of the next word is one.
    if (coloursLeft >= 1) {
        // 0xF3 is the font's u with diaeresis.
        messageBanner.Printf("%d Farben \xF3" "brig!", coloursLeft);
        messageTime = SHORT_MESSAGE_MS;
    } else {
        messageBanner.SetText("Level geschafft!");
        messageTime = LONG_MESSAGE_MS;
    }
    // Starts at 0.03, above HIDDEN_SCALE, and grows by 0.006 per millisecond, so it is full after
    // about 162 ms. Update counts messageTime down and then calls ShrinkMessage.
    messageScale = GROW_FAST;
    messageStep = GROW_FAST;
}

void GVisualSpace::ShrinkMessage()
{
    messageScale = FULL_SCALE;
    messageStep = SHRINK;
}

bool GVisualSpace::BlocksGameUpdate() const
{
    // The fade cover of a level change holds the game.
    return fadeCover.active != 0;
}

void GVisualSpace::AddBonusIcon(int kind, int colour) { bonusBar.AddBonus(kind, colour); }
void GVisualSpace::RemoveBonusIcon(int kind) { bonusBar.RemoveBonus(kind); }
void GVisualSpace::ClearBonusIcons() { bonusBar.Clear(); }
void GVisualSpace::VanishBonusIcons() { bonusBar.VanishAll(); }
void GVisualSpace::ShowBonusHint(int kind, int colour) { bonusBar.ShowHint(kind, colour); }

void GVisualSpace::StopParticleStreams()
{
    particleStreams.SetEnabled(false);
}

void GVisualSpace::SplashAt(double x, double y, double amount)
{
    const double d = g_GridDistance;
    const double w = (fieldWidth + 1) * d;
    const double h = fieldHeight * d;
    // The field is centred on the origin: x = -w / 2 maps to 0 and x = 0 to waterColumns / 2. If
    // either axis yields no index, there is no splash.
    const std::optional<int> i = GVWater::CellIndex((x + 0.5 * w) / w * waterColumns);
    const std::optional<int> j = GVWater::CellIndex((y + 0.5 * h) / h * waterRows);
    if (i && j) {
        // A negative cell wraps to one the water ignores.
        g_Water.Disturb(static_cast<unsigned>(*i), static_cast<unsigned>(*j), 0.0f, static_cast<float>(amount));
    }
}

// The list holds plain pointers it does not own. The search keeps a bubble from being entered
// twice, which would make Update float it twice in a frame.
void GVisualSpace::AddBubbleVisual(GVBubble* visual)
{
    if (std::find(bubbleVisuals.begin(), bubbleVisuals.end(), visual) == bubbleVisuals.end()) {
        bubbleVisuals.push_back(visual);
    }
}

// A bubble that is not listed is ignored. Erasing invalidates iterators, so this must not be
// called from inside Update's loop over the list.
void GVisualSpace::RemoveBubbleVisual(GVBubble* visual)
{
    const auto found = std::find(bubbleVisuals.begin(), bubbleVisuals.end(), visual);
    if (found != bubbleVisuals.end()) {
        bubbleVisuals.erase(found);
    }
}

void GVisualSpace::AddScoreText(GVScore* text)
{
    if (std::find(scoreTexts.begin(), scoreTexts.end(), text) == scoreTexts.end()) {
        scoreTexts.push_back(text);
    }
}

// Null detaches the gun. The pointer is stored before the checks, so a gun without both bubbles is
// attached too, but then nothing is repositioned.
void GVisualSpace::AttachGun(GVGun* gun)
{
    launcher = gun;
    GVBubble* current = gun ? gun->Current() : nullptr;
    GVBubble* next = gun ? gun->Next() : nullptr;
    if (!current || !current->body || !next || !next->body) {
        return;
    }
    const OVector3 c = current->body->GetPosition();
    particleStreams.SetPosition(c.x, c.y);
    bonusBar.SetPosition(BAR_X_PER_FIELD * fieldWidth * g_GridDistance, c.y + BAR_Y_OFFSET * GVBubble::R);
    // The waiting bubble is placed relative to the flower, so the flower must already have its
    // place from the level set-up.
    const OVector3 f = flowerModel.GetPosition();
    next->body->SetPosition(OVector3(f.x + NEXT_DX, f.y + NEXT_DY, f.z + NEXT_DZ * static_cast<float>(GVBubble::R)));
}

// Swapping with an empty vector also gives back the memory, which clear() need not do. The objects
// are only forgotten, not deleted, and the null pointers make Update skip them.
void GVisualSpace::ResetScene()
{
    std::vector<GVBubble*>().swap(bubbleVisuals);
    std::vector<GVScore*>().swap(scoreTexts);
    launcher = nullptr;
    aimingLine = nullptr;
    tryLeft = nullptr;
    particleStreams.SetEnabled(false);
}

void GVisualSpace::PlaySceneAnimation()
{
    (void)flowerModel.PlayRange(0.0f, 1.0f, -1.0f);
}
