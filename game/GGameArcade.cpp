/*
 * Runs the game kind with mode 1 by overriding level setup and part of the state machine in GGame.
 * StartLevel clears the field, loads the settings and builds the scene; LoadLevelSettings gives
 * the grid its speed limits and a first push. From then on Step moves between aiming, resolving
 * and colour loss, and SetState pushes the speed again on colour loss. States not handled here
 * fall through to GGame::Step.
 */
#include "game/GGameArcade.h"

#include "game/GBonusID.h"
#include "game/GGrid.h"
#include "game/GGridState.h"
#include "game/GGun.h"
#include "game/GIShell.h"
#include "game/GIVisualSpace.h"
#include "game/GLevelConfig.h"
#include "game/GPath.h"
#include "game/GPhysicalSpace.h"
#include "game/GTryLeft.h"

#include <algorithm>

GGameArcade::GGameArcade() = default;

GGameArcade::~GGameArcade() = default;

bool GGameArcade::Init(GLevelConfig* config)
{
    mode = 1;
    if (!GGame::Init(config)) {
        return false;
    }
    // With tries gone, SaveToFile writes no tries section, and CheckSavedGame refuses a save that
    // has one.
    if (tries) {
        tries->RemoveFromScene();
        tries.reset();
    }
    return true;
}

double GGameArcade::SpeedIncrease() const { return GLevelConfig::PerColour(speed_add_lines, int(color_list.size())); }

bool GGameArcade::IsFieldFull() const { return grid->FreeRows() < 1; }

void GGameArcade::LoadLevelSettings()
{
    GGame::LoadLevelSettings();
    // The table must be filled before SpeedIncrease looks into it below.
    levelConfig->GetSpeedAddLines(speed_add_lines);
    grid->SetArcade(true, levelConfig->GetMinAddSpeed(), levelConfig->GetMaxAddSpeed());
    grid->AddSpeed(SpeedIncrease());
}

void GGameArcade::StartLevel(int r)
{
    SetState(STATE_START);
    grid->StopTurtle();
    grid->ClearCells();
    if (!IsDemo()) {
        path->SetFrozen(false);
    }
    levelConfig->SetLevel(mode, r);
    const int c = GLevelConfig::PlayedLevel(r, levelConfig->GetNumLevels());
    LevelNumber = c;
    // A demonstration must leave the player's best and current level alone.
    if (!IsDemo() && g_Shell) {
        GGameOptions& options = g_Shell->Options();
        options.iMaxLevelArcade = std::max(options.iMaxLevelArcade, c);
        options.iLevel = c;
    }
    levelConfig->SetLevel(1, c);
    color_list.clear();
    LoadLevelSettings();
    g_VisualSpace->ResetScene();
    AttachToScene();

    // A shot still flying from the level before is taken away with the rest.
    SetUpLevelPlay();
    LevelNumber = r;
    is_color_removed = false;
}

bool GGameArcade::Step()
{
    switch (GameState) {
    case STATE_AIMING:
        OnStateAiming();
        input_ack = -1;
        if (IsFieldFull()) {
            SetState(STATE_LOST);
        }
        // A field still being built is empty, not cleared.
        if (grid->GetState() != GRID_BORN && grid->IsCleared(false)) {
            SetState(STATE_LEVEL_CLEARED);
        }
        if (is_color_removed) {
            SetState(STATE_COLOUR_GONE);
        }
        return false;
    case STATE_RESOLVE:
        OnStateResolve();
        // Until the grid is idle the state stays as it is, so the outcome is judged on a settled
        // field. The finish bonus goes ahead of a removed colour.
        if (grid->GetState() == GRID_IDLE) {
            if (!is_shoot_resultative) {
                SetState(STATE_AIMING);
            } else if (finish_level_bonus_activated) {
                SetState(STATE_LEVEL_CLEARED);
            } else {
                SetState(is_color_removed ? STATE_COLOUR_GONE : STATE_AIMING);
            }
        }
        return false;
    case STATE_COLOUR_GONE:
        OnStateColourGone();
        SetState(color_list.empty() ? STATE_LEVEL_CLEARED : STATE_AIMING);
        return false;
    case STATE_MISSED:
        OnStateMissed();
        return false;
    default: return GGame::Step();
    }
}

void GGameArcade::SetState(int s)
{
    // The base goes first, so SpeedIncrease counts color_list as the base entry action leaves it.
    GGame::SetState(s);
    if (s == STATE_COLOUR_GONE) {
        grid->DropFloating();
        grid->AddSpeed(SpeedIncrease());
    }
}

void GGameArcade::ActivateTurtle(int)
{
    // The time is set, not added: a second turtle after 5000 ms starts again at 12000, not 19000.
    turtle_time = TURTLE_TIME_MS;
    grid->StartTurtle();
}
