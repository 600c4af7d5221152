/*
 * Checks how names written with any case and either slash find files on disk, and that an atomic
 * write leaves the complete file or nothing. The names are relative, so each test first makes a
 * TempFolder to work in.
 */
#include "platform/PFile.h"
#include "platform/PPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {
// An empty expected means that the name is refused; a name that merely does not exist still gives
// a path.
struct ResolveCase {
    const char* name;
    PPathOrigin origin;
    std::optional<std::string> expected;
};

TEST(PPath, ResolvesLikeTheDataSpellNames)
{
    TempFolder folder;
    folder.Write("DATA/Bubbles.cfg", "x");
    folder.Write("SOUNDS/1.wav", "x");
    folder.Write("Mixed/a.txt", "x");
    folder.Write("Mixed/A.txt", "x");
    // Differs from the folder above in case alone, so the test needs a case-sensitive file system.
    folder.Write("mixed/b.txt", "x");

    const ResolveCase cases[] = {
        {"data\\bubbles.CFG", PPathOrigin::DATA, "DATA/Bubbles.cfg"},
        {"DATA/Bubbles.cfg", PPathOrigin::DATA, "DATA/Bubbles.cfg"},
        {"sounds\\1.WAV", PPathOrigin::DATA, "SOUNDS/1.wav"},
        {"Mixed/a.txt", PPathOrigin::DATA, "Mixed/a.txt"},  // exact match wins
        {"MIXED/A.TXT", PPathOrigin::DATA, "Mixed/A.txt"},  // first in sorted order
        {"mixed/b.txt", PPathOrigin::DATA, "mixed/b.txt"},
        {"data/new.sav", PPathOrigin::DATA, "DATA/new.sav"}, // a file about to be made
        {"nothing/here.txt", PPathOrigin::DATA, "nothing/here.txt"},
        {"./DATA//Bubbles.cfg", PPathOrigin::DATA, "DATA/Bubbles.cfg"},
        {"../x", PPathOrigin::DATA, std::nullopt},
        {"DATA/../../x", PPathOrigin::DATA, std::nullopt},
        {"/etc/x", PPathOrigin::DATA, std::nullopt},
        {"\\etc\\x", PPathOrigin::DATA, std::nullopt},
        {"", PPathOrigin::DATA, std::nullopt},
        {"/etc/hostname", PPathOrigin::USER, "/etc/hostname"},
    };
    for (const ResolveCase& c : cases) {
        EXPECT_EQ(PResolvePath(c.name, c.origin), c.expected) << c.name;
    }
}

TEST(PPath, AtomicWriteReplacesTheFileAndLeavesNoTemporary)
{
    TempFolder folder;
    folder.Write("top.dat", "old");
    const std::string text = "new contents";
    // The other spelling must replace top.dat. A second file or a leftover temporary would both
    // show up in the listing below.
    ASSERT_TRUE(PWriteFileAtomic("TOP.DAT", text.data(), text.size()));
    EXPECT_EQ(folder.Read("top.dat"), text);
    EXPECT_EQ(PListFolder("."), std::vector<std::string>{"top.dat"});
}

TEST(PPath, AtomicWriteIntoAMissingFolderFailsAndKeepsNothing)
{
    TempFolder folder;
    EXPECT_FALSE(PWriteFileAtomic("no/such/folder/x.dat", "a", 1));
    EXPECT_TRUE(PListFolder(".").empty());
}
}
