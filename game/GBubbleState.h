#pragma once

// The animation state of a bubble; stored as "state". 4 and 7 never occur.
enum GBubbleState : int {
    BUBBLE_APPEAR_NEW_ROW = 0,
    BUBBLE_APPEAR_LEVEL = 1,
    BUBBLE_BURST = 2,
    BUBBLE_RECOLOUR = 3,
    BUBBLE_NORMAL = 5,
    BUBBLE_FALL = 6,
    BUBBLE_DEAD = 8, // its owner deletes it
    BUBBLE_REPAINT = 9,
};
