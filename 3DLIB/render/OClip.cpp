/*
 * Builds, copies, loads and plays clips made of picture frames. A clip holds either frames or
 * sub-clips: AddFrame and AddSubClip each drop the other kind. Update gathers time, runs the shown
 * frame's action and moves on through SelectFrame. A sub-clip passes its current frame, stop flag
 * and frame offsets up to its parent. LoadFromFile hands the bytes to LoadFromMemory, which builds
 * the clip through the same AddFrame and AddSubClip calls.
 */
#include "render/OClip.h"

#include "core/OLog.h"
#include "platform/PFile.h"
#include "render/OBitmap.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char MAGIC[12] = {'Z', 'e', 'l', 'm', 'o', 'v', 'a', 'r', ' ', 'c', 'l', 'p'};
constexpr size_t HEADER_SIZE = 28;
constexpr int MAX_COLOUR = 0xFFFFFF;

// Reads little-endian fields and never past the end.
class ClipReader {
public:
    ClipReader(const uint8_t* bytes, size_t count)
        : data(bytes)
        , size(count)
    {
    }
    bool ReadInt(int32_t& value)
    {
        // position never exceeds size, so the subtraction cannot wrap.
        if (size - position < 4) {
            return false;
        }
        const uint8_t* p = data + position;
        value = static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                     | uint32_t(p[3]) << 24);
        position += 4;
        return true;
    }
    // The next count bytes, or null when fewer are left.
    const uint8_t* Take(size_t count)
    {
        if (size - position < count) {
            return nullptr;
        }
        const uint8_t* p = data + position;
        position += count;
        return p;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};
}

OClip::OClip()
{
    Init();
}

OClip::OClip(const OClip& other)
{
    // CopyFrom returns early for a source holding both frames and sub-clips, and the play state
    // must be set even then.
    Init();
    CopyFrom(&other);
}

OClip& OClip::operator=(const OClip& other)
{
    CopyFrom(&other);
    return *this;
}

OClip::~OClip()
{
    Clear();
}

void OClip::OnFrameAction(int, int) {}

void OClip::OnFrameChange() {}

// Resets the play state but not width, height or the two lists. It also clears parent, which is
// why AddFrame and AddSubClip save it and put it back.
void OClip::Init()
{
    currentFrameIndex = 0;
    frameCount = 0;
    currentSubClipIndex = 0;
    subClipCount = 0;
    frameDuration = FRAME_DURATION;
    parent = nullptr;
    currentFrame = nullptr;
    elapsed = 0;
    stopped = 0;
    positionX = 0;
    positionY = 0;
}

// Leaves the counts and indexes as they were, so Init has to follow before the clip is used again.
void OClip::Clear()
{
    while (!frames.empty()) {
        frames.pop_back();
    }
    while (!subClips.empty()) {
        subClips.pop_back();
    }
    // The frame shown was one of those just deleted.
    currentFrame = nullptr;
}

// Takes ownership of the bitmap. Sub-clips are dropped even when the bitmap is null; apart from
// that a null adds nothing.
void OClip::AddFrame(std::unique_ptr<OBitmap> bitmap)
{
    if (!subClips.empty()) {
        OClip* keptParent = parent;
        Clear();
        Init();
        parent = keptParent;
    }
    if (!bitmap) {
        return;
    }
    width = std::max(width, bitmap->GetWidth());
    height = std::max(height, bitmap->GetHeight());
    frames.push_back(std::move(bitmap));
    frameCount = static_cast<int>(frames.size());
    // Each added frame sets the shown frame back to the first.
    currentFrame = frames.front().get();
    // Only the direct parent is updated; it grows to fit and shows this clip's first frame.
    if (parent != nullptr) {
        parent->width = std::max(parent->width, width);
        parent->height = std::max(parent->height, height);
        parent->currentFrame = currentFrame;
    }
}

// The returned pointer is owned by this clip. It stays valid while more sub-clips are added, since
// the list holds pointers and not the clips themselves.
OClip* OClip::AddSubClip()
{
    if (!frames.empty()) {
        OClip* keptParent = parent;
        Clear();
        Init();
        parent = keptParent;
    }
    subClips.push_back(std::make_unique<OClip>());
    OClip* clip = subClips.back().get();
    clip->parent = this;
    subClipCount = static_cast<int>(subClips.size());
    return clip;
}

