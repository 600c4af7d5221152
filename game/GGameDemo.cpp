// The demonstration of GGame: the computer plays random levels while the
// player's game waits in DEMO_SAVE_FILE, aiming at the largest group it can reach.
#include "game/GGame.h"

#include "game/GBubble.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GGun.h"
#include "game/GIShell.h"
#include "game/GIVisualSpace.h"
#include "game/GLevelConfig.h"
#include "game/GPath.h"
#include "game/GPhysicalSpace.h"
#include "game/GRandomInt.h"
#include "game/GScoreCounter.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {
constexpr double FIRST_AIM_DEGREES = 36.0;
constexpr double AIM_STEP_DEGREES = 3.0;
constexpr double PI = 3.14159265358979323846;
constexpr size_t AIM_RESERVE = 200;
} // namespace

void GGame::StartDemo()
{
    if (IsPaused()) {
        Resume();
    }
    const bool fromPlayer = !IsDemo();
    if (fromPlayer) {
        g_VisualSpace->SetupLevel(this, grid->GetWidth(), grid->GetHeight(), mode != 0);
    }
    g_VisualSpace->ResetScene();
    if (fromPlayer) {
        // Logged when it fails; the demonstration still runs, and its end starts a new game.
        static_cast<void>(SaveToFile(DEMO_SAVE_FILE));
    }
    score->SetValue(0);
    i_state = RUN_DEMO;
    path->SetFrozen(true);
    const int n = levelConfig->GetNumLevels();
    StartLevel(n > 0 ? GRandomRaw() % n : 0);
    AttachToScene();
}

void GGame::StopDemo()
{
    // Only a running demonstration has parked a game: anything else would be replaced by an old one.
    if (!IsDemo()) {
        return;
    }
    i_state = RUN_PLAYING;
    g_VisualSpace->SetupLevel(this, grid->GetWidth(), grid->GetHeight(), mode != 0);
    path->SetFrozen(false);
    g_VisualSpace->ResetScene();
    LoadFromFile(DEMO_SAVE_FILE);
    AttachToScene();
    gun->SetVisible(true);
    if (g_Shell) {
        g_Shell->Options().iScore = GetScore();
    }
}

void GGame::StepComputerPlayer()
{
    GVector2 fallbackAim;
    int fallbackStep = 0;
    GVector2& aim = g_Shell ? g_Shell->demoAim : fallbackAim;
    int& step = g_Shell ? g_Shell->demoStep : fallbackStep;
    if (step == 0) {
        aim = ComputeAim();
        path->SetAimPoint(aim.x, aim.y);
        path->SetActive(true);
        step = 1;
    }
    if (step < DEMO_SHOT_STEPS) {
        ++step;
    } else {
        Shoot(aim.x, aim.y, false);
        step = 0;
    }
}

GVector2 GGame::ComputeAim()
{
    GVector2 best(0, 0);
    size_t bestSize = 0;
    std::unique_ptr<GBubble> shot = gun->CreateShotBubble();
    if (!shot) {
        return best;
    }
    GBubble* const held = physics->TakeMovingBubble();
    physics->SetMovingBubble(shot.get());

    aimAngles.reserve(AIM_RESERVE);
    aimAngles.clear();
    for (int i = 0; i < AIM_ANGLE_COUNT; ++i) {
        aimAngles.push_back((FIRST_AIM_DEGREES + AIM_STEP_DEGREES * i) * PI / 180.0);
    }
    for (int i = 1; i < AIM_ANGLE_COUNT; ++i) {
        std::swap(aimAngles[size_t(i)], aimAngles[size_t(GRandomRaw() % (i + 1))]);
    }

    const GVector2 g = gun->GetPosition();
    const double d = g_GridDistance;
    for (double a : aimAngles) {
        const GVector2 target(g.x - 10 * d * std::cos(a), g.y - 10 * d * std::sin(a));
        shot->SetPosition(g.x, g.y);
        const int cell = physics->TraceShot(target.x, target.y, 1.0);
        // No landing cell (a full field, no wall met): nothing to test in this direction.
        if (cell < 0 || grid->Cell(cell)) {
            continue;
        }
        // The shot sits in the cell only while its group is counted.
        grid->CellRef(cell) = std::move(shot);
        aimGroup.clear();
        grid->FindCluster(cell, aimGroup, false);
        shot = std::move(grid->CellRef(cell));
        if (aimGroup.size() > bestSize) {
            bestSize = aimGroup.size();
            best = target;
        }
    }

    shot->RemoveFromScene();
    physics->TakeMovingBubble();
    physics->SetMovingBubble(held);
    return best;
}
