#pragma once

#include "core/OVector3.h"
#include "scene/OGroupModel.h"

// One of the fish swimming under the field; the scene owns and moves them.
class GVFish : public OGroupModel {
public:
    static constexpr float SWIM_DEPTH = 2.0f;
    static constexpr int MODEL_VARIANTS = 6;

    // At the middle of the lower edge of a field h cells high, heading up.
    void Setup(const float& h);

    // Units a millisecond; exactly zero once the fish rests.
    OVector3 drift;
    // Until the fish re-enters the field; runs only below the field.
    double timer = 0.0;
    int modelIndex = 0;
    // Removed the next time its timer runs out below the field.
    bool leaving = false;
    // The drift is the fourfold one of a fish fleeing the pointer.
    bool scared = false;
};
