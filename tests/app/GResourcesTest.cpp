#include "app/scene/GResources.h"

#include "Manifest.h"

#include "core/OChunkWriter.h"
#include "render/OBlend.h"
#include "scene/OGroupModel.h"
#include "support/TempFolder.h"

#include "../render/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {
// The generated data in a folder of the test's own, so files can be taken away.
class GResourcesTest : public testing::Test {
protected:
    GResourcesTest() { fs::copy(fs::path(GLIMMER_RUN_DIR) / "data", fs::path(log.Folder().Path()) / "data"); }

    void Replace(const char* name, OGroupModel& model)
    {
        OChunkWriter writer;
        model.Write(writer, "fixture");
        ASSERT_TRUE(writer.SaveToFile(std::string("data/") + name, PPathOrigin::USER));
    }

    LogCapture log;
    GResources resources;
};

bool HasBits(const OTexture& t, unsigned low, unsigned high)
{
    return (t.flagsLow & low) == low && (t.flagsHigh & high) == high;
}
} // namespace

TEST_F(GResourcesTest, EveryIndexIsEmptyBeforeLoading)
{
    for (short i = -1; i <= GResources::MODEL_COUNT; ++i) {
        EXPECT_FALSE(resources.GetModel(i)) << i;
    }
    for (short i = -1; i <= GResources::TEXTURE_COUNT; ++i) {
        EXPECT_FALSE(resources.GetTexture(i)) << i;
    }
}

TEST_F(GResourcesTest, LoadsTheGeneratedDataWithTheSetUpOfEachRow)
{
    ASSERT_TRUE(resources.Load());
    ASSERT_EQ(resources.models.size(), 29u);
    ASSERT_EQ(resources.textures.size(), 17u);
    EXPECT_FALSE(resources.GetModel(-1));
    EXPECT_FALSE(resources.GetModel(29));
    EXPECT_FALSE(resources.GetTexture(17));
    // A copy shares the object.
    EXPECT_EQ(resources.GetModel(7).Get(), resources.models[7].Get());

    // Sphere map on 0, 11 and 13; add on 11, 13 and 14; nothing else.
    const unsigned sphere = GResources::SPHERE_MAP_LOW;
    const unsigned add = GResources::ADD_HIGH;
    for (short i = 0; i < GResources::TEXTURE_COUNT; ++i) {
        const OTexture& t = *resources.GetTexture(i);
        const bool wantSphere = i == 0 || i == 11 || i == 13;
        const bool wantAdd = i == 11 || i == 13 || i == 14;
        EXPECT_EQ(HasBits(t, sphere, 0), wantSphere) << i;
        EXPECT_EQ(HasBits(t, 0, add), wantAdd) << i;
    }

    const auto material = [&](short i) {
        return GroupMaterial(static_cast<const OGroupModel&>(*resources.GetModel(i)));
    };
    const OTexture* environment = resources.GetTexture(GResources::TEXTURE_ENVIRONMENT).Get();
    EXPECT_EQ(material(0)->GetDiffuse().w, 0.0f);
    for (short i : {0, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}) {
        OMaterial* m = material(i);
        EXPECT_EQ(m->GetTextureSlot(m->GetTextureCount() - 1).Get(), environment) << i;
    }

    // Two reads of one file, two models, one blend between them (and the dragonfly).
    OModel* shell = resources.GetModel(2).Get();
    OModel* shine = resources.GetModel(3).Get();
    ASSERT_NE(shell, shine);
    ASSERT_EQ(shell->GetStates().size(), 1u);
    ASSERT_EQ(shine->GetStates().size(), 1u);
    EXPECT_EQ(shell->GetStates()[0].Get(), shine->GetStates()[0].Get());
    EXPECT_EQ(resources.GetModel(22)->GetStates()[0].Get(), shell->GetStates()[0].Get());
    EXPECT_TRUE(shell->GetStates()[0]->IsEnabled());
    // The shell keeps its own texture in slot 0, sphere-mapped; the shine has
    // only the shared shine texture.
    EXPECT_NE(material(2)->GetTextureSlot(0).Get(), environment);
    EXPECT_TRUE(HasBits(*material(2)->GetTextureSlot(0), sphere, 0));
    EXPECT_EQ(material(3)->GetTextureCount(), 1);
    EXPECT_EQ(material(3)->GetTextureSlot(0).Get(), resources.GetTexture(GResources::TEXTURE_SHINE).Get());
    ASSERT_NE(shine->GetLocalMatrix(), nullptr);
    EXPECT_NEAR(shine->GetLocalMatrix()->GetColumn(0).Length(), 1.06f, 1e-5f);

    // The two quads: each its own blend, half transparent, their texture.
    for (short i : {4, 5}) {
        OModel& quad = *resources.GetModel(i);
        ASSERT_EQ(quad.GetStates().size(), 1u);
        EXPECT_NE(quad.GetStates()[0].Get(), shell->GetStates()[0].Get());
        EXPECT_EQ(quad.GetMaterial(0)->GetDiffuse().w, 0.5f);
    }
    EXPECT_NE(resources.GetModel(4)->GetStates()[0].Get(), resources.GetModel(5)->GetStates()[0].Get());
    EXPECT_EQ(resources.GetModel(5)->GetMaterial(0)->GetTextureSlot(0).Get(),
        resources.GetTexture(GResources::TEXTURE_GLOW).Get());

    // Frame T: turned down by a quarter about x, 1.0, 0.4, then 1.5 long.
    const struct {
        short index;
        float length;
    } frames[] = {{21, 1.0f}, {22, 0.4f}, {23, 1.5f}, {28, 1.5f}};
    for (const auto& f : frames) {
        const OMatrix4* m = resources.GetModel(f.index)->GetLocalMatrix();
        ASSERT_NE(m, nullptr) << f.index;
        EXPECT_NEAR(m->GetColumn(1).z, -f.length, 1e-5f) << f.index;
        EXPECT_NEAR(m->GetColumn(2).y, f.length, 1e-5f) << f.index;
    }
    const char* fish[] = {"fish1_1", "fish1_2", "fish1_3", "fish2_1", "fish2_2", "fish2_3"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(resources.GetModel(static_cast<short>(23 + i))->HasName(fish[i])) << i;
    }
}