void OClip::SetFrameAction(int action, int target, int parameter, int frameIndex, int subClipIndex)
{
    if (!frames.empty()) {
        int count = static_cast<int>(frames.size());
        // Any index out of range, such as -1, means the last frame; for sub-clips below it means
        // the first.
        int index = (frameIndex >= 0 && frameIndex < count) ? frameIndex : count - 1;
        frames[static_cast<size_t>(index)]->SetAction(action, target, parameter);
    } else if (!subClips.empty()) {
        subClipCount = static_cast<int>(subClips.size());
        int index = (subClipIndex >= 0 && subClipIndex < subClipCount) ? subClipIndex : 0;
        subClips[static_cast<size_t>(index)]->SetFrameAction(action, target, parameter, frameIndex, subClipIndex);
    }
}

void OClip::SelectFrame(int frameIndex, int subClipIndex)
{
    if (!frames.empty()) {
        elapsed = 0;
        int count = static_cast<int>(frames.size());
        // Falling back to 0 is what makes playback loop: after frame 3 of 4, Update asks for 4 and
        // gets 0.
        currentFrameIndex = (frameIndex >= 0 && frameIndex < count) ? frameIndex : 0;
        // Runs before currentFrame changes, so the hook sees the new index with the old picture.
        // The parent's hook below runs after its currentFrame is set.
        OnFrameChange();
        currentFrame = frames[static_cast<size_t>(currentFrameIndex)].get();
        if (parent != nullptr) {
            parent->currentFrame = currentFrame;
            parent->OnFrameChange();
        }
    } else if (!subClips.empty()) {
        subClipCount = static_cast<int>(subClips.size());
        // -1 keeps the current sub-clip; any other value out of range picks the first.
        if (subClipIndex != -1) {
            currentSubClipIndex = (subClipIndex >= 0 && subClipIndex < subClipCount) ? subClipIndex : 0;
        }
        if (currentSubClipIndex < 0 || currentSubClipIndex >= subClipCount) {
            currentSubClipIndex = 0;
        }
        OClip* sub = subClips[static_cast<size_t>(currentSubClipIndex)].get();
        frameCount = sub->frameCount;
        sub->SelectFrame(frameIndex, -1);
        currentFrameIndex = sub->currentFrameIndex;
        // When the sub-clip holds frames, its SelectFrame has already set currentFrame here and
        // run this hook once; this second call comes with currentFrameIndex up to date.
        OnFrameChange();
    }
}

// Moves at most one step a call. Time beyond frameDuration is dropped, not carried over: with a
// duration of 100, a call with 250 makes one step and starts again from 0. A duration of 0 freezes
// the clip.
void OClip::Update(int elapsedMs)
{
    if (frameDuration == 0) {
        return;
    }
    if (!subClips.empty()) {
        if (currentSubClipIndex >= 0 && currentSubClipIndex < static_cast<int>(subClips.size())) {
            subClips[static_cast<size_t>(currentSubClipIndex)]->Update(elapsedMs);
        }
        return;
    }
    if (frames.empty()) {
        return;
    }
    elapsed += elapsedMs;
    if (elapsed < frameDuration) {
        return;
    }
    int previous = currentFrameIndex;
    // Sub-clips share one stop flag through the parent: it is read here and written back after the
    // action, so a stop in one sub-clip also holds the next one selected.
    if (parent != nullptr) {
        stopped = parent->stopped;
    }
    int index = std::clamp(currentFrameIndex, 0, static_cast<int>(frames.size()) - 1);
    const OBitmap& frame = *frames[static_cast<size_t>(index)];
    int action = frame.GetAction();
    int target = frame.GetActionTarget();
    int parameter = frame.GetActionParameter();
    bool advance = false;
    switch (action) {
    case ACTION_NONE:
        advance = true;
        break;
    case ACTION_STOP:
        stopped = 1;
        break;
    case ACTION_JUMP:
        // A plain jump is ignored while stopped, whereas the jump-and-stop below is carried out
        // regardless. The parameter that keeps the jump inside this clip also differs: -1 here,
        // 1000 there.
        if (stopped == 0) {
            if (parent != nullptr && parameter != -1) {
                parent->SelectFrame(target, parameter);
            } else {
                SelectFrame(target, -1);
            }
        }
        break;
    case ACTION_JUMP_AND_STOP:
        if (parent != nullptr && parameter != 1000) {
            parent->SelectFrame(target, parameter);
        } else {
            SelectFrame(target, -1);
        }
        stopped = 1;
        break;
    case ACTION_HOOK:
        if (parent != nullptr) {
            parent->OnFrameAction(target, parameter);
        } else {
            OnFrameAction(target, parameter);
        }
        advance = true;
        break;
    // An unknown action holds the frame, because advance stays false.
    default:
        break;
    }
    // A single frame is not selected again, so OnFrameChange does not run for it.
    if (advance && stopped == 0 && frames.size() > 1) {
        SelectFrame(currentFrameIndex + 1, -1);
    }
    if (parent != nullptr) {
        parent->stopped = stopped;
    }
    elapsed = 0;
    // The offset of the frame just entered moves the parent, once per change. A jump to another
    // sub-clip leaves this clip's index alone and so adds nothing here.
    if (currentFrameIndex != previous && parent != nullptr && currentFrame != nullptr) {
        parent->positionX += currentFrame->GetOffsetX();
        parent->positionY += currentFrame->GetOffsetY();
    }
}

