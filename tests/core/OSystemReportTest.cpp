/*
 * Checks what the system section of a log says about the machine. Fact readers fill a PSystemFacts
 * from a made-up DRM folder and a fake display, Report sends those facts through a real OLog into
 * report.html, and the tests search the text that comes back. A fact that could not be read must
 * leave its line out instead of printing a zero, so many checks look for missing text. Report
 * writes to a relative path, and each test creates its TempFolder before calling it.
 */
#include "core/OSystemReport.h"

#include "core/OLog.h"
#include "platform/PDisplay.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A DRM folder with one card, a disconnected and a connected output.
void WriteCard(const TempFolder& folder, bool withMemory)
{
    folder.Write("drm/card0/device/uevent", "DRIVER=amdgpu\nPCI_CLASS=30000\nPCI_ID=1002:73FF\n");
    if (withMemory) {
        // 8573157376 bytes are 8176 MB, yet the test that uses this size expects the report to
        // show 2047 MB: large sizes are capped there.
        folder.Write("drm/card0/device/mem_info_vram_total", "8573157376\n");
    }
    folder.Write("drm/card0-DP-1/status", "disconnected\n");
    folder.Write("drm/card0-DP-1/modes", "");
    folder.Write("drm/card0-HDMI-A-1/status", "connected\n");
    folder.Write("drm/card0-HDMI-A-1/modes", "2560x1440\n1920x1080\n");
    // A render node sits beside the card and must not be reported as a second one.
    folder.Write("drm/renderD128/dev", "226:128\n");
}

// Returns the whole log file as text. The lambda holds facts by reference, which works because the
// log that calls it ends inside this function.
std::string Report(const PSystemFacts& facts)
{
    OLog::Sources sources;
    // Fixed clock and local time keep the text the same on every run.
    sources.clockMs = [] { return 0; };
    sources.localTime = [] { return PLocalTime{}; };
    sources.report = [&facts](OLog& log) { SystemReport(log, facts); };
    {
        // The inner block ends the log's life before the file is opened for reading below, so that
        // its output is complete by then.
        OLog log("report.html", sources);
    }
    std::FILE* file = std::fopen("report.html", "rb");
    std::string text;
    // If the file can't be opened the result is an empty string. Checks that a line is missing
    // then pass, and only checks that a line is present fail.
    if (file != nullptr) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text.append(buffer, n);
        }
        std::fclose(file);
    }
    return text;
}

// A display whose current mode is whatever the test sets; empty: unreadable.
class FakeDisplay : public PDisplay {
public:
    // The one answer a test can change; the other overrides are inert stubs.
    std::optional<PDisplayMode> GetCurrentMode() override { return mode; }
    std::vector<PDisplayMode> ListModes() override { return {}; }
    bool SetFullScreenMode(PWindow*, const PDisplayMode&) override { return false; }
    void ApplyFullScreenStyle(PWindow*) override {}
    void ReturnToDesktop(PWindow*) override {}
    PWindowFrame GetFrame(PWindow*) override { return {}; }
    void SetStyle(PWindow*, uint32_t) override {}
    void PlaceWindow(PWindow*, int, int, int, int) override {}
    PWindow* FindThreadWindow() override { return nullptr; }

    std::optional<PDisplayMode> mode;
};

// The card from DRM, the screen from the display's current mode (a monitor's
// preferred mode in DRM is not what the screen shows).
TEST(OSystemReport, VideoCardFromTheDrmFolderAndScreenFromTheDisplay)
{
    TempFolder folder;
    WriteCard(folder, true);
    PSystemFacts facts;
    PReadVideoFacts(facts, folder.Path() + "/drm");
    // The connected output lists 2560x1440, but reading the card must leave the screen size unset.
    EXPECT_FALSE(facts.screenWidth.has_value());
    FakeDisplay display;
    display.mode = PDisplayMode{1024, 768, 32, 60};
    PReadScreenFacts(facts, display);
    const std::string report = Report(facts);
    EXPECT_NE(report.find("   Device description: DRM card0 (PCI 1002:73FF)"), std::string::npos) << report;
    EXPECT_NE(report.find("   Device chip: 1002:73FF"), std::string::npos);
    EXPECT_NE(report.find("   Device memory: 2047 MB"), std::string::npos);
    EXPECT_NE(report.find("   Driver name: amdgpu"), std::string::npos);
    EXPECT_NE(report.find("   Screen resolution = (1024,768)"), std::string::npos);
    EXPECT_NE(report.find("   Screen 32 bits per pixel "), std::string::npos);
    // Nothing in the folder gives a driver version, so that line must be dropped and not printed
    // empty.
    EXPECT_EQ(report.find("   Driver version:"), std::string::npos);
}

TEST(OSystemReport, AnUnreadableDisplayLeavesTheScreenLinesOut)
{
    TempFolder folder;
    PSystemFacts facts;
    FakeDisplay display;
    PReadScreenFacts(facts, display);
    // A mode of all zeros counts as unreadable too, just like the empty optional read before it.
    display.mode = PDisplayMode{0, 0, 0, 0};
    PReadScreenFacts(facts, display);
    const std::string report = Report(facts);
    EXPECT_NE(report.find("Screen resolution"), std::string::npos); // the title stays
    // The leading spaces and the equals sign tell the data line from the title, which contains the
    // same words.
    EXPECT_EQ(report.find("   Screen resolution ="), std::string::npos);
    EXPECT_EQ(report.find("bits per pixel"), std::string::npos);
}

// Linux kernels number from 1; an old one, or a failed uname (all 0), is no
// Windows NT 3.
TEST(OSystemReport, TheVersionLineStandsAlone)
{
    TempFolder folder;
    for (int major : {0, 3, 6}) {
        PSystemFacts facts;
        facts.osMajor = major;
        facts.osText = "Linux";
        const std::string report = Report(facts);
        EXPECT_EQ(report.find("NT 3"), std::string::npos) << major;
        // The test sets only the major number and the text; the two zeros and the -1 are what
        // PSystemFacts holds by default.
        EXPECT_NE(report.find("   Version " + std::to_string(major) + ".0.0 Linux; Platform ID:-1;"), std::string::npos)
            << report;
    }
}

TEST(OSystemReport, NoCardNoVideoSection)
{
    TempFolder folder;
    // A folder that exists but holds no card, and then a path that does not exist, must both leave
    // the facts untouched.
    folder.Write("drm/version", "drm 1.1.0\n");
    PSystemFacts facts;
    PReadVideoFacts(facts, folder.Path() + "/drm");
    PReadVideoFacts(facts, folder.Path() + "/missing");
    EXPECT_TRUE(facts.keys.empty());
    EXPECT_FALSE(facts.screenWidth.has_value());
    const std::string report = Report(facts);
    EXPECT_EQ(report.find("Video card"), std::string::npos);
    EXPECT_EQ(report.find("   Screen resolution"), std::string::npos);

    // A card without memory size or connected output gives neither line.
    WriteCard(folder, false);
    // Replaces the "connected" status that WriteCard has just written, so that neither output is
    // connected.
    folder.Write("drm/card0-HDMI-A-1/status", "disconnected\n");
    PReadVideoFacts(facts, folder.Path() + "/drm");
    const std::string second = Report(facts);
    EXPECT_NE(second.find("Video card"), std::string::npos);
    EXPECT_EQ(second.find("   Device memory"), std::string::npos);
    EXPECT_EQ(second.find("   Screen resolution"), std::string::npos);
}
}
