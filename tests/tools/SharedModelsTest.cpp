#include "core/OChunkReader.h"
#include "scene/OGroupModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr float HALF_TURN = 3.14159265f;

// The centres of every mesh below model, in the coordinates of to.
void MeshCentres(const OModel& model, const OMatrix4& to, std::vector<OVector3>& centres)
{
    const OMatrix4 frame = to * model.frame;
    const OMesh& mesh = model.GetMesh();
    if (mesh.vertexCount > 0) {
        OVector3 sum(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < mesh.vertexCount; ++i) {
            sum += mesh.vertices[i];
        }
        centres.push_back(frame.TransformPoint(sum * (1.0f / static_cast<float>(mesh.vertexCount))));
    }
    if (const auto* group = dynamic_cast<const OGroupModel*>(&model)) {
        for (uint32_t i = 0; i < group->GetChildCount(); ++i) {
            MeshCentres(*group->GetChild(i), frame, centres);
        }
    }
}
} // namespace

// The bonus visuals turn their body (the remove-line one a quarter about x,
// the others half a turn about y and z) and the camera looks from -z: every
// part of a symbol must end up on the side it sees.
TEST(SharedModels, BonusSymbolsFaceTheCameraOnceTurned)
{
    struct Case {
        const char* file;
        bool quarter;
    };
    const Case cases[] = {{"bonrem.yrn", true}, {"x2.yrn", false}, {"path.yrn", false}, {"bomb.yrn", false},
        {"bondc.yrn", false}, {"boneb.yrn", false}, {"bonrep.yrn", false}, {"turtle.yrn", false},
        {"bonsuper.yrn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OChunkReader reader;
        ASSERT_EQ(reader.Open(std::string(GLIMMER_RUN_DIR) + "/data/" + c.file, PPathOrigin::USER), 1);
        OGroupModel group;
        ASSERT_TRUE(group.Read(reader, 0));
        ASSERT_GT(group.GetChildCount(), 1u);
        if (c.quarter) {
            group.RotateX(-HALF_TURN / 2.0f);
        } else {
            group.RotateY(HALF_TURN);
            group.RotateZ(HALF_TURN);
        }
        // Child 0 is the ball; the rest is the symbol.
        std::vector<OVector3> centres;
        for (uint32_t i = 1; i < group.GetChildCount(); ++i) {
            MeshCentres(*group.GetChild(i), group.frame, centres);
        }
        ASSERT_FALSE(centres.empty());
        for (const OVector3& centre : centres) {
            EXPECT_LT(centre.z, -0.7f) << centre.x << " " << centre.y;
        }
    }
}

namespace {
void ReadModel(const char* file, OGroupModel& group)
{
    OChunkReader reader;
    ASSERT_EQ(reader.Open(std::string(GLIMMER_RUN_DIR) + "/data/" + file, PPathOrigin::USER), 1) << file;
    ASSERT_TRUE(group.Read(reader, 0)) << file;
}

float FrameDistance(const OMatrix4& a, const OMatrix4& b)
{
    float d = 0.0f;
    for (int k = 0; k < 16; ++k) {
        d += std::fabs(a.m[k] - b.m[k]);
    }
    return d;
}

int Triangles(const OModel& model)
{
    int count = 0;
    const OMesh& mesh = model.GetMesh();
    for (int p = 0; p < mesh.partCount; ++p) {
        count += mesh.parts[p].faceCount;
    }
    if (const auto* group = dynamic_cast<const OGroupModel*>(&model)) {
        for (uint32_t i = 0; i < group->GetChildCount(); ++i) {
            count += Triangles(*group->GetChild(i));
        }
    }
    return count;
}
} // namespace

// The game stands the dragonfly up (a quarter turn about x) and then only
// turns it about z so that its y axis points where it flies; seen from the
// camera above (-z) it must be head first, wings spread across and above
// its tail, and its wings must beat on their own tracks while the group,
// which the game moves, has none.
TEST(SharedModels, TheDragonflyFliesHeadFirstWithBeatingWings)
{
    OGroupModel fly;
    ReadModel("dragonfly.yrn", fly);
    EXPECT_LT(Triangles(fly), 600);
    EXPECT_EQ(fly.GetTrackCount(), 0);
    fly.RotateX(-HALF_TURN / 2.0f);
    float headY = -1e9f;
    float tailY = 1e9f;
    float wingX = 0.0f;
    int wings = 0;
    for (uint32_t i = 0; i < fly.GetChildCount(); ++i) {
        const OModel& part = *fly.GetChild(i);
        std::vector<OVector3> centres;
        MeshCentres(part, fly.frame, centres);
        ASSERT_EQ(centres.size(), 1u) << part.GetName();
        const std::string name = part.GetName();
        if (name.rfind("wing", 0) == 0) {
            ++wings;
            EXPECT_EQ(part.GetTrackCount(), 1) << name;
            wingX = std::max(wingX, std::fabs(centres[0].x));
            EXPECT_LT(centres[0].z, 0.0f) << name << " lies above the body";
        } else if (name.rfind("eye", 0) == 0) {
            headY = std::max(headY, centres[0].y);
        } else if (name == "tail") {
            tailY = centres[0].y;
            EXPECT_GT(centres[0].z, -0.2f);
        }
    }
    EXPECT_EQ(wings, 4);
    EXPECT_GT(headY, 0.5f);
    EXPECT_LT(tailY, -2.0f);
    EXPECT_GT(wingX, 1.5f);

    // A beat of 120 ms: the wings move in between and are back after it.
    (void)fly.PlayRange(0.0f, -1.0f, -1.0f);
    fly.Update(0.0f);
    const OModel& wing = *fly.GetChild(fly.GetChildCount() - 1);
    const OMatrix4 start = wing.frame;
    fly.Update(30.0f);
    EXPECT_GT(FrameDistance(wing.frame, start), 0.1f);
    fly.Update(90.0f);
    EXPECT_LT(FrameDistance(wing.frame, start), 1e-3f);
}

// The tracks the scene plays: the fish wag their tails on their own, the
// flower's cup bounces over one unit and is at rest at both ends.
TEST(SharedModels, FishWagTheirTailsAndTheFlowerRestsAtBothEndsOfItsBounce)
{
    for (const char* file : {"fish1_1.yrn", "fish1_2.yrn", "fish1_3.yrn", "fish2_1.yrn", "fish2_2.yrn", "fish2_3.yrn"}) {
        SCOPED_TRACE(file);
        OGroupModel fish;
        ReadModel(file, fish);
        EXPECT_LT(Triangles(fish), 600);
        EXPECT_EQ(fish.GetTrackCount(), 0);
        int tracked = 0;
        for (uint32_t i = 0; i < fish.GetChildCount(); ++i) {
            if (fish.GetChild(i)->GetTrackCount() > 0) {
                ++tracked;
                EXPECT_STREQ(fish.GetChild(i)->GetName(), "tail");
            }
        }
        EXPECT_EQ(tracked, 1);
    }
    OGroupModel flower;
    ReadModel("flower_r.yrn", flower);
    EXPECT_LT(Triangles(flower), 1000);
    OModel* cup = nullptr;
    for (uint32_t i = 0; i < flower.GetChildCount(); ++i) {
        if (std::string(flower.GetChild(i)->GetName()) == "cup") {
            cup = flower.GetChild(i).Get();
        }
    }
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(cup->GetTrackCount(), 2);
    const OVector3 rest = cup->GetPosition();
    (void)flower.PlayRange(0.0f, 1.0f, 600.0f);
    flower.Update(150.0f);
    EXPECT_LT(cup->GetPosition().y, rest.y - 0.1f);
    flower.Update(450.0f);
    EXPECT_NEAR(cup->GetPosition().y, rest.y, 1e-4f);
}

// The scene lights the flower with two white lights from about the camera;
// a petal facing them must still read salmon, not clamp toward white.
TEST(SharedModels, ThePetalsKeepTheirColourUnderTheScenesTwoLights)
{
    OGroupModel flower;
    ReadModel("flower_r.yrn", flower);
    int petals = 0;
    for (uint32_t i = 0; i < flower.GetChildCount(); ++i) {
        const auto* cup = dynamic_cast<const OGroupModel*>(flower.GetChild(i).Get());
        if (cup == nullptr || std::string(cup->GetName()) != "cup") {
            continue;
        }
        for (uint32_t p = 0; p < cup->GetChildCount(); ++p) {
            OModel& petal = *cup->GetChild(p);
            if (std::string(petal.GetName()).rfind("petal_", 0) != 0) {
                continue;
            }
            ++petals;
            ASSERT_GT(petal.GetMaterialCount(), 0);
            const OMaterial& m = *petal.GetMaterial(0);
            const auto lit = [&](float diffuse, float ambient) {
                return std::min(1.0f, 2.0f * diffuse + 0.2f * ambient);
            };
            const float r = lit(m.diffuse.x, m.ambient.x);
            const float g = lit(m.diffuse.y, m.ambient.y);
            const float b = lit(m.diffuse.z, m.ambient.z);
            SCOPED_TRACE(petal.GetName());
            EXPECT_GT(r, 0.9f);
            EXPECT_GT(r - g, 0.4f);
            EXPECT_GE(g, b);
        }
    }
    EXPECT_EQ(petals, 5);
}
