#include "SharedModels.h"
#include "SharedTextures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
int Channel(MkImage& image, int x, int y, int c)
{
    return image.Pixel(x, y)[c];
}
} // namespace

// The glow, shine and sphere maps are added to what is below them: anything
// but black at their corners would light a square around every ball.
TEST(SharedTextures, AddedPicturesAreBlackAtTheirCorners)
{
    const int last = SHARED_TEXTURE_SIZE - 1;
    for (MkImage image : {DrawGlow(), DrawShine(), DrawEnvironment(), DrawSurfaceReflection()}) {
        for (int corner = 0; corner < 4; ++corner) {
            const int x = (corner & 1) * last;
            const int y = (corner >> 1) * last;
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(Channel(image, x, y, c), 0) << "corner " << corner;
            }
        }
    }
}

// Bursts add the droplet sprite (one, one), alpha unused: its colour must
// carry the alpha, or every droplet shows as a lit square.
TEST(SharedTextures, ParticleColourIsPremultipliedAndFadesToBlackAtTheEdge)
{
    MkImage particle = DrawParticle();
    const int last = SHARED_TEXTURE_SIZE - 1;
    const int mid = SHARED_TEXTURE_SIZE / 2;
    EXPECT_GT(Channel(particle, mid, mid, 0), 200);
    for (int y = 0; y < SHARED_TEXTURE_SIZE; ++y) {
        for (int x = 0; x < SHARED_TEXTURE_SIZE; ++x) {
            const bool edge = x == 0 || y == 0 || x == last || y == last;
            for (int c = 0; c < 3; ++c) {
                ASSERT_LE(Channel(particle, x, y, c), Channel(particle, x, y, 3) + 1) << x << "," << y;
                if (edge) {
                    ASSERT_EQ(Channel(particle, x, y, c), 0) << x << "," << y;
                }
            }
        }
    }
}

// The cursor is drawn from its top-left corner: the tip must be there.
TEST(SharedTextures, CursorsHaveTheirTipAtTheTopLeft)
{
    for (MkImage cursor : {DrawCursor(false), DrawCursor(true)}) {
        EXPECT_GT(Channel(cursor, 5, 5, 3), 200);
        EXPECT_EQ(Channel(cursor, CURSOR_SIZE - 2, CURSOR_SIZE - 2, 3), 0);
        EXPECT_EQ(Channel(cursor, CURSOR_SIZE - 2, 2, 3), 0);
    }
}

// The floors stretch over the pool and may repeat: opposite edges meet.
TEST(SharedTextures, FloorsTileWithoutASeam)
{
    for (bool arcade : {false, true}) {
        MkImage floor = DrawFloor(arcade);
        const int last = FLOOR_SIZE - 1;
        long long seam = 0;
        long long inside = 0;
        for (int i = 0; i < FLOOR_SIZE; ++i) {
            for (int c = 0; c < 3; ++c) {
                seam += std::abs(Channel(floor, last, i, c) - Channel(floor, 0, i, c));
                seam += std::abs(Channel(floor, i, last, c) - Channel(floor, i, 0, c));
                inside += std::abs(Channel(floor, 101, i, c) - Channel(floor, 100, i, c));
                inside += std::abs(Channel(floor, i, 101, c) - Channel(floor, i, 100, c));
            }
        }
        // Across the seam no larger a step than between two neighbours inside.
        EXPECT_LT(seam, inside * 2) << (arcade ? "arcade" : "strategy");
    }
}

TEST(SharedTextures, FinishLevelSymbolsTakeTheirColoursTint)
{
    // Red (code 4) is red-dominant at the ball's side, the joker (6) grey.
    MkImage red = DrawLevelUp(4);
    EXPECT_GT(Channel(red, 20, 128, 0), 2 * Channel(red, 20, 128, 2));
    MkImage joker = DrawLevelUp(6);
    EXPECT_NEAR(Channel(joker, 20, 128, 0), Channel(joker, 20, 128, 2), 3);
}

// The generated data is made from code alone: two runs give the same bytes.
TEST(SharedTextures, TwoRunsWriteTheSameBytes)
{
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("shared-" + std::to_string(::getpid()));
    std::vector<std::string> runs;
    for (const char* run : {"a", "b"}) {
        const fs::path folder = base / run;
        fs::create_directories(folder / "data");
        ASSERT_TRUE(MakeSharedTextures(folder.string()));
        ASSERT_TRUE(MakeSharedModels(folder.string()));
        std::string bytes;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder / "data")) {
            files.push_back(entry.path().filename());
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(folder / "data" / file, std::ios::binary);
            bytes += file.string() + std::string(std::istreambuf_iterator<char>(in), {});
        }
        runs.push_back(bytes);
    }
    fs::remove_all(base);
    EXPECT_GT(runs[0].size(), 1000000u);
    EXPECT_TRUE(runs[0] == runs[1]);
}
