#pragma once

#include <string>

struct PpmPicture;

// Checks of the last frame of a played scene against what the scene holds;
// each says what it saw on stdout (and why it failed on stderr).
//   bubbles: every plain bubble at rest has its colour's hue at its projected centre
//   cursor:  the game cursor's arrow has the hue of the launcher's bubble
//   flying:  a shot is in flight
//   line:    the aiming line is up and its dots fall on the picture
//   cover:   with the fade cover up the frame is its snapshot alone, faded
//            by the cover's opacity over the cleared screen
bool IsPlayProbe(const std::string& name);
const char* PlayProbeNames();
// frame: the presented frame; capture: the last picture copied into the
// cover's snapshot (empty before any).
bool RunPlayProbe(const std::string& name, const PpmPicture& frame, const PpmPicture& capture);
