/*
 * Checks loading, playing and copying of picture clips. The loading tests put a clip file together
 * in memory with MakeClip, from Image and Frame descriptions, and pass it to Load; the refused
 * files are mostly such a file cut short or given one bad number. The playback tests skip the file
 * format: they add blank 2 by 2 frames by hand and drive the clip with Update, whose elapsed time
 * decides when a frame ends and its action runs. Sub-clips report to their parent, so many checks
 * read the parent after a change in the child.
 */
#include "render/OClip.h"
#include "core/OLog.h"
#include "render/OBitmap.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// MakeClip writes the fields in this order, and pixels and mask exactly as given. Their lengths
// are not matched to the size, which lets a test describe a broken image.
struct Image {
    int width;
    int height;
    int kind;
    Bytes pixels; // top row first, blue-green-red; generated when empty
    Bytes mask;   // kinds 4 to 6
};

// One frame record in the file: seven 32-bit numbers, 28 bytes. The field image is an index into
// the file's images, and a transparent value of -1 selects the colour of the top-left pixel.
struct Frame {
    int x = 0;
    int y = 0;
    int image = 0;
    int transparent = -1;
    int action = 0;
    int target = 0;
    int parameter = 0;
};

void Put32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 1001 (0x3E9) becomes E9 03 00 00. The unsigned cast makes -1 come out
        // as four FF bytes.
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    }
}

// The header is 12 bytes of magic and four numbers, 28 bytes in all; the cut positions in
// RefusesMalformedFiles rely on that. An imageCount of -2 means the true number of images, which
// leaves -1 free as a bad count to test.
Bytes MakeClip(const std::vector<Image>& images, const std::vector<std::vector<Frame>>& clips, int imageCount = -2)
{
    Bytes b = {'Z', 'e', 'l', 'm', 'o', 'v', 'a', 'r', ' ', 'c', 'l', 'p'};
    Put32(b, imageCount == -2 ? static_cast<int>(images.size()) : imageCount);
    Put32(b, static_cast<int>(clips.size()));
    Put32(b, 0);
    Put32(b, 0);
    for (const Image& image : images) {
        Put32(b, image.width);
        Put32(b, image.height);
        Put32(b, image.kind);
        Bytes pixels = image.pixels;
        if (pixels.empty()) {
            // Rows follow each other without padding, three bytes a pixel. One negative side makes
            // the product negative, so such an image gets no pixels at all.
            for (int i = 0; i < image.width * image.height * 3; ++i) {
                pixels.push_back(static_cast<uint8_t>(i + 16 * image.kind));
            }
        }
        b.insert(b.end(), pixels.begin(), pixels.end());
        b.insert(b.end(), image.mask.begin(), image.mask.end());
    }
    for (const std::vector<Frame>& frames : clips) {
        Put32(b, static_cast<int>(frames.size()));
        for (const Frame& f : frames) {
            // This order is the record's layout in the file; it must not follow a reordering of
            // the struct.
            for (int v : {f.x, f.y, f.image, f.transparent, f.action, f.target, f.parameter}) {
                Put32(b, v);
            }
        }
    }
    return b;
}

bool Load(OClip& clip, const Bytes& file)
{
    return clip.LoadFromMemory(file.data(), file.size(), "test.clp");
}

