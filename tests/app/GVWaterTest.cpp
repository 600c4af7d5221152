/*
 * Checks the water simulation without drawing it: a height and a velocity per cell, a filter that
 * steps them, a wave with a phase, and the normals and floor coordinates that follow from the
 * surface. Update turns frame time into owed steps in an accumulator and runs whole steps while
 * that is above zero, so a frame may run none, one or several. Most tests push cells with Disturb,
 * call Update and read the cells back; some write the phase or the accumulator directly to pin
 * down one frame. The last tests cover turning a coordinate into a cell and loading the shared
 * caustics texture.
 */
#include "app/scene/GVWater.h"

#include "LogCapture.h"
#include "render/ORenderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace {
// 2π rounded to float and then widened. It is about 1.7e-7 above the double value, which the 1e-9
// tolerance of the phase test would notice.
constexpr double TWO_PI_F = static_cast<double>(6.2831854820251465f);
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Everything an update may change, cell by cell.
struct Snapshot {
    std::vector<float> values;

    // Stores nine floats a cell, with j running fastest, so cell (i, j) starts at (i * rows + j) *
    // 9 and its height is at offset 2.
    explicit Snapshot(const GVWater& water)
    {
        for (unsigned i = 0; i < water.GetColumns(); ++i) {
            for (unsigned j = 0; j < water.GetRows(); ++j) {
                const OVector3& p = water.GetSurfacePosition(i, j);
                const OVector3& n = water.GetCellNormal(i, j);
                const OVector2& uv = water.GetFloorTexCoord(i, j);
                values.insert(values.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, water.GetVelocity(i, j)});
            }
        }
    }
    // Compares exactly, without a tolerance; a NaN in any cell makes even equal snapshots differ.
    bool operator==(const Snapshot& other) const { return values == other.values; }
};

// Takes a square grid of n cells a side. This ring is one cell wide, while the filter leaves out
// two cells on each side.
bool IsOuterRing(unsigned i, unsigned j, unsigned n)
{
    return i == 0 || j == 0 || i == n - 1 || j == n - 1;
}

class Water : public ::testing::Test {
protected:
    // The scene's grid, flat, without a wave.
    void SetUp() override { water.Init(OVector3(0.0f, 0.0f, -3.0f), 32.0f, 24.0f, 64, 64); }

    LogCapture log;
    GVWater water;
};