void OClip::CopyFrom(const OClip* clip)
{
    // Copying from itself must stop here, since Clear would destroy the source. A refused source
    // leaves the present contents in place.
    if (clip == nullptr || clip == this || (!clip->frames.empty() && !clip->subClips.empty())) {
        return;
    }
    Clear();
    Init();
    width = clip->width;
    height = clip->height;
    for (const std::unique_ptr<OBitmap>& source : clip->frames) {
        // The new bitmap shares the source's pixel block, so writing to the pixels of one shows in
        // the other.
        auto frame = std::make_unique<OBitmap>(*source);
        frame->SetAction(source->GetAction(), source->GetActionTarget(), source->GetActionParameter());
        frames.push_back(std::move(frame));
    }
    frameCount = static_cast<int>(frames.size());
    if (!frames.empty()) {
        currentFrame = frames.front().get();
    }
    for (const std::unique_ptr<OClip>& source : clip->subClips) {
        // The copy constructor calls CopyFrom again, so nested sub-clips are copied to full depth.
        // It leaves parent null, hence the next line.
        auto sub = std::make_unique<OClip>(*source);
        sub->parent = this;
        subClips.push_back(std::move(sub));
    }
    subClipCount = static_cast<int>(subClips.size());
    // Mirrors the first sub-clip, as a new copy starts at the beginning and not at the source's
    // current frame.
    if (frames.empty() && !subClips.empty()) {
        frameCount = subClips.front()->frameCount;
        if (frameCount != 0 && !subClips.front()->frames.empty()) {
            currentFrame = subClips.front()->frames.front().get();
        }
    }
}

bool OClip::LoadFromFile(const std::string& path, PPathOrigin origin)
{
    // Done before reading, so a file that cannot be opened leaves an empty clip.
    Clear();
    Init();
    std::vector<uint8_t> bytes;
    if (!PReadFile(path, bytes, origin)) {
        g_Log.Error("OClip  ::LoadFromFile: can't open %s", path.c_str());
        return false;
    }
    return LoadFromMemory(bytes.data(), bytes.size(), path);
}

