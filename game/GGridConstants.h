#pragma once

// Lengths of the game, in bubble units R.
inline constexpr int g_BubbleUnit = 1;

// The grid pitch d: 2.1 R at start-up, the level configuration's "GridDistance"
// from a game's initialisation on.
extern float g_GridDistance;

constexpr float GRID_DISTANCE_AT_START = 2.1f;

// Contact distances of the shot physics, fixed from the start-up values; they do
// not follow later changes of the pitch.
inline constexpr float g_WallContactFar = 0.8f * g_BubbleUnit;
inline constexpr float g_BubbleContactFar = GRID_DISTANCE_AT_START;
inline constexpr float g_WallContactNear = 0.5f * g_BubbleUnit;
inline constexpr float g_BubbleContactNear = GRID_DISTANCE_AT_START / 2;