TEST_F(GResourcesTest, AMissingTextureStopsBeforeAnyModelIsRead)
{
    fs::remove("data/glow.tga");
    EXPECT_FALSE(resources.Load());
    EXPECT_EQ(resources.textures.size(), 14u);
    EXPECT_TRUE(resources.models.empty());
    EXPECT_TRUE(log.Contains("DATA/glow.tga"));
}

// What the visuals dereference must be in the file, or loading fails as for
// a missing file, naming it.
TEST_F(GResourcesTest, AModelLackingWhatItsUsersNeedFailsTheLoad)
{
    const struct {
        const char* file;
        int modelsBefore;
    } cases[] = {{"white.yrn", 1}, {"empty.yrn", 2}, {"menu.yrn", 21}, {"lnd_arc.yrn", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string saved = log.Folder().Read(std::string("data/") + c.file);
        if (std::string(c.file) == "empty.yrn" || std::string(c.file) == "menu.yrn") {
            // A first child with a material but no texture of its own.
            fs::copy_file("data/white.yrn", std::string("data/") + c.file, fs::copy_options::overwrite_existing);
        } else if (std::string(c.file) == "white.yrn") {
            OGroupModel childless;
            Replace(c.file, childless);
        } else {
            fs::remove(std::string("data/") + c.file);
        }
        GResources fresh;
        EXPECT_FALSE(fresh.Load());
        EXPECT_EQ(fresh.models.size(), static_cast<size_t>(c.modelsBefore));
        EXPECT_TRUE(log.Contains(c.file));
        log.Folder().Write(std::string("data/") + c.file, saved);
    }
}

// Every file the table reads is one the generator makes and describes.
TEST(GResourcesFiles, EachFileTheTablesNameHasAManifestRow)
{
    std::set<std::string> listed;
    for (const MkFile& file : MkManifest()) {
        listed.insert(MkWrittenName(file.gameName));
    }
    const std::vector<const char*> names = GResources::FileNames();
    // 29 models but the two grid quads, and empty.yrn only once.
    EXPECT_EQ(names.size(), 17u + 26u);
    for (const char* name : names) {
        EXPECT_TRUE(listed.count(MkWrittenName(name))) << name;
    }
}
