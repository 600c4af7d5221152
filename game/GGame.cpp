#include "game/GGame.h"

void GGame::ScoreBurstBubble(GBubble*) {}

void GGame::ScoreDroppedBubble(GBubble*) {}

bool GGame::UpdateColours() { return true; }

void GGame::SetMultiplyScore(int coeff, int turns)
{
    multiply_score_coeff = coeff;
    multiply_score_turns = turns;
}

void GGame::SetShowPath(int turns) { show_path_bonus_turns = turns; }

void GGame::ActivateFinishLevel() { finish_level_bonus_activated = true; }

void GGame::ActivateTurtle(int) { turtle_time = 1.0; }
