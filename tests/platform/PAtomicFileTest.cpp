/*
 * Checks that writing a file either replaces the target whole or leaves the old content readable.
 * The tests cover a process killed during a write, the permission bits of new and replaced files,
 * and writes at chosen offsets that show only after Commit. They work with relative names in a
 * temporary folder, and two of them list that folder to show that just the target remains.
 */
#include "platform/PAtomicFile.h"
#include "platform/PFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// The mask drops the file type and keeps the permission bits. A failed stat gives 0, which none of
// the modes expected here equals.
mode_t ModeOf(const std::string& name)
{
    struct stat info {};
    return stat(name.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A write killed part-way leaves its temporary file; the next write to the
// same target takes it over, so the folder ends with the target alone.
TEST(PAtomicFile, AKilledWriteLeavesNothingAfterTheNextWrite)
{
    TempFolder folder;
    folder.Write("game.sav", "old");
    const std::string temp = std::string("game.sav") + PAtomicFile::TEMP_SUFFIX;
    for (int round = 0; round < 3; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child writes 64 MiB over and over until it is killed, so it never returns into
            // the test framework, and each write lasts long enough to be interrupted.
            const std::vector<uint8_t> big(64 << 20, 0x5A);
            for (;;) {
                (void)PWriteFileAtomic("game.sav", big.data(), big.size());
            }
        }
        // Polls for about two seconds at least before giving up. The kill follows as soon as the
        // temporary file is seen, and SIGKILL cannot be caught, so the child gets no chance to
        // clean up.
        for (int wait = 0; wait < 2000 && !PFileExists(temp); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child ensures that it has stopped touching the files before they are
        // checked, and leaves no zombie behind.
        waitpid(child, &status, 0);
        ASSERT_TRUE(PFileExists(temp)) << "the write was not caught in the middle";
    }
    ASSERT_TRUE(PWriteFileAtomic("game.sav", "new", 3));
    EXPECT_EQ(folder.Read("game.sav"), "new");
    EXPECT_EQ(PListFolder("."), std::vector<std::string>{"game.sav"});
}

TEST(PAtomicFile, NewFilesFollowTheUmaskAndReplacedOnesKeepTheirMode)
{
    TempFolder folder;
    struct Case {
        mode_t umaskValue;
        mode_t oldMode; // 0: no old file
        mode_t expected;
    };
    // A new file gets 0666 less the umask bits, so 022 gives 0644 and 077 gives 0600. For a
    // replaced file the old mode wins: 0664 survives a umask of 077.
    const Case cases[] = {
        {022, 0, 0644}, {077, 0, 0600}, {0, 0, 0666}, {022, 0600, 0600}, {077, 0664, 0664},
    };
    // The umask belongs to the whole process, so it is put back at the end; the loop uses EXPECT
    // checks, which do not return early past that.
    const mode_t saved = umask(022);
    for (const Case& c : cases) {
        // A file left by the previous case would pass its mode on to this one.
        unlink("f.dat");
        if (c.oldMode != 0) {
            folder.Write("f.dat", "old");
            // Set explicitly, because the mode at creation depends on the current umask.
            chmod("f.dat", c.oldMode);
        }
        umask(c.umaskValue);
        EXPECT_TRUE(PWriteFileAtomic("f.dat", "x", 1));
        EXPECT_EQ(ModeOf("f.dat"), c.expected) << std::oct << c.umaskValue << " " << c.oldMode;
    }
    umask(saved);
}

TEST(PAtomicFile, WritesOutOfOrderAndKeepsTheOldFileUntilCommitted)
{
    TempFolder folder;
    folder.Write("out.bin", "old");
    {
        PAtomicFile file;
        ASSERT_TRUE(file.Open("out.bin"));
        // EF fills bytes 4 and 5, then AB fills 0 and 1. The plain Write goes on at 6, after the
        // furthest byte written and not after AB, and the gap at 2 and 3 reads as zeros.
        ASSERT_TRUE(file.WriteAt(4, "EF", 2));
        ASSERT_TRUE(file.WriteAt(0, "AB", 2));
        ASSERT_TRUE(file.Write("GH", 2));
        EXPECT_EQ(folder.Read("out.bin"), "old");
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(folder.Read("out.bin"), std::string("AB\0\0EFGH", 8));
    {
        PAtomicFile abandoned;
        ASSERT_TRUE(abandoned.Open("out.bin"));
        // Leaving the scope without Commit discards these bytes and the temporary file with them.
        ASSERT_TRUE(abandoned.Write("lost", 4));
    }
    EXPECT_EQ(folder.Read("out.bin"), std::string("AB\0\0EFGH", 8));
    EXPECT_EQ(PListFolder("."), std::vector<std::string>{"out.bin"});
    // The quick commit replaces the file too, keeping its mode.
    chmod("out.bin", 0640);
    {
        PAtomicFile quick;
        ASSERT_TRUE(quick.Open("out.bin"));
        ASSERT_TRUE(quick.Write("quick", 5));
        ASSERT_TRUE(quick.Commit(false));
    }
    EXPECT_EQ(folder.Read("out.bin"), "quick");
    EXPECT_EQ(ModeOf("out.bin"), 0640u);
    EXPECT_EQ(PListFolder("."), std::vector<std::string>{"out.bin"});
    PAtomicFile never;
    // Without a successful Open, both calls report failure.
    EXPECT_FALSE(never.Write("x", 1));
    EXPECT_FALSE(never.Commit());
}
}
