/*
 * Builds a texture's image from a bitmap, from given sizes or from a chunk file, saves it back,
 * and hands the texture to the renderer. Each way of building goes through Create, which puts the
 * new image in place as its last step, so a refused size leaves the old one. Write and ReadImage
 * must agree on the field numbers and on a pixel block of pitch × height bytes, row padding
 * included. Copies of a texture share image, matrices and colour through handles, so a change made
 * inside one of those objects shows in the other copies.
 */
#include "render/OTexture.h"

#include "core/OChunkReader.h"
#include "core/OChunkWriter.h"
#include "core/OLog.h"
#include "core/OMath.h"
#include "render/OBitmap.h"
#include "render/ORenderer.h"

#include <algorithm>
#include <cstring>

#include <climits>
#include <new>

// O3DState is a virtual base, so the 1 given here counts only when an OTexture itself is built; a
// subclass has to initialise O3DState in its own constructor.
OTexture::OTexture(unsigned int flagsLow, unsigned int flagsHigh)
    : O3DState(1), flagsLow(flagsLow), flagsHigh(flagsHigh)
{
}

OTexture::OTexture(const OBitmap& bitmap, int target, unsigned int flagsLow, unsigned int flagsHigh)
    : OTexture(flagsLow, flagsHigh)
{
    const int bits = bitmap.GetBits();
    const int format = bits == 8 ? 4 : (bits == 16 ? 8 : (bits == 24 ? 9 : 10));
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    if (width <= 0 || height <= 0) {
        return;
    }
    // During construction this call reaches OTexture's own Create, even when a subclass is being
    // built. It may refuse the size or find no memory, so the image and its pixels are checked
    // before the copy.
    Create(target, width, height, format, true);
    OTexObject* created = GetImage();
    const unsigned char* source = bitmap.GetPixels();
    if (created == nullptr || created->pixels == nullptr || source == nullptr) {
        return;
    }
    // Row by row: a narrow picture's rows can be shorter than the texture's
    // pitch, and a rounded-down texture is smaller than the picture.
    const long long stride = bitmap.GetStride();
    const long long available = static_cast<long long>(bitmap.GetPixelBytes());
    // The shortest of three lengths wins: the bitmap's stride, its pixels without padding, and the
    // texture's pitch. A 24-bit picture 5 pixels wide has 15 bytes of pixels a row, but its
    // texture is rounded down to 4 pixels with a pitch of 12, so 12 bytes are copied and the fifth
    // pixel is dropped.
    const long long sourceRow = std::min<long long>(stride, static_cast<long long>(width) * ((bits + 7) / 8));
    const long long rowBytes = std::min<long long>(sourceRow, created->pitch);
    const int rows = std::min(height, created->height);
    for (int y = 0; y < rows && rowBytes > 0; ++y) {
        const long long offset = y * stride;
        // Stops before the first row that would reach past the bitmap's own bytes.
        if (offset + rowBytes > available) {
            break;
        }
        std::memcpy(created->pixels.get() + static_cast<size_t>(y) * created->pitch, source + offset,
            static_cast<size_t>(rowBytes));
    }
}

OTexture::OTexture(const OTexture& other) : O3DState(other), flagsLow(other.flagsLow), flagsHigh(other.flagsHigh)
{
    *this = other;
}

// Of the base, only enabled is taken over. writtenFlags is left out because it belongs to this
// object's own pending save, and a writer may still hold a pointer to it.
OTexture& OTexture::operator=(const OTexture& other)
{
    enabled = other.enabled;
    flagsLow = other.flagsLow;
    flagsHigh = other.flagsHigh;
    unit = other.unit;
    image = other.image;
    genPlanes = other.genPlanes;
    eyeMatrix = other.eyeMatrix;
    textureMatrix = other.textureMatrix;
    envColor = other.envColor;
    return *this;
}

OTexture::~OTexture() = default;

// There is no error result: a code not listed, 10 among them, counts as four bytes.
int OTexture::BytesPerPixel(int format)
{
    switch (format) {
    case 1:
    case 2:
    case 4:
        return 1;
    case 3:
    case 5:
    case 8:
        return 2;
    case 6:
    case 9:
        return 3;
    default:
        return 4;
    }
}

// Rounds the row up to whole 32-bit words. Five pixels of format 9 are 120 bits; adding 31 and
// dividing by 32 gives 4 words, so 16 bytes. The product is widened first, as an int would
// overflow at large widths.
long long OTexture::PitchOf(int width, int format)
{
    return ((static_cast<long long>(width) * BytesPerPixel(format) * 8 + 31) / 32) * 32 / 8;
}

