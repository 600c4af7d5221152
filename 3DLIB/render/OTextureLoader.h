#pragma once

#include "platform/PPath.h"

#include <string>

class OBitmap;
class OTexture;

// Textures from pictures. Each returns a new texture for the caller to own
// (a handle adopts it), or null.

// Null when the bitmap has no pixels. With swapRedBlue the bitmap's own
// pixels have red and blue exchanged first.
OTexture* CreateTextureFromBitmap(OBitmap& bitmap, int target, bool swapRedBlue);

// By the extension, in any case: ".bmp" (red and blue swapped when asked),
// ".tga" (already red first), ".jpg", ".clp" (the first frame that exists).
// Any other extension, or none, opens no file and yields null.
OTexture* LoadTexture(const std::string& path, int target, bool swapRedBlue,
    PPathOrigin origin = PPathOrigin::DATA);

// A JPEG decoded into a texture, bottom row first: grey becomes an alpha
// texture, colour an RGB one. A picture that fails part-way yields null with
// a log line rather than a texture of unfilled rows.
OTexture* LoadJpegTexture(const std::string& path, PPathOrigin origin = PPathOrigin::DATA);
