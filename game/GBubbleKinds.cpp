/*
 * Maps a stored or drawn bonus kind to its class and hands each bubble the grid or the game it
 * acts on when activated; kinds that need neither ignore both pointers.
 */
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

#include <memory>

std::unique_ptr<GBubble> GBubbleKinds::Make(int kind, int colour, GGrid* grid, GGame* game)
{
    switch (kind) {
    case BONUS_PLAIN: return std::make_unique<GBubble>(colour);
    case BONUS_REMOVE_LINE: return std::make_unique<GRemoveLineBonus>(colour, grid);
    // The 2 is fixed here, so callers cannot choose another value through this factory.
    case BONUS_MULTIPLY_SCORE: return std::make_unique<GMultiplyScoreBonus>(colour, game, 2);
    case BONUS_FINISH_LEVEL: return std::make_unique<GFinishLevelBonus>(colour, game);
    case BONUS_SHOW_PATH: return std::make_unique<GShowPathBonus>(colour, game);
    case BONUS_TIMER_BOMB: return std::make_unique<GTimerBomb>(colour, grid);
    case BONUS_COLOR_DESTROY: return std::make_unique<GColorDestroyBonus>(colour, grid);
    case BONUS_EXPLODE_BOMBS: return std::make_unique<GExplodeBombsBonus>(colour, grid);
    case BONUS_REPAINT: return std::make_unique<GRepaintBonus>(colour);
    case BONUS_TURTLE: return std::make_unique<GTurtleBonus>(colour, game);
    case BONUS_SUPERMAN: return std::make_unique<GSupermanBonus>(colour);
    // The colour argument is dropped for a rock.
    case BONUS_ROCK: return GRock::Make();
    // An unknown kind, such as 12 from a damaged save, gives null, so callers must test the result
    // before using it.
    default: return nullptr;
    }
}
