/*
 * Checks an HTML log line by line, and the system report written through it, against exact text. A
 * fake clock and a fixed calendar make the output repeatable, and each log lives in a scope of its
 * own where the closing lines matter, because its destructor writes them. The constructor writes
 * the head, which uses up the stamps 10 to 30, so what follows starts at 40. The report comes
 * next, before the lines of the test.
 */
#include "core/OLog.h"
#include "core/OSystemReport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {
// A log whose clock counts up by 10 ms a line and whose calendar is fixed.
OLog::Sources FixedSources(std::function<void(OLog&)> report = nullptr)
{
    OLog::Sources s;
    // The counter is shared because a std::function may be copied; all copies must go on counting
    // from the same number.
    auto tick = std::make_shared<int>(0);
    s.clockMs = [tick] { return *tick += 10; };
    s.localTime = [] {
        PLocalTime t;
        t.year = 2026;
        t.month = 3;
        t.day = 4;
        t.hour = 5;
        t.minute = 6;
        t.second = 7;
        return t;
    };
    s.commandLine = "./glimmerdeep";
    s.report = std::move(report);
    return s;
}

const char* const HEAD = "<HTML>\n<HEAD>  <TITLE> Zelmovar Log file  </TITLE>  </HEAD>\n<BODY>\n"
                         "<FONT  STYLE='FONT-SIZE: 10pt'>\n<PRE>\n"
                         "<B><FONT color= '0000ff'>Log file opened: 2026/03/04 - 05:06:07 </FONT></B>\n\n"
                         "     10> ****************************************************\n"
                         "     20> ./glimmerdeep\n"
                         "     30> ****************************************************\n";

TEST(OLog, WritesTheFileLayout)
{
    TempFolder folder;
    {
        OLog log("Report.html", FixedSources([](OLog& l) { l.Print("report"); }));
        // The head is already written, but the file is held open only from the first line on.
        EXPECT_FALSE(log.IsOpen());
        // Markup in a message is not escaped and reaches the file as it is.
        log.Print("plain <b> & %d", 5);
        log.Error("bad %s", "thing");
        // A percent sign inside an argument is plain text; only the format string is interpreted.
        log.Print("%s", "100% sure");
        EXPECT_EQ(log.GetErrorCount(), 1);
    }
    std::string expected = std::string(HEAD)
        + "     40> report\n"
          "     50> plain <b> & 5\n"
          "     60> <B><FONT color= 'ff0000'>Error:</FONT></B> bad thing\n"
          "     70> 100% sure\n"
          "\n<B><FONT color= '0000ff'>Total Errors = 1\n"
          "Log file closed: 2026/03/04 - 05:06:07 </FONT></B>\n\n";
    EXPECT_EQ(folder.Read("Report.html"), expected);
}

TEST(OLog, EveryLineIsOnDiskAtOnce)
{
    TempFolder folder;
    OLog log("Report.html", FixedSources());
    log.Print("first");
    EXPECT_TRUE(log.IsOpen());
    // Reads the file while the log is still alive, so the line cannot have come from closing it.
    EXPECT_NE(folder.Read("Report.html").find("     40> first\n"), std::string::npos);
}

TEST(OLog, CutsLongLinesAndRecreatesADeletedFile)
{
    TempFolder folder;
    {
        OLog log("Report.html", FixedSources());
        // At this point the head has been written and the file closed. The next line creates the
        // file anew, without a head but with the clock running on at 40.
        std::remove("Report.html");
        log.Error("%s", std::string(20000, 'x').c_str());
    }
    std::string text = folder.Read("Report.html");
    // The limit of 16383 characters applies to the message alone; the stamp and the error mark
    // come on top.
    std::string line = "     40> <B><FONT color= 'ff0000'>Error:</FONT></B> " + std::string(16383, 'x') + "\n";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the head.
    EXPECT_EQ(text.rfind("<HTML>", 0), std::string::npos); // no head after re-creation
    EXPECT_EQ(text.find(line), 0u);
    EXPECT_NE(text.find("Total Errors = 1\n"), std::string::npos);
}

TEST(OLog, AnUnopenableFileWritesAndCountsNothing)
{
    TempFolder folder;
    OLog log("missing/Report.html", FixedSources());
    log.Error("lost");
    // An error counts only if its line could be written.
    EXPECT_EQ(log.GetErrorCount(), 0);
}

// The music worker's platform layer logs while the window thread does: the
// first lines of both open the closed file at the same moment.
TEST(OLog, LinesFromTwoThreadsAreAllWrittenAndCounted)
{
    TempFolder folder;
    constexpr int LINES = 2000;
    {
        OLog log("Report.html", FixedSources());
        auto write = [&log](const char* who) {
            for (int i = 0; i < LINES; ++i) {
                log.Error("%s %d", who, i);
            }
        };
        std::thread worker(write, "worker");
        write("window");
        // The worker must have finished before the count is compared, or its last lines could be
        // missing.
        worker.join();
        EXPECT_EQ(log.GetErrorCount(), 2 * LINES);
    }
    const std::string text = folder.Read("Report.html");
    for (const char* who : {"worker", "window"}) {
        // The mark spans the end of the error label and the name, so a line torn apart there by
        // the other thread would not be counted.
        const std::string mark = std::string("</B> ") + who + " ";
        int lines = 0;
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, LINES) << who;
    }
    // 4000 is 2 * LINES written out; change both together.
    EXPECT_NE(text.find("Total Errors = 4000\n"), std::string::npos);
}