// Every refusal returns before image is touched, so callers tell success by looking at GetImage,
// and one that must not mistake an old image for the new one has to empty the handle first, as
// Read does.
void OTexture::Create(int target, int width, int height, int format, bool allocate)
{
    if (width < 1 || height < 1) {
        g_Log.Error("Attempt to create texture with zero size");
        return;
    }
    // A 300×200 request becomes 256×128. From here on only the rounded sizes count, for the pitch
    // and the allocation as well as for the image's own fields.
    const int roundedWidth = FloorPowerOfTwo(width);
    const int roundedHeight = FloorPowerOfTwo(height);
    if (roundedWidth != width || roundedHeight != height) {
        g_Log.Error("Attempt to create texture with size: %dx%d. Rounded down to power of 2: %dx%d\n", width, height,
            roundedWidth, roundedHeight);
    }
    const int bytesPerPixel = BytesPerPixel(format);
    const long long pitch = PitchOf(roundedWidth, format);
    // Compared as long long, before anything is narrowed. Passing this test also means that the
    // pitch alone fits the int it is stored in below.
    if (pitch * roundedHeight > INT_MAX) {
        g_Log.Error("OTexture::Create: texture size %dx%d is too large", roundedWidth, roundedHeight);
        return;
    }
    std::unique_ptr<unsigned char[]> pixels;
    if (allocate) {
        // The nothrow form gives null instead of an exception, so a texture too big for memory
        // ends in a log line with the old image still in place.
        pixels.reset(new (std::nothrow) unsigned char[static_cast<size_t>(pitch * roundedHeight)]);
        if (!pixels) {
            g_Log.Error("OTexture::Create: no memory for a %dx%d texture", roundedWidth, roundedHeight);
            return;
        }
    }
    OTexObject* created = new OTexObject;
    created->target = target;
    created->width = roundedWidth;
    created->height = roundedHeight;
    created->dataFormat = format;
    created->internalFormat = format;
    created->bytesPerPixel = static_cast<unsigned short>(bytesPerPixel);
    created->pitch = static_cast<int>(pitch);
    // Both flags are set even when no pixels were allocated. ReadImage may replace them afterwards
    // with the flags from the file.
    created->flags = OTexObject::FLAG_FREE_AFTER_UPLOAD | OTexObject::FLAG_UPLOAD_PENDING;
    created->pixels = std::move(pixels);
    // The handle takes the new image over. Other textures that shared the previous one keep it.
    image.Reset(created);
}

void OTexture::Apply()
{
    if (g_Renderer != nullptr) {
        g_Renderer->SetTexture(this);
    }
}

namespace {
// A field is looked up by type word and number together, so Write and Read have to use the same
// constants for both.
constexpr uint32_t TYPE_INTEGER = OChunkReader::CODE_INTEGER;
constexpr uint32_t TYPE_IMAGE = OChunkReader::FLAG_HANDLE | OTexture::IMAGE_CHUNK_ID;
constexpr uint32_t TYPE_MATRIX = OChunkReader::FLAG_HANDLE | OChunkReader::CODE_MATRIX;
constexpr uint32_t TYPE_COLOR = OChunkReader::FLAG_HANDLE | OChunkReader::CODE_COLOR;
constexpr uint32_t TYPE_PIXELS = OChunkReader::FLAG_ARRAY | OChunkReader::CODE_INTEGER;

// These numbers identify the values in saved files. If one is changed, Read no longer finds that
// value in existing files and leaves the member as it was.
constexpr uint32_t FIELD_ENABLED = 0;
constexpr uint32_t FIELD_FLAGS = 1;
constexpr uint32_t FIELD_UNIT = 2;
constexpr uint32_t FIELD_IMAGE = 13;
constexpr uint32_t FIELD_TEXTURE_MATRIX = 11;
constexpr uint32_t FIELD_GEN_PLANES = 15;
constexpr uint32_t FIELD_ENV_COLOR = 12;

// The fields of the nested image chunk, apart from those of the texture chunk above.
constexpr uint32_t FIELD_TARGET = 18;
constexpr uint32_t FIELD_DATA_FORMAT = 5;
constexpr uint32_t FIELD_WIDTH = 8;
constexpr uint32_t FIELD_HEIGHT = 9;
constexpr uint32_t FIELD_PIXELS = 10;
constexpr uint32_t FIELD_FILTER = 3;
constexpr uint32_t FIELD_ANISOTROPY = 17;
constexpr uint32_t FIELD_INTERNAL_FORMAT = 4;
constexpr uint32_t FIELD_IMAGE_FLAGS = 16;

// Reads one element when the field has exactly one (or, with anyCount, at
// least one); the value stays as it was otherwise.
template <typename T>
void ReadOne(OChunkReader& reader, uint32_t type, uint32_t field, T& value, bool anyCount = false)
{
    // FindField gives the element count and also makes the field current for ReadField, so no
    // other lookup may come between the two.
    const uint32_t count = reader.FindField(type, field);
    if (count == 0 || (count != 1 && !anyCount)) {
        return;
    }
    T read = value;
    if (reader.ReadField(&read, 1)) {
        value = read;
    }
}

// A new value for the handle when the field holds one; a failed read keeps the old.
template <typename T>
void ReadShared(OChunkReader& reader, uint32_t type, uint32_t field, OPtr<T>& handle, bool exactlyOne)
{
    const uint32_t count = reader.FindField(type, field);
    if (count == 0 || (exactlyOne && count != 1)) {
        return;
    }
    // Reads into a new object instead of through the handle: copies of this texture share the old
    // matrix or colour and would otherwise change with it.
    auto value = std::make_unique<T>();
    if (reader.ReadField(value.get(), 1)) {
        handle.Reset(value.release());
    }
}
}

