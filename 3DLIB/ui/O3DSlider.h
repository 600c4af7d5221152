#pragma once

#include "ui/O3DButton.h"
#include "ui/OSlider.h"


// A 3D slider: a track and a thumb button of the scene. The thumb's models
// hang in an animated group whose pose at time t shows the thumb at value t;
// the path is measured once, at the first Refresh that finds that group.
class O3DSlider : public OSlider<O3DButton> {
public:
    // Without a scene the slider has no buttons.
    O3DSlider(OGroupModel* scene, const char* trackNormal, const char* trackActive, const char* trackPressed,
        const char* thumbNormal, const char* thumbActive, const char* thumbPressed);

    void Refresh() override;
    void SetValue(float v) override;

private:
    // The animated group of the thumb's shown model, or null.
    OModel* ThumbGroup() const;
};
