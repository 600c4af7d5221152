#pragma once

#include "render/OTexObject.h"
#include "render/OTexture.h"

// A 64 × 64 floor of 8 × 8 squares of pale sand and brown, nearest filtered:
// the water's bending of the floor shows on its edges. The water pictures
// of the scene shot and of the tests lie over it.
inline OTexture CheckerFloor()
{
    OTexture texture(3, 1);
    texture.Create(2, 64, 64, 9, true);
    OTexObject& image = *texture.GetImage();
    image.filterMode = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char* texel = image.pixels.get() + y * image.pitch + 3 * x;
            const bool light = (x / 8 + y / 8) % 2 == 0;
            texel[0] = light ? 230 : 90;
            texel[1] = light ? 205 : 60;
            texel[2] = light ? 160 : 40;
        }
    }
    return texture;
}
