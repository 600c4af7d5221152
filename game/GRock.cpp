/*
 * Makes a rock in black with its companions already created.
 */
#include "game/GRock.h"

std::unique_ptr<GRock> GRock::Make()
{
    auto rock = std::make_unique<GRock>();
    rock->SetColorField(COLOUR_BLACK);
    rock->CreateCompanions(COLOUR_BLACK, true);
    return rock;
}