TEST(OClip, ImagesWithoutClipListsBecomeFramesInFileOrder)
{
    std::vector<Image> images = {{2, 2, 0, {}, {}}, {3, 1, 0, {}, {}}, {1, 3, 0, {}, {}}};
    // Image 0's top row first pixel is blue 1, green 2, red 3.
    images[0].pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    OClip clip;
    ASSERT_TRUE(Load(clip, MakeClip(images, {})));
    ASSERT_EQ(clip.GetFrameCount(), 3);
    // Width and height are each the largest among the frames, here from different ones: 3 from the
    // second image, 3 from the third.
    EXPECT_EQ(clip.GetWidth(), 3);
    EXPECT_EQ(clip.GetHeight(), 3);
    EXPECT_EQ(clip.GetCurrentFrame(), clip.GetFrame(0));
    const OBitmap& first = *clip.GetFrame(0);
    EXPECT_EQ(first.GetWidth(), 2);
    // Red is the high byte and blue the low one, so the bytes 1, 2, 3 read as 0x030201.
    EXPECT_EQ(first.GetTransparentColor(), 0x030201);
    // The file's first row is the picture's top: stored row 1.
    const uint8_t* p = first.GetPixels();
    // Only the six pixel bytes are compared, as a stored row may be longer than its pixels.
    EXPECT_EQ(Bytes(p + first.GetStride(), p + first.GetStride() + 6), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Bytes(p, p + 6), (Bytes{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(clip.GetFrame(1)->GetWidth(), 3);
    EXPECT_EQ(clip.GetFrame(2)->GetHeight(), 3);
}

TEST(OClip, MaskRowsAreTurnedBottomFirst)
{
    OClip clip;
    ASSERT_TRUE(Load(clip, MakeClip({{2, 2, 5, {}, {0x00, 0xFF, 0xFF, 0x00}}}, {})));
    const OBitmap& frame = *clip.GetFrame(0);
    ASSERT_NE(frame.GetMask(), nullptr);
    // The mask holds one byte a pixel and then width + 1 more: 4 + 3 = 7. The extra three are FF,
    // after the two swapped rows.
    ASSERT_EQ(frame.GetMaskBytes(), 2u * 2 + 2 + 1);
    const uint8_t* mask = frame.GetMask();
    EXPECT_EQ(Bytes(mask, mask + 7), (Bytes{0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(OClip, SeveralClipListsBecomeSubClips)
{
    std::vector<Image> images = {{2, 2, 0, {}, {}}, {4, 1, 0, {}, {}}};
    Frame a;
    a.x = 5;
    a.y = 6;
    a.transparent = 0x123456;
    Frame b;
    b.image = 1;
    b.action = 3;
    b.target = 0;
    b.parameter = 1;
    Frame c;
    c.image = 0; // the same image again: a second frame on one block
    c.transparent = 0x7FFFFFFF;
    OClip clip;
    ASSERT_TRUE(Load(clip, MakeClip(images, {{a, b}, {c}})));
    EXPECT_EQ(clip.GetFrameListSize(), 0u);
    ASSERT_EQ(clip.GetSubClipCount(), 2);
    OClip* first = clip.GetSubClip(0);
    OClip* second = clip.GetSubClip(1);
    EXPECT_EQ(first->GetParent(), &clip);
    EXPECT_EQ(second->GetParent(), &clip);
    ASSERT_EQ(first->GetFrameCount(), 2);
    EXPECT_EQ(first->GetFrame(0)->GetX(), 5);
    EXPECT_EQ(first->GetFrame(0)->GetY(), 6);
    EXPECT_EQ(first->GetFrame(0)->GetTransparentColor(), 0x123456);
    EXPECT_EQ(first->GetFrame(1)->GetAction(), 3);
    EXPECT_EQ(first->GetFrame(1)->GetActionParameter(), 1);
    // Both frames name image 0, so they share one block, and its count of 2 shows that nothing but
    // the frames still holds it.
    EXPECT_EQ(second->GetFrame(0)->GetData().Get(), first->GetFrame(0)->GetData().Get());
    EXPECT_EQ(second->GetFrame(0)->GetData().GetCount(), 2);
    // A colour above 0xFFFFFF counts as -1: the top-left pixel's.
    EXPECT_NE(second->GetFrame(0)->GetTransparentColor(), -1);
    EXPECT_EQ(clip.GetWidth(), 4);
    // After loading, the last list is the current one, not the first.
    EXPECT_EQ(clip.GetCurrentFrame(), second->GetFrame(0));
}

TEST(OClip, RefusesMalformedFiles)
{
    Frame beyond;
    beyond.image = 1;
    Frame negative;
    negative.image = -1;
    // The parts take 28 (header) + 12 (image header) + 12 (pixels) + 4 (mask) + 4 (frame count) +
    // 28 (frame record) = 88 bytes. The short cases below end inside one part each, for instance
    // after 11 of the 12 pixel bytes.
    Bytes good = MakeClip({{2, 2, 4, {}, Bytes(4, 0)}}, {{Frame{}}});
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"short header", Bytes(good.begin(), good.begin() + 27)},
        {"wrong magic", [&good] {
             Bytes b = good;
             b[0] = 'z';
             return b;
         }()},
        {"1001 images", MakeClip({}, {}, 1001)},
        {"negative image count", MakeClip({}, {}, -1)},
        {"negative width", MakeClip({{-1, 2, 0, Bytes(0), {}}}, {})},
        {"negative height", MakeClip({{2, -2, 0, Bytes(0), {}}}, {})},
        {"oversized", MakeClip({{OBitmap::MAX_SIZE + 1, 1, 0, Bytes(3), {}}}, {})},
        {"image count without images", MakeClip({}, {}, 3)},
        {"short pixels", Bytes(good.begin(), good.begin() + 28 + 12 + 11)},
        {"short mask", Bytes(good.begin(), good.begin() + 28 + 12 + 12 + 3)},
        {"short frame count", Bytes(good.begin(), good.begin() + 28 + 12 + 12 + 4 + 2)},
        {"short frame record", Bytes(good.begin(), good.end() - 3)},
        {"index equals the count", MakeClip({{1, 1, 0, {}, {}}}, {{beyond}})},
        {"negative index", MakeClip({{1, 1, 0, {}, {}}}, {{negative}})},
    };
    for (const Case& c : cases) {
        OClip clip;
        // The log is shared by the whole program, so only the difference counts: each refused file
        // must log exactly one error.
        int errors = g_Log.GetErrorCount();
        EXPECT_FALSE(Load(clip, c.file)) << c.name;
        EXPECT_EQ(g_Log.GetErrorCount(), errors + 1) << c.name;
    }
    OClip missing;
    EXPECT_FALSE(missing.LoadFromFile("nowhere.clp"));
}

TEST(OClip, LoadsAThousandImages)
{
    std::vector<Image> images(1000, Image{1, 1, 0, {1, 2, 3}, {}});
    OClip clip;
    ASSERT_TRUE(Load(clip, MakeClip(images, {})));
    EXPECT_EQ(clip.GetFrameCount(), 1000);
}

TEST(OClip, LoadsFromAFile)
{
    TempFolder folder;
    Bytes file = MakeClip({{2, 2, 0, {}, {}}}, {});
    folder.Write("Anim.clp", std::string(file.begin(), file.end()));
    OClip clip;
    // The name differs from the written one in case, so the lookup has to ignore case even where
    // the file system does not.
    ASSERT_TRUE(clip.LoadFromFile("anim.CLP"));
    EXPECT_EQ(clip.GetFrameCount(), 1);
}

std::unique_ptr<OBitmap> Frame2x2()
{
    return std::make_unique<OBitmap>(2, 2);
}

TEST(OClip, UpdateAdvancesEveryFrameDurationAndWraps)
{
    OClip clip;
    for (int i = 0; i < 3; ++i) {
        clip.AddFrame(Frame2x2());
    }
    std::vector<int> seen;
    for (int step = 0; step < 7; ++step) {
        // The default duration is 100: the first half must be remembered for the second to
        // complete a frame.
        clip.Update(50);
        clip.Update(50);
        seen.push_back(clip.GetCurrentFrameIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(clip.GetCurrentFrame(), clip.GetFrame(1));

    // The arguments are action, target, parameter, frame and sub-clip; a sub-clip of -1 means the
    // clip's own frames.
    clip.SetFrameAction(OClip::ACTION_STOP, 0, 0, 7, -1); // past the end: the last frame
    EXPECT_EQ(clip.GetFrame(2)->GetAction(), OClip::ACTION_STOP);
    clip.Update(100);
    EXPECT_EQ(clip.GetCurrentFrameIndex(), 2);
    // The stop takes effect when the last frame's time is up, so that frame stays current instead
    // of wrapping to 0.
    for (int step = 0; step < 5; ++step) {
        clip.Update(100);
    }
    EXPECT_EQ(clip.GetCurrentFrameIndex(), 2);
    EXPECT_TRUE(clip.IsStopped());

    clip.SetFrameDuration(0);
    clip.SelectFrame(0, -1);
    clip.Update(1000);
    EXPECT_EQ(clip.GetCurrentFrameIndex(), 0);
}

TEST(OClip, FrameOffsetsMoveTheParent)
{
    OClip clip;
    OClip* sub = clip.AddSubClip();
    for (int i = 0; i < 2; ++i) {
        sub->AddFrame(Frame2x2());
    }
    sub->GetFrame(0)->SetOffset(-1, 4);
    sub->GetFrame(1)->SetOffset(3, -2);
    clip.SelectFrame(0, 0);
    clip.Update(100); // to frame 1
    clip.Update(100); // back to frame 0
    // One full round adds each frame's offset once: -1 + 3 = 2 and 4 - 2 = 2. The sum lands on the
    // parent's position although the frames belong to the sub-clip.
    EXPECT_EQ(clip.GetPositionX(), 2);
    EXPECT_EQ(clip.GetPositionY(), 2);
}

class HookClip : public OClip {
public:
    // Keeps the arguments of each call, so a test can check both how often the hook ran and what
    // it was given.
    void OnFrameAction(int target, int parameter) override { hooks.emplace_back(target, parameter); }
    std::vector<std::pair<int, int>> hooks;
};

TEST(OClip, FrameActionsJumpBetweenSubClipsAndCallTheHook)
{
    HookClip clip;
    OClip* walk = clip.AddSubClip();
    OClip* rest = clip.AddSubClip();
    for (int i = 0; i < 2; ++i) {
        walk->AddFrame(Frame2x2());
        rest->AddFrame(Frame2x2());
    }
    clip.SetFrameAction(OClip::ACTION_HOOK, 8, 9, 0, 0);
    // For a jump, the target is a sub-clip index and the parameter a frame in it.
    clip.SetFrameAction(OClip::ACTION_JUMP, 1, 1, 1, 0);     // walk's last frame: to rest, frame 1
    clip.SetFrameAction(OClip::ACTION_JUMP_AND_STOP, 0, 0, 1, 1); // rest's last frame: back to walk 0, stop
    clip.SelectFrame(0, 0);

    // A hook does not replace the normal step to the next frame.
    clip.Update(100); // hook, then advance to walk 1
    ASSERT_EQ(clip.hooks.size(), 1u);
    EXPECT_EQ(clip.hooks[0], std::make_pair(8, 9));
    EXPECT_EQ(walk->GetCurrentFrameIndex(), 1);
    EXPECT_EQ(clip.GetCurrentFrame(), walk->GetFrame(1));

    clip.Update(100); // jump to rest frame 1
    EXPECT_EQ(clip.GetCurrentSubClipIndex(), 1);
    EXPECT_EQ(clip.GetCurrentFrame(), rest->GetFrame(1));

    clip.Update(100); // jump back to walk 0 and stop
    EXPECT_EQ(clip.GetCurrentSubClipIndex(), 0);
    EXPECT_EQ(clip.GetCurrentFrame(), walk->GetFrame(0));
    EXPECT_TRUE(clip.IsStopped());
}

TEST(OClip, CopiesShareThePicturesAndKeepTheActions)
{
    OClip source;
    OClip* sub = source.AddSubClip();
    sub->AddFrame(Frame2x2());
    sub->AddFrame(Frame2x2());
    source.SetFrameAction(5, 6, 7, 1, 0);
    source.SetFrameDuration(40);

    OClip copy(source);
    ASSERT_EQ(copy.GetSubClipCount(), 1);
    OClip* copiedSub = copy.GetSubClip(0);
    // The copied sub-clip must point to its new owner; the old pointer would send its changes to
    // the source.
    EXPECT_EQ(copiedSub->GetParent(), &copy);
    EXPECT_EQ(copy.GetFrameCount(), 2);
    EXPECT_EQ(copy.GetCurrentFrame(), copiedSub->GetFrame(0));
    // The source's 40 is not taken over: a copy starts with the default duration.
    EXPECT_EQ(copy.GetFrameDuration(), OClip::FRAME_DURATION);
    EXPECT_EQ(copiedSub->GetFrame(1)->GetData().Get(), sub->GetFrame(1)->GetData().Get());
    EXPECT_EQ(copiedSub->GetFrame(1)->GetAction(), 5);
    EXPECT_EQ(copiedSub->GetFrame(1)->GetActionParameter(), 7);

    // Adding a frame to a clip with sub-clips empties it first.
    copy.AddFrame(Frame2x2());
    EXPECT_EQ(copy.GetSubClipListSize(), 0u);
    EXPECT_EQ(copy.GetFrameCount(), 1);
    // Emptying the copy gave up its share of the picture, so the source's frame is the only holder
    // left.
    EXPECT_EQ(sub->GetFrame(1)->GetData().GetCount(), 1);

    copy = source;
    EXPECT_EQ(copy.GetSubClipListSize(), 1u);
    OClip& alias = copy;
    // Self-assignment: clearing the target before reading the source would lose the sub-clip.
    copy = alias;
    EXPECT_EQ(copy.GetSubClipListSize(), 1u);
}
}