PSystemFacts FakeFacts()
{
    PSystemFacts f;
    f.osMajor = 6;
    f.osMinor = 1;
    f.osBuild = 0;
    f.osText = "Linux test";
    // Two processors are claimed but only number 0 gets a key below, so the report must count two
    // and describe one.
    f.processorCount = 2;
    f.processorType = 586;
    f.processorLevel = 6;
    f.processorRevision = 0x2a;
    PFactValue name;
    name.text = "Test CPU";
    PFactValue mhz;
    mhz.isNumber = true;
    mhz.number = 3000;
    PFactValue negative;
    negative.isNumber = true;
    // With its top bit set this is negative as a signed 32-bit number, and the expected report has
    // no line for it.
    negative.number = 0x80000001u;
    f.keys["HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"] = {
        {"ProcessorNameString", name}, {"~MHz", mhz}, {"FeatureSet", negative}};
    f.screenWidth = 1024;
    f.screenHeight = 768;
    f.screenBits = 32;
    f.memoryLoad = 40;
    // The report divides by 1000000 and drops the rest: 3999999 is shown as 3.
    f.physicalFree = 3999999;
    f.physicalTotal = 8000000;
    f.pagingFree = 0;
    f.pagingTotal = 0;
    f.currentFolder = "/run";
    return f;
}

std::string ReportText(const PSystemFacts& facts)
{
    // A new folder for each call keeps a second report in the same test apart from the first.
    TempFolder folder;
    {
        // The log is created and closed without a line of its own; that alone is enough to get the
        // report.
        OLog log("Report.html", FixedSources([&](OLog& l) { SystemReport(l, facts); }));
    }
    std::string text = folder.Read("Report.html");
    // The report lies between the first stamp after the head and the blank line before the error
    // total, and both ends are cut off here.
    size_t start = text.find("     40>");
    size_t end = text.find("\n<B><FONT color= '0000ff'>Total");
    return text.substr(start, end - start);
}

TEST(SystemReport, SectionsAndLeftOutLines)
{
    const char* expected =
        "     40> \n\n"
        "     50> System********************************************\n"
        "     60>    Version 6.1.0 Linux test; Platform ID:-1;\n"
        "     70> \n\n"
        "     80> Processor*****************************************\n"
        "     90>    Number of processors: 2\n"
        "    100>     Processor#0:\n"
        "    110>         Type: Test CPU\n"
        "    120>         Speed: 3000 MHz\n"
        "    130>    ProcessorType: PROCESSOR_INTEL_PENTIUM\n"
        "    140>    ProcessorRevision        : 0x2a\n"
        "    150>    ProcessorLevel           : 0x6\n"
        "    160> \n\n"
        "    170> Screen resolution*********************************\n"
        "    180>    Screen resolution = (1024,768)\n"
        "    190>    Screen 32 bits per pixel \n"
        "    200> \n\n"
        "    210> Memory status*************************************\n"
        "    220>    memory in use:  40 percent\n"
        "    230>    free physical memory: 3 of 8 Mb\n"
        "    240>    free paging file:     0 of 0 Mb\n"
        "    250> \n\n"
        "    260> Paths*********************************************\n"
        "    270>    Current folder /run\n"
        "    280> \n\n";
    EXPECT_EQ(ReportText(FakeFacts()), expected);
}

// The device map names a second key, and the section appears only when that key is there as well.
// The first check has the map alone.
TEST(SystemReport, VideoSectionNeedsTheWholeChain)
{
    PSystemFacts facts = FakeFacts();
    PFactValue device;
    device.text = "\\Registry\\Machine\\SYSTEM\\Video\\0000";
    facts.keys["HARDWARE\\DEVICEMAP\\VIDEO"] = {{"\\Device\\Video0", device}};
    EXPECT_EQ(ReportText(facts).find("Video card"), std::string::npos);

    PFactValue description;
    description.text = "Mesa";
    PFactValue memory;
    memory.isNumber = true;
    // This is 67108864 bytes. Video memory is divided by 1048576, unlike the main memory above,
    // and gives 64.
    memory.number = 64u << 20;
    facts.keys["system\\video\\0000"] = {{"Device Description", description},
                                          {"HardwareInformation.MemorySize", memory}};
    std::string text = ReportText(facts);
    EXPECT_NE(text.find("> Video card****************************************\n"), std::string::npos);
    EXPECT_NE(text.find(">    Device description: Mesa\n"), std::string::npos);
    EXPECT_NE(text.find(">    Device memory: 64 MB\n"), std::string::npos);
    // A value missing from the key costs only its own line, not the section.
    EXPECT_EQ(text.find("Driver description"), std::string::npos);
}
}
