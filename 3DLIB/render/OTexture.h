#pragma once

#include "core/OMatrix4.h"
#include "core/OPtr.h"
#include "core/OVector4.h"
#include "render/O3DState.h"
#include "render/OTexObject.h"

#include <cstdint>

// The render state that puts an image on one texture unit, with its wrap,
// coordinate-generation and environment flags. Copies share the image and the
// matrices; the image is deleted when its last holder lets go.
class OBitmap;
class OChunkReader;
class OChunkWriter;

class OTexture : public virtual O3DState {
public:
    // Low flag word.
    static constexpr unsigned int CLAMP_S = 0x10;
    static constexpr unsigned int CLAMP_T = 0x20;
    static constexpr unsigned int CLAMP_R = 0x40;
    static constexpr unsigned int CLAMP_MASK = 0xF0;
    static constexpr unsigned int GEN_OBJECT_LINEAR_S = 0x10000; // << 0..3 for s, t, r, q
    static constexpr unsigned int GEN_EYE_LINEAR_S = 0x100000;
    static constexpr unsigned int GEN_SPHERE_MAP_S = 0x1000000;
    // High flag word: the texture environment.
    static constexpr unsigned int ENV_MODULATE = 0x1;
    static constexpr unsigned int ENV_REPLACE = 0x2;
    static constexpr unsigned int ENV_DECAL = 0x4;
    static constexpr unsigned int ENV_BLEND = 0x8;
    static constexpr unsigned int ENV_ADD = 0x10;
    static constexpr unsigned int ENV_SUBTRACT = 0x20;
    static constexpr unsigned int ENV_DOT3 = 0x40;

    static constexpr uint32_t CHUNK_ID = 33;
    static constexpr uint32_t IMAGE_CHUNK_ID = 41;
    // Images from files larger than this either way are refused before any
    // size is computed from them.
    static constexpr int MAX_FILE_IMAGE_SIZE = 16384;

    // The usual flags are (3, 1).
    OTexture(unsigned int flagsLow, unsigned int flagsHigh);
    // An image from the bitmap's pixels (8 bits → intensity, 16 → format 8,
    // 24 → RGB, else RGBA); none when the bitmap has no size. Rows are copied
    // one by one, cut to the rounded-down texture where the sizes differ.
    OTexture(const OBitmap& bitmap, int target, unsigned int flagsLow, unsigned int flagsHigh);
    OTexture(const OTexture& other);
    OTexture& operator=(const OTexture& other);
    ~OTexture() override;

    // Chunk 33, with the image as nested chunk 41.
    virtual void Write(OChunkWriter& writer, const char* name);
    // Empties the image first; false only when the chunk cannot be entered.
    [[nodiscard]] virtual bool Read(OChunkReader& reader, int index);
    // A new image of the sizes rounded down to powers of two, with pitch
    // rounded up to 4 bytes; a zero size is refused with a log line and keeps
    // the old image. With allocate the pixels exist but are not cleared.
    virtual void Create(int target, int width, int height, int format, bool allocate);

    void ReleaseImage() { image.Reset(nullptr); }
    OTexObject* GetImage() const { return image.Get(); }

    void Apply() override;

    // Bytes a pixel of an image format: 1, 2, 4 → 1; 3, 5, 8 → 2; 6, 9 → 3; else 4.
    static int BytesPerPixel(int format);
    // Bytes a row of width pixels, rounded up to a multiple of 4.
    static long long PitchOf(int width, int format);

    unsigned int flagsLow;
    unsigned int flagsHigh;
    unsigned short unit = 0;
    OPtr<OTexObject> image;
    // Rows of four floats in glLoadMatrixf order: the planes for s, t, r, q.
    OPtr<OMatrix4> genPlanes;
    // The view under which eye-linear planes are given; not persisted.
    OPtr<OMatrix4> eyeMatrix;
    OPtr<OMatrix4> textureMatrix;
    OPtr<OVector4> envColor;

private:
    void ReadImage(OChunkReader& reader);

    // The flags as one word for the writer, which keeps a pointer to the
    // value until the file is saved.
    uint64_t writtenFlags = 0;
};
