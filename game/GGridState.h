#pragma once

// The state of the grid's state machine; stored as "GridState". The game waits
// for Idle or Finished.
enum GGridState : int {
    GRID_BORN = 0,
    GRID_BORN_DELAYED = 1,
    GRID_CLEAR_ALL = 2,
    GRID_IDLE = 3,
    GRID_MOVE = 4,
    GRID_BURST = 5,
    GRID_REPAINT = 6,
    GRID_FALL = 7,
    GRID_FINISHED = 8,
    GRID_BURST_TOP_ROW = 9,
};

constexpr bool IsValidGridState(int state) { return state >= GRID_BORN && state <= GRID_BURST_TOP_ROW; }
