#pragma once

#include <memory>

// A texture image: the pixels in main memory (bottom row first), their size
// and layout, the OpenGL name once the renderer has uploaded them, and the
// sampling settings. Shared between texture states through handles.
class OTexObject {
public:
    // Image flags.
    static constexpr int FLAG_FREE_AFTER_UPLOAD = 0x1;
    static constexpr int FLAG_UPLOAD_PENDING = 0x2;

    OTexObject() = default;
    virtual ~OTexObject();
    OTexObject(const OTexObject&) = delete;
    OTexObject& operator=(const OTexObject&) = delete;

    // Frees the pixels and, with a current renderer, deletes the OpenGL
    // texture; the size becomes 0 × 0.
    virtual void Release();

    // 1 one-dimensional, 2 two-dimensional, 3 cube map, 4 three-dimensional.
    int target = 2;
    // 9 RGB, 10 RGBA, anything else one luminance byte a pixel.
    int dataFormat = 9;
    // 1 luminance, 2 alpha, 3 luminance-alpha, 4 intensity, 9 RGB, else RGBA.
    int internalFormat = 10;
    unsigned int textureName = 0;
    int flags = 0;
    // 0 nearest, 1 linear, 2 to 5 the mipmapped modes.
    unsigned short filterMode = 3;
    // 0 leaves the default.
    unsigned short anisotropy = 0;
    float priority = 0.0f;
    // pitch × height bytes, or none.
    std::unique_ptr<unsigned char[]> pixels;
    int width = 0;
    int height = 0;
    unsigned short bytesPerPixel = 0;
    // Bytes a row, a multiple of 4.
    int pitch = 0;
};