void OTexture::Write(OChunkWriter& writer, const char* name)
{
    // Joins the two words with the high one on top: flags (3, 1) become 0x100000003. It is a
    // member and not a local because the writer reads it only when the file is saved, so the
    // texture must live until then.
    writtenFlags = (static_cast<uint64_t>(flagsHigh) << 32) | flagsLow;
    writer.BeginChunk(CHUNK_ID, name, this);
    writer.WriteField(TYPE_INTEGER, FIELD_ENABLED, &enabled, 1);
    writer.WriteField(TYPE_INTEGER, FIELD_FLAGS, reinterpret_cast<const int64_t*>(&writtenFlags), 1);
    writer.WriteField(TYPE_INTEGER, FIELD_UNIT, &unit, 1);
    if (OTexObject* picture = image.Get()) {
        // Carries no data; it announces the nested chunk that follows. Read enters the image chunk
        // only when it finds this field with a count of one.
        writer.WriteFieldBytes(TYPE_IMAGE, FIELD_IMAGE, nullptr, 8, 1);
        writer.BeginChunk(IMAGE_CHUNK_ID, nullptr, picture);
        writer.WriteField(TYPE_INTEGER, FIELD_TARGET, &picture->target, 1);
        writer.WriteField(TYPE_INTEGER, FIELD_DATA_FORMAT, &picture->dataFormat, 1);
        writer.WriteField(TYPE_INTEGER, FIELD_WIDTH, &picture->width, 1);
        writer.WriteField(TYPE_INTEGER, FIELD_HEIGHT, &picture->height, 1);
        // An image without pixels in main memory is saved without this field, and ReadImage then
        // makes an image of the same size without allocating any.
        if (picture->pixels != nullptr) {
            writer.WriteField(TYPE_PIXELS, FIELD_PIXELS, picture->pixels.get(),
                static_cast<uint32_t>(picture->pitch) * static_cast<uint32_t>(picture->height));
        }
        writer.WriteField(TYPE_INTEGER, FIELD_FILTER, &picture->filterMode, 1);
        writer.WriteField(TYPE_INTEGER, FIELD_ANISOTROPY, &picture->anisotropy, 1);
        writer.WriteField(TYPE_INTEGER, FIELD_INTERNAL_FORMAT, &picture->internalFormat, 1);
        writer.WriteField(TYPE_INTEGER, FIELD_IMAGE_FLAGS, &picture->flags, 1);
        writer.EndChunk();
    }
    if (textureMatrix) {
        writer.WriteField(TYPE_MATRIX, FIELD_TEXTURE_MATRIX, textureMatrix.Get(), 1);
    }
    if (genPlanes) {
        writer.WriteField(TYPE_MATRIX, FIELD_GEN_PLANES, genPlanes.Get(), 1);
    }
    if (envColor) {
        writer.WriteField(TYPE_COLOR, FIELD_ENV_COLOR, envColor.Get(), 1);
    }
    writer.EndChunk();
}

