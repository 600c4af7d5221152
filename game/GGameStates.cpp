// GGame's state machine: the per-frame update, the thirteen game states, the
// shot and its landing, input acknowledgement, pause and resume.
#include "game/GGame.h"

#include "game/GBubble.h"
#include "game/GGrid.h"
#include "game/GGridConstants.h"
#include "game/GGridState.h"
#include "game/GGun.h"
#include "game/GIShell.h"
#include "game/GIVBubble.h"
#include "game/GIVisualSpace.h"
#include "game/GLevelConfig.h"
#include "game/GPath.h"
#include "game/GPhysicalSpace.h"
#include "game/GRandomInt.h"
#include "game/GScoreCounter.h"
#include "game/GSoundId.h"
#include "game/GTryLeft.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {
// Shorter aims have no direction a float can carry.
constexpr double MIN_AIM_LENGTH = 1e-6 * g_BubbleUnit;
} // namespace

// Without a visual space this reports no banner, so the steps and input handlers that wait for a
// banner to go carry on.
bool GGame::IsBannerShowing() const { return g_VisualSpace && g_VisualSpace->IsBannerShowing(); }

void GGame::PlaySound(int id) const
{
    if (g_Shell) {
        g_Shell->PlaySound(id, false);
    }
}

// The order within a frame is state machine, grid, physics and gun, flying bubble, turtle timer.
// Step therefore notices a landing in the call after the one in which the physics let go of the
// shot. False means that nothing was advanced.
bool GGame::Update(double dt, double)
{
    if (g_VisualSpace && g_VisualSpace->BlocksGameUpdate()) {
        return false;
    }
    if (i_state == RUN_FINISHED) {
        if (g_Shell) {
            g_Shell->Dispatch(GIShell::CMD_GAME_OVER);
        }
        return false;
    }
    if (!IsPaused()) {
        // The finish-level bonus takes the place of Step for this frame: the cleared state is
        // entered here and handled at the next update.
        if (finish_level_bonus_activated) {
            SetState(STATE_LEVEL_CLEARED);
            finish_level_bonus_activated = false;
        } else {
            // Step returns true when the state it has just entered is to be handled within the
            // same frame. A miss and a cleared level do this; the other states wait for the next
            // update.
            while (Step()) {
            }
        }
    }
    // The grid is updated during a pause too and learns of it through SetPaused. An open screen
    // holds back the physics and the gun but not the grid.
    grid->Update(dt);
    const bool screenOpen = g_Shell && g_Shell->IsScreenOpen();
    if (!IsPaused() && !screenOpen) {
        // The physics takes whole milliseconds within its 100 ms frame limit.
        const double ms = std::isnan(dt) ? 0.0 : std::clamp(std::trunc(dt), 0.0, 100.0);
        // NaN has to be replaced before the cast, because clamp lets it through and converting it
        // to int16_t is undefined. A dt of 16.7 becomes 16, 250 becomes 100 and -3 becomes 0.
        physics->Update(int16_t(ms));
        gun->Update(dt);
        if (tries) {
            tries->Update(dt);
        }
        if (FlyBubble) {
            if (mode == 1) {
                static_cast<void>(physics->Trace(1.0));
            }
            const int s = FlyBubble->GetState();
            if (s != BUBBLE_BURST && s != BUBBLE_DEAD) {
                FlyBubble->SetVisible(true);
            }
            FlyBubble->Update(dt);
            // The state is read again because Update may have brought the bubble to Dead. A
            // superman shot, which gets no cell, is released here after its burst.
            if (FlyBubble->GetState() == BUBBLE_DEAD) {
                DropFlyBubble();
            }
        }
    }
    if (turtle_time > 0) {
        turtle_time -= dt;
        // Exactly 0 ends it too: it would never be counted again.
        if (turtle_time <= 0) {
            grid->StopTurtle();
            g_VisualSpace->RemoveBonusIcon(BONUS_TURTLE);
        }
    }
    return true;
}

