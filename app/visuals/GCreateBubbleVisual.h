#pragma once

#include <memory>

class GVBubble;

// A new visual of the class that shows kind 0 to 11 (11 the rock), without
// models and with kind unset; null for any other kind.
std::unique_ptr<GVBubble> GNewBubbleVisual(int kind);

// The visual of kind 0 to 10 with its kind set and created in colour (null
// for any other kind). With shareMesh false the body gets its own copy of the
// sphere mesh, without display lists.
std::unique_ptr<GVBubble> GCreateBubbleVisual(int colour, int kind, bool shareMesh);
