/*
 * Checks the encrypted file format from three sides: the bytes made in memory, the round trip
 * through the disk, and the input that must be refused. A text becomes DES blocks chained in CBC
 * mode under the key of a file kind, followed by a four-byte check sum of the plain text. The
 * encode and decode calls work on buffers, the read and write calls on files, and the last test
 * lets the file name select the key. Disk tests create a TempFolder before they use relative
 * names. A failed read must leave the caller's text as it was.
 */
#include "core/OEncryptedFile.h"

#include "core/OCrc32.h"
#include "core/ODataFileKind.h"
#include "core/ODes.h"
#include "platform/PFile.h"
#include "platform/PRandom.h"
#include "support/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
// The lookup result is dereferenced unchecked, so kindName must be a kind the table knows.
const char* KeyOf(const char* kindName)
{
    return FindDataFileKindByName(kindName)->key;
}

// Left-over temporary files of an atomic write: the target's name plus a suffix.
std::vector<std::string> LeftOvers()
{
    std::vector<std::string> names;
    for (const std::string& name : PListFolder(".")) {
        // The dot after "sav" is what tells a temporary name from the target: "game.sav" itself
        // does not match.
        if (name.find(".sav.") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

bool Decodes(const std::vector<uint8_t>& bytes, std::string& text, const char* key)
{
    return DecodeEncryptedFile(bytes.data(), bytes.size(), text, key);
}

// The file size is (length / 8 + 1) * 8 + 4, because even a text of whole blocks gets one more
// block. Length 7 gives 8 + 4 = 12, length 8 gives 16 + 4 = 20, and length 23 gives 24 + 4 = 28.
TEST(OEncryptedFile, LayoutIsBlocksThenLittleEndianCrc)
{
    TempFolder folder;
    struct Case {
        size_t length;
        size_t fileSize;
    };
    const Case cases[] = {{0, 12}, {1, 12}, {7, 12}, {8, 20}, {9, 20}, {16, 28}, {23, 28}, {1000, 1012}};
    const char* key = KeyOf("save");
    for (const Case& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.length; ++i) {
            text += static_cast<char>(i * 37 + 11);
        }
        ASSERT_TRUE(WriteEncryptedFile("game.sav", text, key)) << c.length;
        std::string bytes = folder.Read("game.sav");
        ASSERT_EQ(bytes.size(), c.fileSize) << c.length;
        unsigned int crc = Crc32(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        for (int i = 0; i < 4; ++i) {
            // Byte i of the last four must hold bits 8 * i and up of the check sum, so the lowest
            // byte comes first.
            EXPECT_EQ(static_cast<uint8_t>(bytes[bytes.size() - 4 + i]), (crc >> (8 * i)) & 0xFF) << c.length;
        }
        std::string read = "unchanged";
        ASSERT_TRUE(ReadEncryptedFile("game.sav", read, key)) << c.length;
        EXPECT_EQ(read, text);
    }
    // The empty text's check sum is zero.
    ASSERT_TRUE(WriteEncryptedFile("game.sav", "", key));
    // Even an empty text has one filler block, so its check sum starts at offset 8.
    EXPECT_EQ(folder.Read("game.sav").substr(8), std::string(4, '\0'));
}

// Decrypts the blocks directly to see the filler that decoding strips. "0123456789" takes two
// blocks: bytes 10 to 14 are zero and byte 15 holds 2, the number of text bytes in the last block.
TEST(OEncryptedFile, ShortLastBlockHasZeroFillerAndItsCount)
{
    const char* key = KeyOf("options");
    for (const std::string& text : {std::string("abc"), std::string("seven!!"), std::string("0123456789")}) {
        std::vector<uint8_t> bytes = EncodeEncryptedFile(text, key);
        std::vector<unsigned char> plain(bytes.size());
        int cipher = static_cast<int>(bytes.size()) - 4;
        ASSERT_EQ(DesCbcDecrypt(0, bytes.data(), cipher, plain.data(), cipher,
                                reinterpret_cast<const unsigned char*>(key)),
                  static_cast<int>(text.size()));
        size_t r = text.size() % 8;
        EXPECT_EQ(plain[static_cast<size_t>(cipher) - 1], r) << text;
        for (size_t i = text.size(); i + 1 < static_cast<size_t>(cipher); ++i) {
            EXPECT_EQ(plain[i], 0) << text << " byte " << i;
        }
    }
}

TEST(OEncryptedFile, WholeBlockTextsGetRandomFillerYetReadBack)
{
    PSeedRandom(7);
    const std::string text = "sixteen bytes!!!";
    const char* key = KeyOf("config");
    std::vector<uint8_t> first = EncodeEncryptedFile(text, key);
    std::vector<uint8_t> second = EncodeEncryptedFile(text, key);
    ASSERT_EQ(first.size(), 28u);
    // The first 16 bytes hold the two text blocks. In CBC mode a block depends only on itself and
    // those before it, so the random filler behind them cannot change them.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 16, second.begin()));
    EXPECT_FALSE(std::equal(first.begin() + 16, first.begin() + 24, second.begin() + 16));
    std::string a;
    std::string b;
    EXPECT_TRUE(Decodes(first, a, key));
    EXPECT_TRUE(Decodes(second, b, key));
    EXPECT_EQ(a, text);
    EXPECT_EQ(b, text);
}

// The 22-byte text encodes to 28 bytes. Each shorter length and a flipped bit at each position
// must be refused, including those in the four check sum bytes.
TEST(OEncryptedFile, WrongKeyTruncationAndDamageFail)
{
    const std::string text = "Game = {\n\tScore=100\n}\n";
    std::vector<uint8_t> bytes = EncodeEncryptedFile(text, KeyOf("save"));
    std::string read = "unchanged";
    for (const char* other : {"config", "options"}) {
        EXPECT_FALSE(Decodes(bytes, read, KeyOf(other))) << other;
    }
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(DecodeEncryptedFile(bytes.data(), cut, read, KeyOf("save"))) << cut;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(Decodes(damaged, read, KeyOf("save"))) << at;
    }
    // One look at the end is enough: a failed decode that wrote to the text would have left its
    // mark here.
    EXPECT_EQ(read, "unchanged");
}

// Below 12 bytes there is no room for a block and a check sum. Sizes 4 to 11 can still pass as an
// empty text if the last four bytes are zero; sizes 0 to 3 cannot.
TEST(OEncryptedFile, FilesWithoutAWholeBlockAreEmptyOnlyWithAZeroCrc)
{
    const char* key = KeyOf("top");
    for (size_t size = 0; size < 12; ++size) {
        std::vector<uint8_t> zeros(size, 0);
        std::vector<uint8_t> marked(size, 0);
        if (size > 0) {
            marked.back() = 1;
        }
        std::string read = "unchanged";
        EXPECT_EQ(Decodes(zeros, read, key), size >= 4) << size;
        EXPECT_EQ(read, size >= 4 ? "" : "unchanged") << size;
        read = "unchanged";
        EXPECT_FALSE(Decodes(marked, read, key)) << size;
        EXPECT_EQ(read, "unchanged");
    }
    // Bytes past the last whole block are ignored.
    std::vector<uint8_t> bytes = EncodeEncryptedFile("abc", key);
    // The extra bytes go in front of the check sum, which is found from the end of the file. Of
    // the 11 bytes before it only the first 8 form a block.
    bytes.insert(bytes.end() - 4, {9, 9, 9});
    std::string read;
    EXPECT_TRUE(Decodes(bytes, read, key));
    EXPECT_EQ(read, "abc");
}

TEST(OEncryptedFile, MissingOrRefusedFilesFailWithoutTouchingTheText)
{
    TempFolder folder;
    std::string read = "unchanged";
    EXPECT_FALSE(ReadEncryptedFile("missing.sav", read, KeyOf("save")));
    EXPECT_FALSE(ReadEncryptedFile("../escape.sav", read, KeyOf("save")));
    EXPECT_FALSE(WriteEncryptedFile("../escape.sav", "x", KeyOf("save")));
    EXPECT_FALSE(ReadEncryptedFile("game.sav", read, nullptr));
    EXPECT_EQ(read, "unchanged");
    // A folder under the target's name lets the path exist while it can be neither read as a file
    // nor replaced by one.
    mkdir("folder.sav", 0755);
    EXPECT_FALSE(ReadEncryptedFile("folder.sav", read, KeyOf("save")));
    EXPECT_FALSE(WriteEncryptedFile("folder.sav", "x", KeyOf("save")));
    EXPECT_EQ(LeftOvers(), std::vector<std::string>{});
}

TEST(OEncryptedFile, FailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    ASSERT_TRUE(WriteEncryptedFile("game.sav", "old game", KeyOf("save")));
    const std::string before = folder.Read("game.sav");
    const std::string big(4096, 'x');

    // A full disk: the child may write 1000 bytes per file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default the signal for passing the size limit kills the process. With it ignored, the
        // write call returns an error that the code under test has to report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The encoded text needs 4096 + 8 + 4 = 4108 bytes, well over the limit. The limit is set
        // in the child because the parent must still write its own files.
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit leaves without running the exit handlers or flushing the buffers inherited from
        // the parent. Code 0 means that the write reported failure.
        _exit(WriteEncryptedFile("game.sav", big, KeyOf("save")) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure";

    EXPECT_EQ(folder.Read("game.sav"), before);
    EXPECT_EQ(LeftOvers(), std::vector<std::string>{});
    std::string read;
    EXPECT_TRUE(ReadEncryptedFile("game.sav", read, KeyOf("save")));
    EXPECT_EQ(read, "old game");
}

TEST(OEncryptedFile, DataFilesTakeTheKeyOfTheirKind)
{
    TempFolder folder;
    ASSERT_TRUE(WriteDataFile("top.dat", "a=1\n"));
    std::string read;
    EXPECT_TRUE(ReadEncryptedFile("top.dat", read, KeyOf("top")));
    EXPECT_FALSE(ReadEncryptedFile("top.dat", read, KeyOf("save")));
    // Renaming changes the key that the name selects but not the bytes, so the content no longer
    // decodes.
    ASSERT_EQ(std::rename("top.dat", "game.sav"), 0);
    EXPECT_FALSE(ReadDataFile("game.sav", read));
    EXPECT_FALSE(WriteDataFile("unknown.txt", "x"));
    EXPECT_FALSE(ReadDataFile("unknown.txt", read));
    EXPECT_EQ(read, "a=1\n");
}
}
