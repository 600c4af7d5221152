#pragma once

#include "app/scene/GParticle.h"

#include <memory>
#include <vector>

// Two columns of ten emitters, left and right of the field. Built disabled;
// only while enabled does the scene update and draw them, and the game only
// ever disables them.
class GVParticleStreams {
public:
    static constexpr int EMITTERS = 20;

    // Makes EMITTERS new emitters waiting for their first cycle, in place of
    // the old ones.
    void Init(int width, int height);
    // Places the columns beside a field of the stored size (x, y: the
    // launcher, kept but not used by the placing).
    void SetPosition(double x, double y);
    void SetEnabled(bool on) { enabled = on; }
    void Update(float dt);

    bool enabled = false;
    std::vector<std::unique_ptr<GParticle>> emitters;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    // In cells, used directly as lengths.
    int fieldWidth = 0;
    int fieldHeight = 0;
};