TEST_F(Water, InitRoundsOddSizesUpAndZeroEmptiesTheGrid)
{
    struct Case {
        unsigned nx, ny, columns, rows;
    };
    // Odd sizes go up by one, so 1 x 3 becomes 2 x 4. UINT_MAX has no next even number within its
    // range and gives an empty grid, as does a zero on either side.
    for (const Case c : {Case{63, 63, 64, 64}, Case{64, 64, 64, 64}, Case{1, 3, 2, 4}, Case{0, 5, 0, 0},
             Case{5, 0, 0, 0}, Case{UINT_MAX, 4, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
        GVWater w;
        // The first Init gives the grid another size, so the second has to replace everything,
        // also when it empties the grid.
        w.Init(OVector3(1.0f, 2.0f, 3.0f), 8.0f, 4.0f, 16, 16);
        w.Init(OVector3(1.0f, 2.0f, 3.0f), 8.0f, 4.0f, c.nx, c.ny);
        ASSERT_EQ(w.GetColumns(), c.columns);
        ASSERT_EQ(w.GetRows(), c.rows);
        if (c.columns == 0) {
            EXPECT_EQ(w.GetWidth(), 0.0f);
            EXPECT_EQ(w.GetHeight(0, 0), 0.0f);
            continue;
        }
        // Centred on the node: the first cell sits half the extent before it.
        const unsigned li = c.columns - 1;
        const unsigned lj = c.rows - 1;
        EXPECT_EQ(w.GetSurfacePosition(0, 0), OVector3(-4.0f, -2.0f, 0.0f));
        // Cells stand at the start of their share of the extent, so the last one is a whole pitch
        // short of the far edge: with 64 columns 4 - 8 / 64 = 3.875.
        EXPECT_FLOAT_EQ(w.GetSurfacePosition(li, lj).x, 4.0f - 8.0f / c.columns);
        EXPECT_FLOAT_EQ(w.GetSurfacePosition(li, lj).y, 2.0f - 4.0f / c.rows);
        EXPECT_EQ(w.GetBaseTexCoord(0, 0).x, 0.0f);
        EXPECT_FLOAT_EQ(w.GetBaseTexCoord(li, lj).x, 0.999f);
        EXPECT_FLOAT_EQ(w.GetBaseTexCoord(li, lj).y, 0.999f);
        EXPECT_EQ(w.GetFloorTexCoord(li, 0).x, w.GetBaseTexCoord(li, 0).x);
        EXPECT_EQ(w.GetCellNormal(li, lj), OVector3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(w.floorOrigin, OVector3(1.0f, 2.0f, 3.0f));
    }
}

TEST_F(Water, DampingIsSpreadOverTheStepsOfTheGrid)
{
    EXPECT_NEAR(water.damping, 0.96861, 1e-5);
    // The factor is raised to 100 over columns plus rows: 0.96 to the power of 100 / 128 ≈
    // 0.96861. A finer grid runs more steps in the same time, so each step has to damp less.
    EXPECT_EQ(water.damping, static_cast<float>(std::exp(std::log(static_cast<double>(0.96f)) * 100.0 / 128.0)));
    water.Init(OVector3(), 1.0f, 1.0f, 32, 32);
    water.SetDamping(0.5f);
    EXPECT_FLOAT_EQ(water.damping, static_cast<float>(std::pow(0.5, 100.0 / 64.0)));
    // A factor that is not positive would make the field NaN; an empty grid has no steps.
    water.SetDamping(-1.0f);
    water.SetDamping(NaN);
    EXPECT_FLOAT_EQ(water.damping, static_cast<float>(std::pow(0.5, 100.0 / 64.0)));
    EXPECT_TRUE(log.Contains("GVWater::SetDamping: -1 is not a positive factor"));
    // The damping set for the 32 x 32 grid outlasts the empty Init, and SetDamping leaves it alone
    // as there are no steps to spread over.
    water.Init(OVector3(), 1.0f, 1.0f, 0, 0);
    water.SetDamping(0.9f);
    EXPECT_FLOAT_EQ(water.damping, static_cast<float>(std::pow(0.5, 100.0 / 64.0)));
}

TEST_F(Water, OneStepOfAFlatFieldFollowsTheFilterAndTheDamping)
{
    const float c = 10.0f;
    for (unsigned i = 0; i < 64; ++i) {
        for (unsigned j = 0; j < 64; ++j) {
            water.Disturb(i, j, c, 0.0f);
        }
    }
    // 128 cells × 1 ms × 0.0005 owes 0.064 steps: exactly one runs.
    water.Update(1.0f);
    // A step costs 1 and runs as soon as anything is owed, so 0.064 - 1 leaves a debt that later
    // frames have to pay off first.
    EXPECT_NEAR(water.accumulator, -0.936, 1e-12);
    // By hand: the neighbours weigh 4 × 4c + 4 × c = 20c, a 25th of that is
    // 0.8c; v = (0 + (c - 0.8c) / 7) × 0.96861 = 0.0276746c; h = c - v.
    const double v = 0.2 * c / 7.0 * 0.96861;
    const double h = c - v;
    EXPECT_NEAR(h / c, 0.972325, 1e-6);
    for (unsigned i = 0; i < 64; ++i) {
        for (unsigned j = 0; j < 64; ++j) {
            // The filter reads the eight cells around a cell and runs only from 2 to 61. The two
            // outer rings keep the height c and no velocity. Heights are read back in thousandths
            // of the disturbed value.
            const bool inner = i >= 2 && j >= 2 && i <= 61 && j <= 61;
            ASSERT_NEAR(water.GetHeight(i, j), (inner ? h : c) * 0.001, 1e-7) << i << "," << j;
            ASSERT_NEAR(water.GetVelocity(i, j), inner ? v : 0.0, 1e-5) << i << "," << j;
        }
    }
}

TEST_F(Water, ANegativeAccumulatorChangesOnlyThePhaseAndTheAccumulator)
{
    water.SetWave(0.002f, 30.0f, OVector3(0.4f, 0.3f, 0.0f));
    water.Disturb(20, 20, 40.0f, 5.0f);
    water.Update(16.0f);
    // Disturbed but not yet stepped: the shown height is the old one.
    water.Disturb(30, 30, 40.0f, 5.0f);
    const Snapshot before(water);
    // The frame adds 128 × 16 × 0.0005 = 1.024, which leaves -8.976, still below zero, so no step
    // runs.
    water.accumulator = -10.0;
    const double phase = water.phase;
    water.Update(16.0f);
    EXPECT_DOUBLE_EQ(water.phase, phase + 16.0 * 0.002f);
    EXPECT_DOUBLE_EQ(water.accumulator, -10.0 + 128 * 16.0 * 0.0005);
    const Snapshot after(water);
    EXPECT_TRUE(before == after);
    // Cell (30, 30) starts at (30 × 64 + 30) × 9 = 17550, and offset 2 is its height from before
    // the frame.
    EXPECT_EQ(water.GetHeight(30, 30), before.values[(30 * 64 + 30) * 9 + 2]);
}

TEST_F(Water, TheOuterRingKeepsItsNormalAndBaseCoordinates)
{
    water.SetWave(0.003f, 25.0f, OVector3(0.5f, 0.2f, 0.0f));
    // Puts steep slopes right on and beside the border, where a normal worked out from neighbours
    // would tilt. k reaches 63, so corners are hit as well.
    for (unsigned k = 0; k < 64; k += 7) {
        water.Disturb(k, 0, 60.0f, 0.0f);
        water.Disturb(63, k, 0.0f, -300.0f);
        water.Disturb(k, k, 30.0f, 10.0f);
    }
    for (int frame = 0; frame < 40; ++frame) {
        water.Update(16.0f);
    }
    int bent = 0;
    for (unsigned i = 0; i < 64; ++i) {
        for (unsigned j = 0; j < 64; ++j) {
            OVector3 n;
            water.GetNormal(i, j, n);
            EXPECT_EQ(n, water.GetCellNormal(i, j));
            const OVector2& uv = water.GetFloorTexCoord(i, j);
            const OVector2& base = water.GetBaseTexCoord(i, j);
            // The ring stays exactly upright and unbent, so it is compared without a tolerance.
            if (IsOuterRing(i, j, 64)) {
                ASSERT_EQ(n, OVector3(0.0f, 0.0f, 1.0f)) << i << "," << j;
                ASSERT_EQ(uv, base) << i << "," << j;
            } else {
                // The floor is bent by exactly a tenth of the normal.
                ASSERT_NEAR(uv.x, base.x - 0.1 * n.x, 1e-6);
                ASSERT_NEAR(uv.y, base.y - 0.1 * n.y, 1e-6);
                ASSERT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0, 1e-5);
                bent += uv == base ? 0 : 1;
            }
        }
    }
    // There are 62 × 62 = 3844 cells inside the ring; the bound only shows that most of them were
    // really bent.
    EXPECT_GT(bent, 3000);
}

TEST_F(Water, ABorderDisturbanceStaysAndActsOnlyOnItsInnerNeighbours)
{
    struct Case {
        unsigned i, j;
        // A cell next to it that the filter moves; none for a corner.
        std::optional<std::pair<unsigned, unsigned>> neighbour;
    };
    // Cells in ring 1 or 62 touch the filtered area, straight on at (2, 20) or diagonally at (61,
    // 21). Cells in ring 0 or 63 are two away from it, out of the filter's reach, so there the
    // whole inside must stay at 0.
    const Case cases[] = {
        {0, 0, std::nullopt},
        {1, 20, std::make_pair(2u, 20u)},
        {62, 20, std::make_pair(61u, 21u)},
        {20, 63, std::nullopt},
        {30, 1, std::make_pair(30u, 2u)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
        GVWater w;
        w.Init(OVector3(), 32.0f, 32.0f, 64, 64);
        w.Disturb(c.i, c.j, 40.0f, 0.0f);
        for (int frame = 0; frame < 30; ++frame) {
            w.Update(16.0f);
        }
        EXPECT_EQ(w.GetHeight(c.i, c.j), static_cast<float>(40.0 * 0.001));
        if (c.neighbour) {
            EXPECT_NE(w.GetHeight(c.neighbour->first, c.neighbour->second), 0.0f);
        } else {
            for (unsigned i = 2; i < 62; ++i) {
                for (unsigned j = 2; j < 62; ++j) {
                    ASSERT_EQ(w.GetHeight(i, j), 0.0f) << i << "," << j;
                }
            }
        }
    }
}

TEST_F(Water, ThePhaseStaysWithinATurn)
{
    struct Case {
        double phase;
        float speed;
        float dt;
        double expected; // < 0: anywhere in [0, 2π]
    };
    // A turn is taken off only while the phase is above 2π, so exactly 2π stays as it is. Running
    // backwards adds a turn: 1 - 5 + 2π ≈ 2.28. Infinite or NaN frame times leave the phase alone.
    const Case cases[] = {
        {TWO_PI_F, 0.003f, 0.0f, TWO_PI_F},
        // Two whole turns come down to one, not to 0.
        {TWO_PI_F, 1.0f, static_cast<float>(TWO_PI_F), TWO_PI_F},
        {0.0, 1.0f, static_cast<float>(2.0 * TWO_PI_F), TWO_PI_F},
        {TWO_PI_F - 0.01, 0.001f, 16.0f, TWO_PI_F - 0.01 + 16.0 * 0.001f - TWO_PI_F},
        {1.0, 0.003f, 1e7f, -1.0},
        {1.0, 0.05f, -100.0f, 1.0 - 100.0 * 0.05f + TWO_PI_F},
        {1.0, 0.003f, INF, 1.0},
        {1.0, 0.003f, NaN, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dt));
        water.phase = c.phase;
        // Keeps the field from stepping: the frame of 1e7 ms alone would owe 640000 steps.
        water.accumulator = -1e30;
        water.waveSpeed = c.speed;
        water.Update(c.dt);
        if (c.expected >= 0.0) {
            EXPECT_NEAR(water.phase, c.expected, 1e-9);
        }
        EXPECT_GE(water.phase, 0.0);
        EXPECT_LE(water.phase, TWO_PI_F);
    }
    // A frame time that is not finite is no frame.
    water.accumulator = 0.0;
    water.Update(INF);
    water.Update(NaN);
    EXPECT_EQ(water.accumulator, 0.0);
}

TEST_F(Water, WithoutAGridUpdateRunsOnlyThePhaseAndTheAccumulator)
{
    water.Init(OVector3(), 0.0f, 0.0f, 0, 0);
    water.waveSpeed = 0.001f;
    water.accumulator = 2.5;
    water.Update(16.0f);
    // An empty grid adds nothing to the accumulator, but what was owed is still worked off: 2.5,
    // 1.5, 0.5, -0.5.
    EXPECT_DOUBLE_EQ(water.accumulator, -0.5);
    EXPECT_NEAR(water.phase, 0.016, 1e-9);
}

TEST_F(Water, CellsOutsideTheGridAreIgnored)
{
    water.Disturb(64, 0, 5.0f, 5.0f);
    water.Disturb(0, 64, 5.0f, 5.0f);
    water.Disturb(static_cast<unsigned>(-1), 10, 5.0f, 5.0f);
    // A value that is not finite would spread over the whole field for good.
    water.Disturb(20, 20, NaN, 0.0f);
    water.Disturb(21, 20, 0.0f, INF);
    // The one valid disturbance, close to the two refused ones. It shows at the end that the field
    // did run, and its filter would have picked up a NaN from next door.
    water.Disturb(22, 20, 10.0f, 0.0f);
    for (int frame = 0; frame < 10; ++frame) {
        water.Update(16.0f);
    }
    EXPECT_EQ(water.GetHeight(64, 0), 0.0f);
    EXPECT_EQ(water.GetHeight(0, UINT_MAX), 0.0f);
    // Preset to something else, so that the upright normal must have been written by the call and
    // not left over.
    OVector3 n(1.0f, 2.0f, 3.0f);
    water.GetNormal(70, 3, n);
    EXPECT_EQ(n, OVector3(0.0f, 0.0f, 1.0f));
    // Negative cells wrapped to unsigned.
    for (const unsigned wrapped : {UINT_MAX, UINT_MAX - 1}) {
        n = OVector3(1.0f, 2.0f, 3.0f);
        water.GetNormal(wrapped, 3, n);
        EXPECT_EQ(n, OVector3(0.0f, 0.0f, 1.0f));
        n = OVector3(1.0f, 2.0f, 3.0f);
        water.GetNormal(3, wrapped, n);
        EXPECT_EQ(n, OVector3(0.0f, 0.0f, 1.0f));
    }
    for (unsigned i = 0; i < 64; ++i) {
        for (unsigned j = 0; j < 64; ++j) {
            ASSERT_TRUE(std::isfinite(water.GetHeight(i, j))) << i << "," << j;
        }
    }
    EXPECT_NE(water.GetHeight(22, 20), 0.0f);
}

TEST(WaterCell, OnlyFiniteValuesWithinTheIntRangeGiveACell)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, std::optional<int>> cases[] = {
        {0.0, 0},
        {0.99, 0},
        {-0.99, 0},
        {-1.0, -1},
        {63.7, 63},
        {2147483647.9, INT_MAX},
        {2147483648.0, std::nullopt},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, std::nullopt},
        {1e300, std::nullopt},
        {nan, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
    };
    // The fraction is cut toward zero, so -0.99 still gives cell 0. The limits apply after
    // cutting: 2147483647.9 fits as INT_MAX and 2147483648.0 does not. The range has to be tested
    // before the conversion, as converting a double outside it to int is undefined.
    for (const auto& [value, cell] : cases) {
        EXPECT_EQ(GVWater::CellIndex(value), cell) << value;
    }
}

// The constructor reads the caustics before any renderer exists.
TEST(WaterTextures, TheCausticsLoadWithoutARendererAndOnlyOnce)
{
    ASSERT_EQ(g_Renderer, nullptr);
    OTexture* const global = g_CausticsTexture;
    // Cleared so that the constructor has to try loading, whatever ran before; the old pointer is
    // put back at the end.
    g_CausticsTexture = nullptr;
    LogCapture log;
    {
        // Needs a working directory without the picture. A failed load must leave the global null,
        // so that the next water tries again.
        GVWater missing;
        EXPECT_EQ(g_CausticsTexture, nullptr);
        EXPECT_TRUE(log.Contains("can't open DATA/caustics.bmp"));
    }
    std::filesystem::create_directory("data");
    // copy_file without options throws if the target exists. The loader asks for DATA in capitals,
    // while the copy lies in data, and it still has to be found.
    std::filesystem::copy_file(std::string(GLIMMER_RUN_DIR) + "/data/caustics.bmp", "data/caustics.bmp");
    GVWater water;
    ASSERT_NE(g_CausticsTexture, nullptr);
    OTexture* const loaded = g_CausticsTexture;
    ASSERT_NE(loaded->GetImage(), nullptr);
    EXPECT_EQ(loaded->GetImage()->width, 256);
    EXPECT_NE(loaded->GetImage()->pixels, nullptr);
    EXPECT_EQ(loaded->unit, 1);
    EXPECT_EQ(loaded->flagsLow & 0x3000000u, 0x3000000u) << "sphere-mapped s and t";
    EXPECT_NE(loaded->flagsHigh & OTexture::ENV_ADD, 0u);
    // Finds the global already set and must keep that very texture instead of loading another.
    GVWater second;
    EXPECT_EQ(g_CausticsTexture, loaded);
    // Unlit, two-sided, half transparent.
    EXPECT_EQ(water.material.flags & OMaterial::FLAG_LIT, 0);
    EXPECT_EQ(water.material.flags & (OMaterial::FLAG_FRONT | OMaterial::FLAG_BACK),
        OMaterial::FLAG_FRONT | OMaterial::FLAG_BACK);
    EXPECT_EQ(water.material.ambient, OVector4(0.0f, 0.3f, 0.75f, 0.5f));
    EXPECT_EQ(water.material.diffuse.w, 0.5f);
    // The texture loaded here is freed and the saved pointer restored, so later tests find the
    // global as it was.
    delete loaded;
    g_CausticsTexture = global;
}
}
