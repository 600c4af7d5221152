#pragma once

#include "core/OPtr.h"
#include "render/OTexture.h"
#include "scene/OModel.h"

// The fade cover of a level change: a unit square, scaled over the screen,
// showing a snapshot of a frame with an animated opacity. Its active flag is
// the cover's: while set the scene shows only the cover.
class GVFog : public OModel {
public:
    // 0 fading the snapshot out, 1 faded out, 2 fading it in, 3 done.
    static constexpr int MODE_FADE_OUT = 0;
    static constexpr int MODE_FADED_OUT = 1;
    static constexpr int MODE_FADE_IN = 2;
    static constexpr int MODE_DONE = 3;

    GVFog();
    ~GVFog() override;

    // The blended, unlit square; leaves the cover done and inactive.
    void Create();
    // Modes 0 and 3 set the active flag, 1 and 2 keep it; other values set
    // only the mode.
    void SetMode(int m);
    // A fade runs 0.0025 a millisecond of frames no longer than 50 ms: 400 ms.
    void Update(float dt) override;

    int mode = MODE_DONE;
    OPtr<OTexture> snapshot;
    // Written to the alpha of the material's colours: 1 opaque, 0 clear.
    double alpha = 1.0;

private:
    void ApplyAlpha();
};
