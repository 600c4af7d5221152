/*
 * Serves as the game's scene by recording calls and handing out headless visuals. The constructor
 * takes over g_VisualSpace and the destructor puts the previous scene back. Only the level-done
 * message runs on a clock: ShowLevelDone starts it, ShrinkMessage ends its hold early, and Update
 * carries it to the end.
 */
#include "game/headless/GHeadlessVisualSpace.h"

#include "game/headless/GHeadlessBubbleVisual.h"
#include "game/headless/GHeadlessGunVisual.h"
#include "game/headless/GHeadlessPathVisual.h"
#include "game/headless/GHeadlessScoreVisual.h"
#include "game/headless/GHeadlessTryLeftVisual.h"

#include <algorithm>


GHeadlessVisualSpace::GHeadlessVisualSpace()
    : previous(g_VisualSpace)
{
    g_VisualSpace = this;
}

// Scenes must be destroyed in reverse order of creation, or the global is left on a dead one.
GHeadlessVisualSpace::~GHeadlessVisualSpace() { g_VisualSpace = previous; }

void GHeadlessVisualSpace::Update(double dt)
{
    if (!messageShowing) {
        return;
    }
    // The update that uses up the hold does not shrink yet, and its surplus time is dropped.
    if (messageHoldLeft > 0) {
        messageHoldLeft -= dt;
        return;
    }
    // Goes by updates, not by dt: a step of 1 ms shrinks as much as one of 100 ms.
    messageScale -= 0.01;
    if (messageScale <= 0.01) {
        messageShowing = false;
    }
}

void GHeadlessVisualSpace::SetupLevel(GGame* g, int w, int h, bool isArcade)
{
    game = g;
    fieldW = w;
    fieldH = h;
    arcade = isArcade;
}

void GHeadlessVisualSpace::ShowLevelNumber(int level)
{
    levelBanner = level;
    // Levels count from 0, so level 0 shows "LEVEL 1".
    banners.push_back("LEVEL " + std::to_string(level + 1));
}

void GHeadlessVisualSpace::ShowLevelDone(int n)
{
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    banners.push_back(n >= 1 ? std::to_string(n) + " Farben \xf3" "brig!" : "Level geschafft!");
    messageShowing = true;
    // One or more colours hold for 1500 ms, a cleared level for 3500 ms.
    messageHoldLeft = n >= 1 ? SHORT_MESSAGE_MS : LONG_MESSAGE_MS;
    messageScale = 1.0;
}

// Ends only the hold; a showing message still shrinks over the following updates.
void GHeadlessVisualSpace::ShrinkMessage() { messageHoldLeft = 0; }

void GHeadlessVisualSpace::ShowLost()
{
    // Sends off a message still on show; the lost banner itself is only recorded and starts no
    // clock.
    ShrinkMessage();
    banners.push_back("Leider verloren :-)");
}

void GHeadlessVisualSpace::ShowPause()
{
    banners.push_back("Pause...");
    paused = true;
}

void GHeadlessVisualSpace::RemoveBonusIcon(int kind)
{
    // Drops each icon of this kind, whatever its colour, and keeps the others in order; no match
    // changes nothing.
    icons.erase(std::remove_if(icons.begin(), icons.end(), [kind](const auto& icon) { return icon.first == kind; }),
                icons.end());
}

std::unique_ptr<GIVBubble> GHeadlessVisualSpace::CreateBubbleVisual(int kind)
{
    auto visual = std::make_unique<GHeadlessBubbleVisual>();
    // The visual's Create reads this, so it is set before the visual is handed out.
    visual->classKind = kind;
    return visual;
}

std::unique_ptr<GIVGun> GHeadlessVisualSpace::CreateGunVisual() { return std::make_unique<GHeadlessGunVisual>(); }

std::unique_ptr<GIVPath> GHeadlessVisualSpace::CreatePathVisual() { return std::make_unique<GHeadlessPathVisual>(); }

std::unique_ptr<GIVTryLeft> GHeadlessVisualSpace::CreateTryLeftVisual()
{
    return std::make_unique<GHeadlessTryLeftVisual>();
}

std::unique_ptr<GIVScore> GHeadlessVisualSpace::CreateScoreVisual() { return std::make_unique<GHeadlessScoreVisual>(); }
