/*
 * Builds the bonus's parts for its colour and finishes it.
 */
#include "game/GSupermanBonus.h"

#include "game/GIVBubble.h"

GSupermanBonus::GSupermanBonus(int c)
{
    BuildBonusParts(c);
    FinishBonus(c);
}
