#pragma once

#include "core/OPtr.h"
#include "platform/PPath.h"
#include "render/OBitmapData.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The engine's picture: a 24- or 32-bit picture block (one spare row above the
// picture) or a plain pixel block read from a TGA file, with an optional 8-bit
// mask, shared and counted between bitmaps. Rows are stored bottom row first.
// Also carries the fields a clip gives its frames.
class OBitmap {
public:
    // Pictures larger than this either way are refused: no texture is larger,
    // and a hostile size must not reach the allocator.
    static constexpr int MAX_SIZE = 16384;

    // Picture coordinates, 0 at the top; right and bottom exclusive.
    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    OBitmap();
    // A 24-bit picture filled white; empty when the size cannot be made.
    OBitmap(int width, int height);
    // Shares the other's pixel block, with its position and transparent colour.
    OBitmap(const OBitmap& other);
    OBitmap& operator=(const OBitmap&) = delete;
    virtual ~OBitmap();

    void Reset();
    void ReplaceData();
    // fillColor -1 means white (0xFFFFFF); bits 24 or 32.
    [[nodiscard]] bool CreateDIB(int width, int height, int fillColor, int bits);
    bool ShareData(const OBitmap* other);
    void FillRect();
    void FillRect(const Rect& rect);
    // -1 takes the colour of the picture's top-left pixel; any other value is kept.
    void SetTransparentColor(int value);

    // BMP (uncompressed 8-bit palettized, 24- and 32-bit, either row order).
    [[nodiscard]] bool LoadFromFile(const std::string& path, bool keyFromCorner,
                                    PPathOrigin origin = PPathOrigin::DATA);
    // Uncompressed true-colour (24, 32 bit) or grey (8 bit) TGA; pixels red first.
    [[nodiscard]] bool LoadFromTgaFile(const std::string& path, PPathOrigin origin = PPathOrigin::DATA);
    // The same readers over bytes in memory; name is for the log lines.
    [[nodiscard]] bool LoadBmp(const uint8_t* bytes, size_t size, const std::string& name, bool keyFromCorner);
    // reason, when given, receives why a file is refused, in plain words.
    [[nodiscard]] bool LoadTga(const uint8_t* bytes, size_t size, const std::string& name,
                               std::string* reason = nullptr);

    uint8_t* GetPixels() const { return data->pixels.get(); }
    // No drawing context on this platform: a picture can always be written directly.
    bool BeginDraw() { return data->isDib && data->pixels != nullptr; }
    void EndDraw() {}
    void SwapRedBlue();
    [[nodiscard]] bool ConvertTo32(int transparent);

    int GetWidth() const { return data->width; }
    int GetHeight() const { return data->height; }
    int GetBits() const { return data->bits; }
    int GetStride() const { return data->stride; }
    size_t GetPixelBytes() const { return data->pixelBytes; }
    bool HasPixels() const { return data->pixels != nullptr; }
    const uint8_t* GetMask() const { return data->mask.get(); }
    size_t GetMaskBytes() const { return data->maskBytes; }
    const OPtr<OBitmapData>& GetData() const { return data; }
    OBitmapData& EditData() { return *data; }

    int GetX() const { return x; }
    int GetY() const { return y; }
    void SetPosition(int newX, int newY)
    {
        x = newX;
        y = newY;
    }
    int GetFillColor() const { return fillColor; }
    void SetFillColor(int color) { fillColor = color; }
    int GetAction() const { return action; }
    int GetActionTarget() const { return actionTarget; }
    int GetActionParameter() const { return actionParameter; }
    void SetAction(int newAction, int target, int parameter)
    {
        action = newAction;
        actionTarget = target;
        actionParameter = parameter;
    }
    int GetOffsetX() const { return dx; }
    int GetOffsetY() const { return dy; }
    void SetOffset(int newDx, int newDy)
    {
        dx = newDx;
        dy = newDy;
    }
    int GetTransparentColor() const { return transparentColor; }

    static int StrideFor(int width, int bits) { return ((width * bits + 31) & ~31) / 8; }

private:
    OPtr<OBitmapData> data;
    int x = 0;
    int y = 0;
    int fillColor = 0xFFFFFF;
    int action = 0;
    int actionTarget = 0;
    int actionParameter = 0;
    int dx = 0;
    int dy = 0;
    int transparentColor = -1;
};