// Each state's handler runs before its transition test, so the test sees what the handler changed.
// The result tells Update whether to step again at once.
bool GGame::Step()
{
    switch (GameState) {
    case STATE_START:
        OnStateStart();
        SetState(STATE_LEVEL_INTRO);
        return false;
    case STATE_LEVEL_INTRO:
        OnStateLevelIntro();
        StepLevelIntro();
        return false;
    case STATE_LEVEL_END:
        OnStateLevelEnd();
        StepLevelEnd();
        return false;
    case STATE_GAME_END:
        OnStateGameEnd();
        StepGameEnd();
        return false;
    case STATE_AIMING:
        OnStateAiming();
        StepAiming();
        return false;
    case STATE_RESOLVE:
        OnStateResolve();
        StepResolve();
        return false;
    case STATE_COLOUR_GONE: {
        OnStateColourGone();
        // EnterColourGone has rebuilt color_list from the field, so n counts the colours still
        // there. The tries limit is adapted to that count before rows are added.
        const int n = int(color_list.size());
        if (n > 0) {
            if (tries) {
                tries->SetOriginalMaxTryLeft(GLevelConfig::PerColour(try_left, n));
            }
            SetState(STATE_ADD_LINES);
        } else {
            SetState(STATE_LEVEL_CLEARED);
        }
        return false;
    }
    case STATE_MISSED:
        OnStateMissed();
        // Without a tries counter (the arcade game) a miss costs nothing.
        SetState((!tries || tries->UseTry()) ? STATE_AIMING : STATE_ADD_LINES);
        return true;
    case STATE_UNUSED:
        OnStateUnused();
        if (IsDemo()) {
            StartDemo();
        } else {
            i_state = RUN_FINISHED;
        }
        return false;
    case STATE_FLYING:
        OnStateFlying();
        // Once the physics holds no moving bubble the flight is over, and entering Resolve runs
        // LandShot, which gives the bubble its cell.
        if (!physics->HasMovingBubble()) {
            SetState(STATE_RESOLVE);
        }
        return false;
    case STATE_ADD_LINES:
        OnStateAddLines();
        // EnterState has already decided game_over, but the loss waits for an idle grid so that
        // the rows that did fit finish arriving first.
        if (grid->GetState() == GRID_IDLE) {
            SetState(game_over ? STATE_LOST : STATE_AIMING);
        }
        return false;
    case STATE_LEVEL_CLEARED:
        OnStateLevelCleared();
        SetState(STATE_LEVEL_END);
        return true;
    case STATE_LOST:
        OnStateLost();
        SetState(STATE_LEVEL_END);
        return false;
    default:
        return false;
    }
}

// Holds the intro until input is acknowledged or, in a demo, until the wait has been counted down
// to 0.
void GGame::StepLevelIntro()
{
    if (grid->GetState() == GRID_IDLE) {
        grid->SetFinished();
    }
    int fallbackWait = DEMO_WAIT_STEPS;
    // The reference makes the countdown carry on in the shell from step to step. The local
    // fallback starts afresh at each call.
    int& wait = g_Shell ? g_Shell->demoWait : fallbackWait;
    if (wait < 0) {
        wait = DEMO_WAIT_STEPS;
    }
    if (IsDemo()) {
        --wait;
    }
    if (input_ack <= 0 && wait > 0) {
        return;
    }
    const std::string bonusInfo = levelConfig ? levelConfig->GetBonusInfo() : std::string();
    bool showInfo = false;
    if (g_Shell) {
        GGameOptions& options = g_Shell->Options();
        options.BonusInfoName = bonusInfo;
        showInfo = !IsDemo() && !bonusInfo.empty() && options.iShowBonusInfo;
    }
    if (showInfo) {
        g_VisualSpace->ShrinkLevelBanner();
        g_Shell->Dispatch(GIShell::CMD_BONUS_INFO);
        gun->SetVisible(false);
    } else {
        gun->SetVisible(true);
    }
    SetState(STATE_AIMING);
    // CanShoot refuses a shot while input_ack is 0 or more, so it must go back to -1 before play.
    // The wait is refilled for the next intro.
    input_ack = -1;
    wait = DEMO_WAIT_STEPS;
}

