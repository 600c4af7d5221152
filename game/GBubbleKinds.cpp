#include "game/GBubbleKinds.h"

#include "game/GBonusID.h"
#include "game/GBubble.h"
#include "game/GColorDestroyBonus.h"
#include "game/GExplodeBombsBonus.h"
#include "game/GFinishLevelBonus.h"
#include "game/GMultiplyScoreBonus.h"
#include "game/GRemoveLineBonus.h"
#include "game/GRepaintBonus.h"
#include "game/GRock.h"
#include "game/GShowPathBonus.h"
#include "game/GSupermanBonus.h"
#include "game/GTimerBomb.h"
#include "game/GTurtleBonus.h"

GBubble* GBubbleKinds::Make(int kind, int colour, GGrid* grid, GGame* game)
{
    switch (kind) {
    case BONUS_PLAIN: return new GBubble(colour);
    case BONUS_REMOVE_LINE: return new GRemoveLineBonus(colour, grid);
    case BONUS_MULTIPLY_SCORE: return new GMultiplyScoreBonus(colour, game, 2);
    case BONUS_FINISH_LEVEL: return new GFinishLevelBonus(colour, game);
    case BONUS_SHOW_PATH: return new GShowPathBonus(colour, game);
    case BONUS_TIMER_BOMB: return new GTimerBomb(colour, grid);
    case BONUS_COLOR_DESTROY: return new GColorDestroyBonus(colour, grid);
    case BONUS_EXPLODE_BOMBS: return new GExplodeBombsBonus(colour, grid);
    case BONUS_REPAINT: return new GRepaintBonus(colour);
    case BONUS_TURTLE: return new GTurtleBonus(colour, game);
    case BONUS_SUPERMAN: return new GSupermanBonus(colour);
    case BONUS_ROCK: return GRock::Make().release();
    default: return nullptr;
    }
}
