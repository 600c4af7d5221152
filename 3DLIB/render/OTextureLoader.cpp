/*
 * Turns picture files into textures, choosing the reader by the path's extension. Bitmaps, TGA
 * files and clip frames are loaded as an OBitmap, whose rows the OTexture constructor copies. JPEG
 * files skip the bitmap: their rows go from the decoder straight into the pixels of a new image.
 * Nothing read from a file is kept apart from the texture, which the caller owns.
 */
#include "render/OTextureLoader.h"

#include "core/OLog.h"
#include "render/OBitmap.h"
#include "render/OClip.h"
#include "render/OJPEG_FileStream.h"
#include "render/OTexture.h"
#include "render/TJPEG_Decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {
// Gives 0 for a component count without a matching format, on which LoadJpegTexture gives up.
int JpegTextureFormat(int components)
{
    switch (components) {
    case 1:
        return 2; // grey values become the alpha of a luminance upload
    case 2:
        return 3;
    case 3:
        return 9;
    case 4:
        return 10;
    default:
        return 0;
    }
}

// The clip's own first frame, else the first frame of the first sub-clip that has one.
OBitmap* FirstFrame(const OClip& clip)
{
    if (OBitmap* frame = clip.GetFrame(0)) {
        return frame;
    }
    // Looks one level down only: sub-clips of sub-clips are not searched.
    for (size_t i = 0; i < clip.GetSubClipListSize(); ++i) {
        const OClip* sub = clip.GetSubClip(i);
        if (sub != nullptr && sub->GetFrame(0) != nullptr) {
            return sub->GetFrame(0);
        }
    }
    return nullptr;
}

OTexture* LoadClipTexture(const std::string& path, int target, bool swapRedBlue, PPathOrigin origin)
{
    OClip clip;
    if (!clip.LoadFromFile(path, origin)) {
        return nullptr;
    }
    OBitmap* frame = FirstFrame(clip);
    if (frame == nullptr) {
        return nullptr;
    }
    // Red and blue are exchanged before the frame is widened, and the call at the end passes false
    // so that they are not exchanged back.
    if (swapRedBlue) {
        frame->SwapRedBlue();
    }
    // A frame that cannot be widened keeps its colours without alpha.
    if (frame->GetMask() != nullptr) {
        (void)frame->ConvertTo32(-1);
    }
    // The pixels are copied into the texture here, while the local clip still exists.
    return CreateTextureFromBitmap(*frame, target, false);
}
}

OTexture* CreateTextureFromBitmap(OBitmap& bitmap, int target, bool swapRedBlue)
{
    if (!bitmap.HasPixels()) {
        return nullptr;
    }
    if (swapRedBlue) {
        bitmap.SwapRedBlue();
    }
    // The result can be a texture without an image, when Create refuses the size or finds no
    // memory, so a pointer that is not null does not prove there is a picture.
    return new OTexture(bitmap, target, 3, 1);
}

OTexture* LoadTexture(const std::string& path, int target, bool swapRedBlue, PPathOrigin origin)
{
    // Takes the last dot of the whole path, folders included: "maps.v2/wall" yields ".v2/wall",
    // which matches no extension and so gives null.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return nullptr;
    }
    const char* extension = path.c_str() + dot;
    if (strcasecmp(extension, ".bmp") == 0) {
        OBitmap bitmap;
        if (!bitmap.LoadFromFile(path, false, origin)) {
            return nullptr;
        }
        return CreateTextureFromBitmap(bitmap, target, swapRedBlue);
    }
    if (strcasecmp(extension, ".tga") == 0) {
        OBitmap bitmap;
        if (!bitmap.LoadFromTgaFile(path, origin)) {
            return nullptr;
        }
        return CreateTextureFromBitmap(bitmap, target, false);
    }
    if (strcasecmp(extension, ".jpg") == 0) {
        // Neither target nor swapRedBlue is passed on: a JPEG becomes a two-dimensional texture
        // whatever the caller asked for.
        return LoadJpegTexture(path, origin);
    }
    if (strcasecmp(extension, ".clp") == 0) {
        return LoadClipTexture(path, target, swapRedBlue, origin);
    }
    return nullptr;
}

OTexture* LoadJpegTexture(const std::string& path, PPathOrigin origin)
{
    OJPEG_FileStream stream;
    if (!stream.Open(path, origin)) {
        return nullptr;
    }
    TJPEG_Decoder decoder;
    // Begin has to succeed before the size and the component count mean anything, so it is tested
    // first.
    if (decoder.Begin(&stream) != 0 || decoder.GetError() != 0 || decoder.GetWidth() == 0
        || decoder.GetHeight() == 0) {
        return nullptr;
    }
    const int format = JpegTextureFormat(decoder.GetComponentCount());
    if (format == 0) {
        return nullptr;
    }
    // Owned here until the end, so each early return below frees the half-built texture.
    auto texture = std::make_unique<OTexture>(3, 1);
    texture->Create(2, decoder.GetWidth(), decoder.GetHeight(), format, true);
    OTexObject* image = texture->GetImage();
    if (image == nullptr || image->pixels == nullptr) {
        return nullptr;
    }
    const int decoderBytes = decoder.GetBytesPerPixel();
    int stored = 0;
    // Runs over the texture's rows, not the picture's. A picture 200 rows high gets a texture of
    // 128, so the top 128 rows are kept and the rest are never decoded; the first goes to row 127,
    // the last to row 0.
    while (stored < image->height) {
        const uint8_t* row = nullptr;
        int rowBytes = 0;
        const int result = decoder.ReadRow(row, rowBytes);
        if (result != 0) {
            g_Log.Error("LoadJpegTexture: %s stops after %d of %d rows (decoder error %d)", path.c_str(), stored,
                image->height, decoder.GetError());
            return nullptr;
        }
        // The picture's top row goes into the texture's last row.
        unsigned char* target = image->pixels.get() + static_cast<size_t>(image->height - 1 - stored) * image->pitch;
        if (image->bytesPerPixel != decoderBytes) {
            // Colour: red, green and blue of each pixel, without the decoder's pad byte.
            const int pixels = std::min(image->width, rowBytes / std::max(decoderBytes, 1));
            const size_t copied = static_cast<size_t>(std::min({3, static_cast<int>(image->bytesPerPixel), decoderBytes}));
            for (int x = 0; x < pixels; ++x) {
                std::memcpy(target + x * image->bytesPerPixel, row + x * decoderBytes, copied);
            }
        } else {
            // Equal pixel sizes let the row be copied whole, cut to the pitch when the picture is
            // wider than the texture.
            std::memcpy(target, row, static_cast<size_t>(std::min(image->pitch, rowBytes)));
        }
        ++stored;
    }
    if (decoder.RanPastEnd()) {
        // Kept: the rows past the data are the filler's, as a cut file is shown.
        g_Log.Print("LoadJpegTexture: %s ends before its last row", path.c_str());
    }
    return texture.release();
}