void GGame::StepLevelEnd()
{
    // ClearField was started on entry, so neither the next level nor the game end may begin until
    // the grid has settled.
    const int g = grid->GetState();
    if (g != GRID_IDLE && g != GRID_FINISHED) {
        return;
    }
    if (!is_ok_game || game_over) {
        SetState(STATE_GAME_END);
    } else if (!IsBannerShowing()) {
        // At INT_MAX the same level number is used again, because adding 1 would overflow.
        StartLevel(LevelNumber < INT_MAX ? LevelNumber + 1 : LevelNumber);
    }
}

void GGame::StepGameEnd()
{
    if (IsDemo()) {
        StartDemo();
        return;
    }
    if (input_ack == 0) {
        return;
    }
    if (!is_ok_game) {
        i_state = RUN_FINISHED;
    } else {
        // With is_ok_game set, the level end starts the next level, provided game_over is clear; a
        // key or mouse press clears it when no banner shows.
        SetState(STATE_LEVEL_END);
    }
}

void GGame::StepAiming()
{
    // AcknowledgeInput leaves -1 alone, so clicks made while aiming are not taken as
    // acknowledgements and do not block CanShoot.
    input_ack = -1;
    // A field still being built is empty, not cleared.
    if (grid->GetState() != GRID_BORN && grid->IsCleared(false) && !IsBannerShowing()) {
        SetState(STATE_LEVEL_CLEARED);
    }
    if (is_color_removed) {
        SetState(STATE_COLOUR_GONE);
    }
}

// A finished and cleared field ends the level. Otherwise the shot is judged only on an idle grid,
// and one without a result passes through Missed, which can cost a try.
void GGame::StepResolve()
{
    const int g = grid->GetState();
    if (g == GRID_FINISHED && grid->IsCleared(false) && !IsBannerShowing()) {
        SetState(STATE_LEVEL_CLEARED);
        return;
    }
    if (g != GRID_IDLE) {
        return;
    }
    if (!is_shoot_resultative) {
        SetState(STATE_MISSED);
    } else {
        SetState(is_color_removed ? STATE_COLOUR_GONE : STATE_AIMING);
    }
}

void GGame::OnStateAiming()
{
    if (IsDemo()) {
        if (gun->IsReady()) {
            StepComputerPlayer();
        }
        return;
    }
    path->SetFirstSegmentOnly(gun->GetCurrentKind() == BONUS_SUPERMAN);
}

void GGame::OnStateResolve()
{
    // The check waits for an idle grid and comes just before StepResolve reads is_color_removed in
    // the same step.
    if (grid->GetState() == GRID_IDLE) {
        CheckColours(true, true);
    }
}

// Returns false when the entry action has itself called SetState to go elsewhere, or when there is
// no shot to land.
bool GGame::EnterState(int s)
{
    switch (s) {
    case STATE_LEVEL_INTRO:
        g_VisualSpace->ShowLevelNumber(LevelNumber);
        grid->BuildLevel(lines_to_appear);
        if (tries) {
            tries->Show();
        }
        input_ack = 0;
        PlaySound(SOUND_LEVEL_INTRO);
        return true;
    case STATE_LEVEL_END:
        grid->ClearField();
        path->SetActive(false);
        if (tries) {
            tries->Hide();
        }
        if (FlyBubble) {
            // The shot is burst, not released, so that its end can play out; Update drops it once
            // it is Dead.
            FlyBubble->SetState(BUBBLE_BURST);
        }
        g_VisualSpace->VanishBonusIcons();
        gun->SetVisible(false);
        return true;
    case STATE_GAME_END:
        path->SetActive(false);
        input_ack = 0;
        grid->SetFinished();
        if (!IsDemo()) {
            g_VisualSpace->ShowLost();
        }
        PlaySound(SOUND_LOST);
        return true;
    case STATE_AIMING:
        return EnterAiming();
    case STATE_RESOLVE:
        return LandShot();
    case STATE_COLOUR_GONE:
        return EnterColourGone();
    case STATE_ADD_LINES: {
        const int n = int(color_list.size());
        // If 3 rows are wanted and 2 are free, k is 2 and game_over becomes true: two rows are
        // still added, and Step then goes to Lost. With 3 or more free, play goes on.
        const int wanted = GLevelConfig::PerColour(num_add_lines, n);
        const int k = std::min(grid->FreeRows(), wanted);
        game_over = k < wanted;
        grid->AddLines(k, &color_list);
        return true;
    }
    case STATE_LEVEL_CLEARED:
        finish_level_bonus_activated = false;
        is_ok_game = true;
        grid->SetFinished();
        g_VisualSpace->ShowLevelDone(0);
        PlaySound(SOUND_LEVEL_CLEARED);
        gun->SetVisible(false);
        return true;
    case STATE_LOST:
        finish_level_bonus_activated = false;
        is_ok_game = false;
        game_over = true;
        grid->ClearField();
        gun->SetVisible(false);
        return true;
    default: // Start, Missed, Unused and Flying have no entry action.
        return true;
    }
}

