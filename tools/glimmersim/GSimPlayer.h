#pragma once

#include "game/GVector2.h"

#include <optional>

class GGame;

// A plain computer player for the simulator: it aims at the free cell where
// the launcher's bubble joins the largest group of its colour, preferring
// cells that a straight shot reaches without touching other bubbles.
class GSimPlayer {
public:
    // The aim point for the current shot, or none when the field offers no cell.
    static std::optional<GVector2> ChooseAim(GGame& game);
};
