#pragma once

#include <memory>

class GBubble;
class GGame;
class GGrid;

// Builds the bubble class of a kind (GBonusID) with its owner, as the factory,
// the level build and the loaders need it.
class GBubbleKinds {
public:
    // A new bubble of kind in colour, or null for a kind outside 0 to 11. The
    // rock is always black.
    static std::unique_ptr<GBubble> Make(int kind, int colour, GGrid* grid, GGame* game);
};