bool GGame::EnterAiming()
{
    g_VisualSpace->StopParticleStreams();
    // StepLevelIntro leaves the built field finished. It has to be idle again, since Resolve and
    // Add Lines judge their outcome only on an idle grid.
    if (grid->GetState() == GRID_FINISHED) {
        grid->SetIdle();
    }
    if (grid->FreeRows() < 1) {
        SetState(STATE_LOST);
        return false;
    }
    // The kind is drawn first because the choice of colour depends on it.
    const int kind = ChooseBonusID();
    gun->Recharge(ChooseColour(kind, &color_list), kind);
    // The count is lowered before the test, so a value of 2 keeps the multiplier for two aims (1,
    // then 0) and the third resets it to 1.
    --multiply_score_turns;
    if (multiply_score_turns < 0) {
        multiply_score_coeff = 1;
        g_VisualSpace->RemoveBonusIcon(BONUS_MULTIPLY_SCORE);
    }
    // Here the test comes before the decrement, so a value of 2 shows the path for three aims (at
    // 2, 1 and 0). The count then rests at -1.
    if (show_path_bonus_turns >= 0) {
        --show_path_bonus_turns;
        path->SetActive(true);
    } else {
        path->SetActive(false);
        g_VisualSpace->RemoveBonusIcon(BONUS_SHOW_PATH);
    }
    // GameState still holds the state being left, which limits this animation to the first aim of
    // a level.
    if (GameState == STATE_LEVEL_INTRO) {
        gun->StartShotAnim();
    }
    g_VisualSpace->RemoveBonusIcon(BONUS_COLOR_DESTROY);
    return true;
}

bool GGame::EnterColourGone()
{
    if (new_color_list.empty()) {
        SetState(STATE_LEVEL_CLEARED);
        return false;
    }
    // The list is rebuilt from the field before the weights are set, because the per-colour tables
    // are read by the number of colours left.
    color_list.clear();
    grid->CollectColours(color_list);
    const int n = int(color_list.size());
    grid->SetWeights(GLevelConfig::PerColour(white_coeffs, n), GLevelConfig::PerColour(black_coeffs, n),
                     GLevelConfig::PerColour(remove_lines_bonus_coeffs, n),
                     GLevelConfig::PerColour(finish_level_bonus_coeffs, n), DoubleScoreBonusCoeff, ShowPathBonusCoeff,
                     timer_bomb_coeff, destroy_color_bonus_coeff, explode_bombs_bonus_coeff, turtle_coeff);
    PlaySound(SOUND_COLOUR_GONE);
    // Without this reset StepAiming would enter this state again for the same colour.
    is_color_removed = false;
    g_VisualSpace->ShowLevelDone(n);
    return true;
}

