/*
 * Checks that GOptions survives a trip through its encrypted file, and what Load does when that
 * file is missing, damaged or incomplete. A table of getters lets one loop compare the saved
 * fields of two records, while Changed supplies values that differ from the defaults, so that a
 * skipped field cannot pass unnoticed. Save and Load use the bare name options.dat, so a test
 * creates its TempFolder first, which becomes the current folder. Log errors are counted as a
 * difference, because the log is shared.
 */
#include "app/GOptions.h"

#include "core/OEncryptedFile.h"
#include "core/OLog.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Getters return int for int and bool fields alike, so one loop can compare them; the name only
// labels a failure.
struct Field {
    const char* name;
    std::function<int(const GOptions&)> get;
};

// Every field the file carries, read as a number.
const std::vector<Field>& SavedFields()
{
    // iPlayerName, HighScoreRow, BonusInfoName and iFirstStart are left out: Load does not bring
    // their saved values back. A new saved field belongs here and in Changed, or the round trip
    // will not cover it.
    static const std::vector<Field> fields = {
        {"GameKind", [](const GOptions& o) { return o.GameKind; }},
        {"iLevel", [](const GOptions& o) { return o.iLevel; }},
        {"iGameMode", [](const GOptions& o) { return o.iGameMode; }},
        {"iMaxLevelArcade", [](const GOptions& o) { return o.iMaxLevelArcade; }},
        {"iMaxLevelStrategy", [](const GOptions& o) { return o.iMaxLevelStrategy; }},
        {"iSound", [](const GOptions& o) { return int(o.iSound); }},
        {"iMusic", [](const GOptions& o) { return int(o.iMusic); }},
        {"iMusicVolume", [](const GOptions& o) { return o.iMusicVolume; }},
        {"iSoundVolume", [](const GOptions& o) { return o.iSoundVolume; }},
        {"iAutosave", [](const GOptions& o) { return int(o.iAutosave); }},
        {"iShowBonusInfo", [](const GOptions& o) { return int(o.iShowBonusInfo); }},
        {"iScore", [](const GOptions& o) { return o.iScore; }},
        {"iFirstUse", [](const GOptions& o) { return int(o.iFirstUse); }},
        {"iGameStarted", [](const GOptions& o) { return int(o.iGameStarted); }},
        {"iFullscreen", [](const GOptions& o) { return int(o.iFullscreen); }},
        {"iControlsShow", [](const GOptions& o) { return int(o.iControlsShow); }},
        {"iReklamaShow", [](const GOptions& o) { return int(o.iReklamaShow); }},
        {"iResolution", [](const GOptions& o) { return o.iResolution; }},
        {"iSpeed", [](const GOptions& o) { return o.iSpeed; }},
    };
    return fields;
}

// A record in which every saved field differs from its Reset value.
GOptions Changed()
{
    GOptions o;
    o.GameKind = 0;
    o.iLevel = 7;
    o.iGameMode = 1;
    o.iMaxLevelArcade = 12;
    o.iMaxLevelStrategy = 34;
    o.iSound = false;
    o.iMusic = false;
    o.iMusicVolume = 65535;
    o.iSoundVolume = 123;
    o.iAutosave = false;
    o.iShowBonusInfo = false;
    o.iScore = 987654;
    o.iPlayerName = "Nixe";
    o.iFirstUse = false;
    o.iGameStarted = true;
    o.iFullscreen = true;
    o.iControlsShow = false;
    o.iReklamaShow = false;
    o.iResolution = 0;
    o.iSpeed = -5;
    o.iFirstStart = true;
    o.HighScoreRow = 4;
    o.BonusInfoName = "bonus_info_3";
    return o;
}

void ExpectResetValues(const GOptions& o)
{
    EXPECT_EQ(o.GameKind, 1);
    EXPECT_EQ(o.iLevel, 0);
    EXPECT_EQ(o.iGameMode, 0);
    EXPECT_EQ(o.iMaxLevelArcade, 0);
    EXPECT_EQ(o.iMaxLevelStrategy, 0);
    EXPECT_TRUE(o.iSound);
    EXPECT_TRUE(o.iMusic);
    EXPECT_EQ(o.iMusicVolume, 16383);
    EXPECT_EQ(o.iSoundVolume, 49150);
    EXPECT_EQ(o.HighScoreRow, -1);
    EXPECT_TRUE(o.iAutosave);
    EXPECT_TRUE(o.iShowBonusInfo);
    EXPECT_EQ(o.BonusInfoName, "");
    EXPECT_EQ(o.iScore, 0);
    EXPECT_EQ(o.iPlayerName, "");
    EXPECT_TRUE(o.iFirstUse);
    EXPECT_FALSE(o.iGameStarted);
    EXPECT_FALSE(o.iFullscreen);
    EXPECT_TRUE(o.iControlsShow);
    EXPECT_TRUE(o.iReklamaShow);
    EXPECT_EQ(o.iResolution, 1);
    EXPECT_TRUE(o.iFirstStart);
    EXPECT_EQ(o.iSpeed, 32767);
}

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GOptions, ResetAndAMissingOrDamagedFileGiveTheResetValues)
{
    TempFolder folder;
    ExpectResetValues(GOptions());

    const int errors = g_Log.GetErrorCount();
    // Starts from changed values, because a failed Load has to put the reset values back and not
    // just leave the record alone.
    GOptions o = Changed();
    EXPECT_FALSE(o.Load());
    ExpectResetValues(o);

    ASSERT_TRUE(Changed().Save());
    std::string bytes = folder.Read("options.dat");
    // A single flipped bit in the middle of the file is enough for Load to refuse it.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    folder.Write("options.dat", bytes);
    o = Changed();
    EXPECT_FALSE(o.Load());
    ExpectResetValues(o);
    EXPECT_EQ(g_Log.GetErrorCount(), errors) << "an unreadable file is no error";
}

