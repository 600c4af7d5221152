#pragma once

#include "app/visuals/GVBubble.h"

// The remove-line bonus, and the base of the other bonus visuals: each clones
// its own shared model, with or without the glint overlays.
class GVRemoveLineBonus : public GVBubble {
public:
    void Create(int colour, const float* axisLengths) override;

protected:
    bool SwapsJokerModel() const override { return false; }
    // The body of the class's model; the class's kind is set last, after its
    // colouring, so that a visual of the rules is coloured by the kind it holds.
    void BuildBonus(int colour, const float* axisLengths, short model, bool overlays, int ownKind);
};