// Turns the stopped shot into its effect on the field and sets is_shoot_resultative, from which
// StepResolve decides whether the shot was a miss.
bool GGame::LandShot()
{
    if (!FlyBubble) {
        return false;
    }
    if (GIVBubble* v = FlyBubble->Visual()) {
        v->flying = false;
    }
    if (FlyBubble->GetBonusID() == BONUS_SUPERMAN) {
        // Not placed: it bursts where it stopped and stays held until Dead.
        FlyBubble->SetState(BUBBLE_BURST);
        FlyBubblePos = -1;
        is_shoot_resultative = true;
        GameState = STATE_RESOLVE;
        grid->DropFloating();
        return true;
    }
    FlyBubblePos = physics->SnapFlyingBubble();
    // On success the grid takes the pointer and FlyBubble becomes empty, so the code below reaches
    // the bubble through its cell. On refusal FlyBubble still holds it and can be burst.
    if (!grid->PlaceBubble(FlyBubble, FlyBubblePos)) {
        // No free cell for the shot: the game cannot go on, so it is lost
        // rather than left flying.
        FlyBubble->SetState(BUBBLE_BURST);
        FlyBubblePos = -1;
        game_over = true;
        SetState(STATE_LOST);
        return false;
    }
    const int pos = FlyBubblePos;
    GBubble* shot = grid->Cell(pos);
    // The grid owns the bubble from here; the physics must not keep it.
    if (physics->GetMovingBubble() == shot) {
        static_cast<void>(physics->TakeMovingBubble());
    }
    if (shot->GetBonusID() == BONUS_REPAINT) {
        is_shoot_resultative = true;
        const int colour = shot->GetColor();
        grid->RepaintCluster(pos, colour, false);
        // The first call repaints from the shot's own cell; these calls append the groups around
        // it, two sides on each axis. A negative index means there is no neighbour on that side.
        for (int axis = 0; axis < grid->GetAxisCount(); ++axis) {
            for (int side = -1; side <= 1; side += 2) {
                const int n = grid->Neighbour(pos, axis, side);
                if (n >= 0) {
                    grid->RepaintCluster(n, colour, true);
                }
            }
        }
        PlaySound(SOUND_NO_BURST);
    } else if (shot->GetColor() == COLOUR_JOKER) {
        // The loop does not stop at the first group of three or more, so with several the last one
        // in axis order decides the joker's colour.
        int chosen = -1;
        for (int axis = 0; axis < grid->GetAxisCount(); ++axis) {
            for (int side = -1; side <= 1; side += 2) {
                const int n = grid->Neighbour(pos, axis, side);
                if (n < 0 || !grid->Cell(n)) {
                    continue;
                }
                cluster.clear();
                grid->FindCluster(n, cluster, false);
                if (cluster.size() >= 3) {
                    chosen = n;
                }
            }
        }
        if (chosen >= 0) {
            // The joker must take the group's colour before BurstCluster starts from its cell.
            shot->SetColor(grid->Cell(chosen)->GetColor(), false);
            grid->BurstCluster(pos);
            is_shoot_resultative = true;
        } else {
            is_shoot_resultative = false;
        }
    } else {
        cluster.clear();
        grid->FindCluster(pos, cluster, false);
        if (cluster.size() >= 3) {
            grid->BurstCluster(pos);
            is_shoot_resultative = true;
        } else {
            is_shoot_resultative = false;
            grid->DropFloating();
            PlaySound(SOUND_NO_BURST);
        }
    }
    FlyBubblePos = -1;
    return true;
}

// A reloading gun is accepted because Shoot completes the reload itself. During a demo only shots
// not made by the player pass.
bool GGame::CanShoot(bool byPlayer) const
{
    const bool running = i_state == RUN_PLAYING || i_state == RUN_DEMO;
    return running && grid->GetState() != GRID_BORN && GameState == STATE_AIMING &&
           (gun->IsReady() || gun->IsReloading()) && input_ack < 0 && !(byPlayer && IsDemo());
}