bool OTexture::Read(OChunkReader& reader, int index)
{
    // Comes before the chunk is entered, so a failed read leaves no image. The matrices and the
    // colour are not emptied: they stay when their fields are absent.
    image.Reset(nullptr);
    if (!reader.BeginChunk(CHUNK_ID, index, this)) {
        return false;
    }
    ReadOne(reader, TYPE_INTEGER, FIELD_ENABLED, enabled);
    // Starts from the present flags, so that splitting the word again below changes nothing when
    // the field is absent.
    int64_t flags = (static_cast<int64_t>(flagsHigh) << 32) | flagsLow;
    ReadOne(reader, TYPE_INTEGER, FIELD_FLAGS, flags);
    flagsLow = static_cast<uint32_t>(static_cast<uint64_t>(flags) & 0xFFFFFFFFu);
    flagsHigh = static_cast<uint32_t>(static_cast<uint64_t>(flags) >> 32);
    ReadOne(reader, TYPE_INTEGER, FIELD_UNIT, unit);
    if (reader.FindField(TYPE_IMAGE, FIELD_IMAGE) == 1) {
        ReadImage(reader);
    }
    ReadShared(reader, TYPE_MATRIX, FIELD_TEXTURE_MATRIX, textureMatrix, false);
    ReadShared(reader, TYPE_MATRIX, FIELD_GEN_PLANES, genPlanes, false);
    ReadShared(reader, TYPE_COLOR, FIELD_ENV_COLOR, envColor, true);
    return reader.EndChunk();
}

void OTexture::ReadImage(OChunkReader& reader)
{
    // Relies on Read having emptied the image: whatever the handle holds after Create was made
    // from this chunk.
    if (!reader.BeginChunk(IMAGE_CHUNK_ID, 0, &image)) {
        return;
    }
    int target = 2;
    int format = 9;
    int width = 0;
    int height = 0;
    ReadOne(reader, TYPE_INTEGER, FIELD_TARGET, target);
    ReadOne(reader, TYPE_INTEGER, FIELD_DATA_FORMAT, format, true);
    ReadOne(reader, TYPE_INTEGER, FIELD_WIDTH, width, true);
    ReadOne(reader, TYPE_INTEGER, FIELD_HEIGHT, height, true);
    // Bounds the sizes before any arithmetic on them. The chunk has already been entered, so this
    // early way out must end it too.
    if (width > MAX_FILE_IMAGE_SIZE || height > MAX_FILE_IMAGE_SIZE) {
        g_Log.Error("OTexture::Read: image of %dx%d in %s is larger than %d, not read", width, height,
            reader.GetFileName().c_str(), MAX_FILE_IMAGE_SIZE);
        reader.EndChunk();
        return;
    }
    const uint32_t pixelCount = reader.FindField(TYPE_PIXELS, FIELD_PIXELS);
    if (pixelCount == 0) {
        Create(target, width, height, format, false);
    } else if (width >= 1 && height >= 1) {
        // The pixel block is made only when the field fills it exactly: a
        // mismatched count leaves the image without a main-memory copy.
        const long long pitch = PitchOf(FloorPowerOfTwo(width), format);
        // The sizes are rounded as Create rounds them. A 5×4 image of format 9 becomes 4×4 with a
        // pitch of 12, so exactly 48 bytes fit; 64 bytes, rows of the unrounded width, would be
        // turned down.
        const bool fits = pitch * FloorPowerOfTwo(height) == static_cast<long long>(pixelCount);
        Create(target, width, height, format, fits);
        OTexObject* created = image.Get();
        // Create is virtual, so the count is checked again against the pitch and height of the
        // image actually made before its block is filled.
        if (fits && created != nullptr && created->pixels != nullptr
            && static_cast<uint64_t>(created->pitch) * static_cast<uint64_t>(created->height) == pixelCount) {
            // FindField made field 10 current again for the read.
            reader.FindField(TYPE_PIXELS, FIELD_PIXELS);
            if (!reader.ReadField(created->pixels.get(), pixelCount)) {
                g_Log.Error("OTexture::Read: the pixels of a %dx%d image in %s cannot be read", width, height,
                    reader.GetFileName().c_str());
            }
        } else if (!fits) {
            g_Log.Error("OTexture::Read: %u pixel bytes in %s do not fill a %dx%d image; pixels not read",
                pixelCount, reader.GetFileName().c_str(), width, height);
        }
    }
    // Has to follow Create, which makes a new object with default sampling and sets its internal
    // format equal to the data format. No image exists here when the size was refused.
    if (OTexObject* created = image.Get()) {
        ReadOne(reader, TYPE_INTEGER, FIELD_FILTER, created->filterMode);
        ReadOne(reader, TYPE_INTEGER, FIELD_ANISOTROPY, created->anisotropy);
        ReadOne(reader, TYPE_INTEGER, FIELD_INTERNAL_FORMAT, created->internalFormat);
        ReadOne(reader, TYPE_INTEGER, FIELD_IMAGE_FLAGS, created->flags, true);
    }
    reader.EndChunk();
}
