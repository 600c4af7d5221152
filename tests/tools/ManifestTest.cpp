/*
 * Holds the manifest against the generated run folder in both directions: each listed file must
 * exist and resolve from the game's spelling, and the files found under data and sounds must be
 * listed. A further test loads the listed pictures through LoadTexture and checks their sides.
 * MkWrittenName links the two spellings throughout, so it has a small test of its own.
 */
#include "Manifest.h"

#include "platform/PPath.h"
#include "render/OTexObject.h"
#include "render/OTexture.h"
#include "render/OTextureLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace fs = std::filesystem;

TEST(Manifest, TheRunFolderHoldsExactlyTheListedFilesInLowerCase)
{
    const fs::path run = GLIMMER_RUN_DIR;
    std::set<std::string> listed;
    for (const MkFile& file : MkManifest()) {
        const std::string written = MkWrittenName(file.gameName);
        // The set holds written names, so two entries that differ only in case or in the kind of
        // slash count as duplicates too.
        EXPECT_TRUE(listed.insert(written).second) << file.gameName << " is listed twice";
        EXPECT_TRUE(fs::is_regular_file(run / written)) << written;
        // The game's own spelling finds the lower-case file.
        const auto resolved = PResolvePath((run / file.gameName).string(), PPathOrigin::USER);
        // This has to stop the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(fs::path(*resolved), run / written) << file.gameName;
        EXPECT_GT(std::string(file.needs).size(), 10u) << file.gameName;
    }
    std::set<std::string> folders;
    for (const auto& entry : fs::recursive_directory_iterator(run)) {
        // The generic form uses forward slashes on every platform, which makes the name comparable
        // with those in the set.
        const std::string name = fs::relative(entry.path(), run).generic_string();
        if (entry.is_directory()) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_EQ(name, lower) << "generated folders are lower case";
        } else if (name.rfind("data/", 0) == 0 || name.rfind("sounds/", 0) == 0) {
            // Files elsewhere in the run folder may exist without being listed.
            EXPECT_TRUE(listed.count(name)) << name << " is not in the manifest";
        }
    }
}

TEST(Manifest, WrittenNamesAreLowerCaseWithSlashes)
{
    EXPECT_EQ(MkWrittenName("DATA/abc_ger.tga"), "data/abc_ger.tga");
    EXPECT_EQ(MkWrittenName("SOUNDS\\12.WAV"), "sounds/12.wav");
}

// Every picture the game reads must go through the engine's own readers (the
// JPEG floors come from another encoder) and have sides the texture takes whole.
TEST(Manifest, EveryPictureReadsWithTheEnginesReaderAtPowerOfTwoSides)
{
    // A power of two has a single bit set, so taking one away clears it: 64 & 63 is 0, but 96 & 95
    // is 64. Zero would pass that test and is excluded first.
    const auto powerOfTwo = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    int pictures = 0;
    for (const MkFile& file : MkManifest()) {
        const std::string written = MkWrittenName(file.gameName);
        const std::string extension = fs::path(written).extension().string();
        if (extension != ".tga" && extension != ".jpg" && extension != ".bmp") {
            continue;
        }
        ++pictures;
        std::unique_ptr<OTexture> texture(
            LoadTexture(std::string(GLIMMER_RUN_DIR) + "/" + written, 2, true, PPathOrigin::USER));
        ASSERT_TRUE(texture && texture->GetImage() && texture->GetImage()->pixels) << written;
        EXPECT_TRUE(powerOfTwo(texture->GetImage()->width)) << written;
        EXPECT_TRUE(powerOfTwo(texture->GetImage()->height)) << written;
    }
    // Without a minimum, a manifest that lists no pictures would pass with nothing checked.
    EXPECT_GE(pictures, 20);
}
