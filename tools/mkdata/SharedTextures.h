#pragma once

#include "TgaFile.h"

#include <string>

// The pictures the scene and the visuals share: particle and glow sprites,
// the sphere maps, the aiming dot, the cursors, the finish-level symbols and
// the two sea floors. Each is drawn from code with fixed seeds.

// Size of the square sprites and sphere maps.
constexpr int SHARED_TEXTURE_SIZE = 256;
constexpr int CURSOR_SIZE = 64;
constexpr int FLOOR_SIZE = 512;

MkImage DrawParticle();
// The finish-level symbol on a ball of the colour code's tint (0 to 6).
MkImage DrawLevelUp(int colourCode);
// Sphere maps (a disc filling the square): the surroundings as a wet ball
// reflects them, the light spot of the shine shell, and the surface seen from
// below for the water. All three are added to the colour below them, so black
// adds nothing.
MkImage DrawEnvironment();
MkImage DrawShine();
MkImage DrawSurfaceReflection();
MkImage DrawPathDot();
MkImage DrawGlow();
// The game's arrow (bright) and the screens' arrow (frosted glass).
MkImage DrawCursor(bool screen);
// Sand with ripples, stones and shells: the strategy floor warmer, the
// arcade floor cooler.
MkImage DrawFloor(bool arcade);

// Every shared picture into outDir; false when one cannot be written.
[[nodiscard]] bool MakeSharedTextures(const std::string& outDir);
