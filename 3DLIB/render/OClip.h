/*
 * Holds the state of one animation clip: its size and position, the frame and sub-clip now
 * selected, a stop flag, and the time counters behind Update. A clip owns its bitmaps and
 * sub-clips through unique_ptr, while the parent link and the current frame are raw pointers that
 * own nothing. AddFrame takes over the bitmap passed to it, whereas the getters lend out raw
 * pointers that the caller must not delete. The selected indices, the stored counts and the two
 * lists are separate fields, so code that changes one has to keep the others in step.
 */
#pragma once

#include "platform/PPath.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A forward declaration is enough here because the constructors, the destructor and the copy
// operations are defined out of line. Destroying a unique_ptr to OBitmap needs the complete type,
// so moving one of them into this header would also require the bitmap's header.
class OBitmap;

// A frame animation: frames of its own, or sub-clips (one level deep) that
// hold the frames. When a frame's time is up its action runs: advance, stop,
// jump to a frame of this or a sibling sub-clip, or call a hook.
class OClip {
public:
    // The action codes are not contiguous: no name is given to 2, so they can't be used as a dense
    // range from 0 to 5.
    static constexpr int ACTION_NONE = 0;
    static constexpr int ACTION_STOP = 1;
    static constexpr int ACTION_JUMP = 3;
    static constexpr int ACTION_JUMP_AND_STOP = 4;
    static constexpr int ACTION_HOOK = 5;
    static constexpr int MAX_IMAGES = 1000;
    static constexpr int FRAME_DURATION = 100;

    OClip();
    // Copying has to be written by hand, since the unique_ptr lists can't be copied member by
    // member. Declaring it also suppresses the implicit move operations, so std::move on a clip
    // still makes a copy.
    OClip(const OClip& other);
    OClip& operator=(const OClip& other);
    virtual ~OClip();

    // The default origin is taken from the static type at the call, not from the override that
    // runs, so an override should repeat the same default. The result must be checked, as
    // nodiscard asks.
    [[nodiscard]] virtual bool LoadFromFile(const std::string& path, PPathOrigin origin = PPathOrigin::DATA);
    virtual void CopyFrom(const OClip* clip);
    virtual void Update(int elapsedMs);
    virtual void OnFrameAction(int target, int parameter);
    virtual void OnFrameChange();

    // The clip file's contents in memory; name is for the log lines.
    [[nodiscard]] bool LoadFromMemory(const uint8_t* bytes, size_t size, const std::string& name);

    void Init();
    void Clear();
    void AddFrame(std::unique_ptr<OBitmap> bitmap);
    OClip* AddSubClip();
    void SetFrameAction(int action, int target, int parameter, int frameIndex, int subClipIndex);
    void SelectFrame(int frameIndex, int subClipIndex);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetCurrentFrameIndex() const { return currentFrameIndex; }
    // Returns the stored counter, not the length of the list; GetFrameListSize reads the vector
    // itself.
    int GetFrameCount() const { return frameCount; }
    int GetCurrentSubClipIndex() const { return currentSubClipIndex; }
    int GetSubClipCount() const { return subClipCount; }
    bool IsStopped() const { return stopped != 0; }
    int GetFrameDuration() const { return frameDuration; }
    // Stores the value without a range check and leaves the time already elapsed as it is.
    void SetFrameDuration(int ms) { frameDuration = ms; }
    int GetPositionX() const { return positionX; }
    int GetPositionY() const { return positionY; }
    OClip* GetParent() const { return parent; }
    OBitmap* GetCurrentFrame() const { return currentFrame; }
    size_t GetFrameListSize() const { return frames.size(); }
    size_t GetSubClipListSize() const { return subClips.size(); }
    // An index past the end gives null instead of undefined behaviour. A negative int converts to
    // a huge size_t and so gives null too: GetFrame(-1) fails the size test.
    OBitmap* GetFrame(size_t i) const { return i < frames.size() ? frames[i].get() : nullptr; }
    OClip* GetSubClip(size_t i) const { return i < subClips.size() ? subClips[i].get() : nullptr; }

private:
    int width = 0;
    int height = 0;
    int currentFrameIndex = 0;
    int frameCount = 0;
    int currentSubClipIndex = 0;
    int subClipCount = 0;
    uint8_t stopped = 0;
    std::vector<std::unique_ptr<OBitmap>> frames;
    std::vector<std::unique_ptr<OClip>> subClips;
    // Null until set, as for a clip that is not held by another one.
    OClip* parent = nullptr;
    // Points at a bitmap without owning it, so it must be reset or moved whenever that bitmap is
    // destroyed.
    OBitmap* currentFrame = nullptr;
    int positionX = 0;
    int positionY = 0;
    // Starts at FRAME_DURATION, that is 100, and is changed per clip through SetFrameDuration.
    int frameDuration = FRAME_DURATION;
    int elapsed = 0;
};