// A failure among the image records leaves the clip empty; one among the frame records leaves the
// frames added so far.
bool OClip::LoadFromMemory(const uint8_t* bytes, size_t size, const std::string& name)
{
    Clear();
    Init();
    auto fail = [&name](const char* reason) {
        g_Log.Error("OClip  ::LoadFromFile: %s: %s", name.c_str(), reason);
        return false;
    };
    ClipReader in(bytes, size);
    const uint8_t* header = in.Take(HEADER_SIZE);
    if (header == nullptr || std::memcmp(header, MAGIC, sizeof(MAGIC)) != 0) {
        return fail("not a clip file");
    }
    // The two counts follow the 12-byte magic; the last 8 header bytes are not read. Both reads
    // fit these 8 bytes exactly, so their results can be ignored.
    ClipReader fields(header + 12, 8);
    int32_t imageCount = 0;
    int32_t clipCount = 0;
    (void)fields.ReadInt(imageCount);
    (void)fields.ReadInt(clipCount);
    // Checked before the count sizes the two lists below.
    if (imageCount < 0 || imageCount > MAX_IMAGES) {
        return fail("bad image count");
    }

    // Images not yet taken as frames stay owned here and go when the reader returns.
    std::vector<std::unique_ptr<OBitmap>> pending(static_cast<size_t>(imageCount));
    // Still points at an image after pending has given it up to a frame, so that later frames
    // naming it can copy it.
    std::vector<OBitmap*> images(static_cast<size_t>(imageCount));
    for (int32_t i = 0; i < imageCount; ++i) {
        int32_t w = 0;
        int32_t h = 0;
        int32_t kind = 0;
        if (!in.ReadInt(w) || !in.ReadInt(h) || !in.ReadInt(kind)) {
            return fail("short image record");
        }
        // With both sides at most 16384, the largest pixel block is 16384 · 3 · 16384 = 805306368
        // bytes, which fits even a 32-bit size_t.
        if (w < 0 || h < 0 || w > OBitmap::MAX_SIZE || h > OBitmap::MAX_SIZE) {
            return fail("bad image size");
        }
        size_t rowBytes = static_cast<size_t>(w) * 3;
        const uint8_t* pixels = in.Take(rowBytes * static_cast<size_t>(h));
        if (pixels == nullptr) {
            return fail("short pixel data");
        }
        auto bitmap = std::make_unique<OBitmap>(w, h);
        // The pixel bytes were already taken above, so an image without a pixel block is skipped
        // without losing the place in the data.
        if (bitmap->HasPixels()) {
            uint8_t* stored = bitmap->GetPixels();
            size_t stride = static_cast<size_t>(bitmap->GetStride());
            for (int32_t row = 0; row < h; ++row) {
                // The file has the top row first: with h = 3, file row 0 goes to stored row 2.
                // Rows are copied singly because the stored ones are padded to stride.
                std::memcpy(stored + static_cast<size_t>(h - 1 - row) * stride, pixels + row * rowBytes, rowBytes);
            }
        }
        if (kind >= 4 && kind <= 6) {
            size_t maskBytes = static_cast<size_t>(w) * h;
            const uint8_t* mask = in.Take(maskBytes);
            if (mask == nullptr) {
                return fail("short mask data");
            }
            OBitmapData& data = bitmap->EditData();
            // One spare row and one byte more: a 4 × 2 mask takes 8 + 4 + 1 = 13 bytes. The fill
            // with 255 makes the spare part transparent.
            if (!data.AllocateMask(maskBytes + static_cast<size_t>(w) + 1)) {
                return fail("out of memory");
            }
            std::memset(data.mask.get(), 255, data.maskBytes);
            for (int32_t row = 0; row < h; ++row) {
                std::memcpy(data.mask.get() + static_cast<size_t>(h - 1 - row) * w, mask + static_cast<size_t>(row) * w,
                            static_cast<size_t>(w));
            }
        }
        images[static_cast<size_t>(i)] = bitmap.get();
        pending[static_cast<size_t>(i)] = std::move(bitmap);
    }

    // Without clip records each image becomes a frame, in file order.
    if (clipCount == 0) {
        for (std::unique_ptr<OBitmap>& image : pending) {
            image->SetTransparentColor(-1);
            AddFrame(std::move(image));
        }
        return true;
    }
    for (int32_t c = 0; c < clipCount; ++c) {
        int32_t frameTotal = 0;
        if (!in.ReadInt(frameTotal)) {
            return fail("short frame count");
        }
        // A single clip is loaded straight into this one; several become sub-clips.
        OClip* target = clipCount == 1 ? this : AddSubClip();
        for (int32_t f = 0; f < frameTotal; ++f) {
            // In order: x, y, image index, transparent colour, action, its target and its
            // parameter.
            int32_t record[7];
            for (int32_t& field : record) {
                if (!in.ReadInt(field)) {
                    return fail("short frame record");
                }
            }
            int32_t index = record[2];
            if (index < 0 || index >= imageCount) {
                return fail("frame names no image");
            }
            std::unique_ptr<OBitmap>& image = pending[static_cast<size_t>(index)];
            // The first frame to name an image takes it; later ones get a copy sharing its pixels,
            // with a position and action of their own.
            std::unique_ptr<OBitmap> frame = image ? std::move(image)
                                                   : std::make_unique<OBitmap>(*images[static_cast<size_t>(index)]);
            frame->SetPosition(record[0], record[1]);
            // A value above 0xFFFFFF becomes -1, which takes the top-left pixel's colour.
            frame->SetTransparentColor(record[3] <= MAX_COLOUR ? record[3] : -1);
            target->AddFrame(std::move(frame));
            target->SetFrameAction(record[4], record[5], record[6], static_cast<int>(target->frames.size()) - 1, -1);
        }
    }
    return true;
}
