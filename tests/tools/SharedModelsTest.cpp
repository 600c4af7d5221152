#include "core/OChunkReader.h"
#include "scene/OGroupModel.h"

#include <gtest/gtest.h>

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