TEST(GOptions, LoadGivesBackEverySavedField)
{
    TempFolder folder;
    const GOptions saved = Changed();
    ASSERT_TRUE(saved.Save());

    GOptions loaded;
    // These three are not loaded, so the values set here must still be there after Load.
    loaded.iPlayerName = "in memory";
    loaded.HighScoreRow = 2;
    loaded.BonusInfoName = "kept";
    ASSERT_TRUE(loaded.Load());
    for (const Field& field : SavedFields()) {
        EXPECT_EQ(field.get(loaded), field.get(saved)) << field.name;
    }
    EXPECT_FALSE(loaded.iFirstStart) << "a saved file never means a first start";
    EXPECT_EQ(loaded.iPlayerName, "in memory");
    EXPECT_EQ(loaded.HighScoreRow, 2);
    EXPECT_EQ(loaded.BonusInfoName, "kept");

    // The other way round too, so no field passes by matching a default.
    ASSERT_TRUE(GOptions().Save());
    GOptions reset = Changed();
    ASSERT_TRUE(reset.Load());
    for (const Field& field : SavedFields()) {
        EXPECT_EQ(field.get(reset), field.get(GOptions())) << field.name;
    }
}

TEST(GOptions, MissingKeysTakeTheLoadDefaults)
{
    TempFolder folder;
    ASSERT_TRUE(WriteEncryptedFile("options.dat", "iLevel=3\niMusic=5\n", "PLUVIRAX"));
    // A missing iAutosave keeps the value held before Load, which only a run with each value can
    // show.
    for (bool autosave : {false, true}) {
        GOptions o;
        o.iAutosave = autosave;
        ASSERT_TRUE(o.Load());
        EXPECT_EQ(o.iLevel, 3);
        EXPECT_TRUE(o.iMusic) << "any non-zero value is on";
        // Missing numbers and switches like these load as 0 and not as the reset values: GameKind
        // would be 1 and iSoundVolume 49150 after a reset.
        EXPECT_EQ(o.GameKind, 0);
        EXPECT_FALSE(o.iSound);
        EXPECT_EQ(o.iSoundVolume, 0);
        EXPECT_EQ(o.iResolution, 0);
        EXPECT_EQ(o.iSpeed, 0);
        EXPECT_FALSE(o.iShowBonusInfo);
        EXPECT_FALSE(o.iControlsShow);
        // Stays true here, whereas a file written by Save turns it false.
        EXPECT_TRUE(o.iFirstStart);
        EXPECT_EQ(o.iAutosave, autosave);
    }
}

TEST(GOptions, AGameKindOutsideZeroToOneLoadsAsArcadeWithALogLine)
{
    TempFolder folder;
    struct Case {
        const char* text;
        int kind;
        int errors;
    };
    // Text, kind after Load and log errors expected. Out-of-range values become 1 and cost one
    // error each; a missing key becomes 0 without any.
    const Case cases[] = {
        {"GameKind=7\n", 1, 1}, {"GameKind=-1\n", 1, 1}, {"GameKind=0\n", 0, 0},
        {"GameKind=1\n", 1, 0}, {"iLevel=1\n", 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteEncryptedFile("options.dat", c.text, "PLUVIRAX"));
        const int before = g_Log.GetErrorCount();
        GOptions o;
        ASSERT_TRUE(o.Load()) << c.text;
        EXPECT_EQ(o.GameKind, c.kind) << c.text;
        EXPECT_EQ(g_Log.GetErrorCount() - before, c.errors) << c.text;
    }
}

TEST(GOptions, SaveWritesTheGoldenText)
{
    TempFolder folder;
    GOptions o = Changed();
    // Load does not read the name, so only the comparison with the golden text checks what Save
    // makes of quotes, a backslash and great length.
    o.iPlayerName = "A \"quoted\" \\ name that is longer than the row";
    ASSERT_TRUE(o.Save());
    const std::string golden = ReadText(GLIMMER_SOURCE_DIR "/tests/app/golden/options.txt");
    ASSERT_FALSE(golden.empty());
    std::string text;
    ASSERT_TRUE(ReadEncryptedFile("options.dat", text, "PLUVIRAX"));
    EXPECT_EQ(text, golden);

    // The command-line tool has to decrypt the same file to the same text, which keeps it in step
    // with Save. The shell runs it in the current folder, where options.dat lies.
    const std::string command = std::string(GLIMMER_DATAFILE_TOOL) + " decrypt options.dat > shown.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(folder.Read("shown.txt"), golden);
}
}