void GGame::Shoot(double x, double y, bool byPlayer)
{
    if (!CanShoot(byPlayer)) {
        return;
    }
    // A superman shot may still be bursting in FlyBubble and is released before the new shot takes
    // its place.
    DropFlyBubble();
    if (gun->IsReloading()) {
        // The rest of the reload is run through in one update, so the gun can supply its bubble at
        // once.
        gun->Reset();
        gun->Update(RELOAD_FINISH_MS);
    }
    std::unique_ptr<GBubble> shot = gun->CreateShotBubble();
    if (!shot) {
        return;
    }
    // The game owns the bubble in flight and the physics gets a plain pointer, which makes
    // DropFlyBubble necessary on the refusal below.
    FlyBubble = std::move(shot);
    physics->SetMovingBubble(FlyBubble.get());
    // The field lies toward smaller y: an aim at or below the launcher's point
    // (rounding would send the shot down), one without a length, or one that meets
    // no wall (not a number) gives the shot nowhere to go. It is refused.
    const GVector2 launcher = gun->GetPosition();
    const GVector2 toward(x - launcher.x, y - launcher.y);
    // The negated comparisons also catch NaN, for which a plain less-than test would be false.
    // With the launcher at y 400, an aim at 400 or 410 is refused and one at 390 goes on to the
    // length test.
    if (!(y < launcher.y) || !(toward.Length() >= MIN_AIM_LENGTH) || physics->TraceShot(x, y, 1.0) < 0) {
        DropFlyBubble();
        return;
    }
    // The gun is told of the shot only after the aim has been accepted.
    gun->OnFire();
    if (GIVBubble* v = FlyBubble->Visual()) {
        v->flying = true;
    }
    path->SetActive(false);
    SetState(STATE_FLYING);
    // In sniper mode the score counts shots, one for each accepted aim, and stops at INT_MAX.
    if (is_sniper_mode) {
        const int value = score->GetValue();
        score->SetValue(value < INT_MAX ? value + 1 : value);
    }
}

// input_ack is -1 when no input is awaited, 0 while a state waits and 1 once input has come. Only
// a waiting state can be acknowledged.
void GGame::AcknowledgeInput()
{
    if (input_ack != -1) {
        input_ack = 1;
    }
}

void GGame::OnMouseDown(int, int)
{
    if (!IsBannerShowing()) {
        game_over = false;
    }
}

void GGame::OnMouseUp(int, int)
{
    // The click that ends a demo or a pause is used up by that and does not also acknowledge a
    // waiting state.
    if (IsDemo()) {
        StopDemo();
        return;
    }
    if (IsPaused()) {
        Resume();
        return;
    }
    if (!IsBannerShowing()) {
        AcknowledgeInput();
        gun->SetVisible(true);
    }
}

void GGame::OnKeyDown(int, int)
{
    if (IsDemo()) {
        StopDemo();
    }
    if (IsPaused()) {
        Resume();
    }
    if (!IsBannerShowing()) {
        AcknowledgeInput();
        game_over = false;
    }
}

void GGame::OnKeyUp(int key, int)
{
    if (IsDemo()) {
        StopDemo();
    }
    if (IsPaused()) {
        Resume();
    }
    if (IsBannerShowing()) {
        return;
    }
    AcknowledgeInput();
    if (key == PAUSE_KEY) {
        if (!IsPaused()) {
            Pause();
        }
    } else {
        gun->SetVisible(true);
    }
}

void GGame::Pause()
{
    if (IsPaused()) {
        return;
    }
    // One field holds both demo and paused, so the demo has to end first: Resume always goes back
    // to RUN_PLAYING.
    if (IsDemo()) {
        StopDemo();
    }
    i_state = RUN_PAUSED;
    g_VisualSpace->ShowPause();
    grid->SetPaused(true);
    if (g_Shell) {
        g_Shell->PauseMusic();
    }
    gun->SetVisible(true);
    if (g_Shell) {
        g_Shell->SetFrameRate(PAUSED_FRAME_MS, true);
    }
}

void GGame::Resume()
{
    if (!IsPaused()) {
        return;
    }
    i_state = RUN_PLAYING;
    g_VisualSpace->EndPause();
    grid->SetPaused(false);
    if (g_Shell) {
        g_Shell->ResumeMusic();
        g_Shell->SetFrameRate(PLAY_FRAME_MS, false);
    }
}
