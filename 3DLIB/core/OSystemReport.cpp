/*
 * Writes a sectioned machine report to the log from a set of facts gathered beforehand.
 * SystemReport runs the sections in order. The processor and video sections open keys in the fact
 * tree and print their values through StringLine and DwordLine, while the others read plain
 * fields. Missing optional facts drop their own line, and the video section drops out whole when
 * its keys cannot be found.
 */
#include "core/OSystemReport.h"

#include "core/OLog.h"
#include "core/ORegKey.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {
constexpr uint32_t BUFFER_SIZE = 1024;

void Separator(OLog& log)
{
    log.Print("\n");
}

void Title(OLog& log, const char* title)
{
    // Fifty asterisks are appended and the row is then cut to 50 characters, so headings share one
    // width: "System" is followed by 44 asterisks.
    std::string row = std::string(title) + "**************************************************";
    log.Print("%.50s", row.c_str());
}

// A value line is written only when the value was read and is not empty.
void StringLine(OLog& log, ORegKey& key, const char* format, const char* name)
{
    char buffer[BUFFER_SIZE];
    uint32_t size = key.ReadString(name, buffer, BUFFER_SIZE);
    // The error is tested because a failed read also leaves a valid, empty buffer. A text longer
    // than the buffer is still printed, cut to 1023 characters.
    if (key.GetError() == 0 && static_cast<int32_t>(size) > 0) {
        log.Print(format, buffer);
    }
}

// Prints a number after shifting it right. The test is made on the unshifted value as a signed
// number, so 0 and values from 0x80000000 up print no line.
void DwordLine(OLog& log, ORegKey& key, const char* format, const char* name, int shift = 0)
{
    uint32_t value = 0;
    key.ReadDword(name, &value);
    if (key.GetError() == 0 && static_cast<int32_t>(value) > 0) {
        log.Print(format, static_cast<int>(value >> shift));
    }
}

void SystemSection(OLog& log, const PSystemFacts& facts)
{
    Separator(log);
    Title(log, "System");
    // An id other than 0, 1 or 2 gets no name line, but its number still appears in the version
    // line.
    if (facts.platformId == 0) {
        log.Print("   Win32s detected");
    } else if (facts.platformId == 1) {
        log.Print("   Win95 or Win 98 detected");
    } else if (facts.platformId == 2) {
        log.Print("   Windows NT detected");
    }
    log.Print("   Version %d.%d.%d %s; Platform ID:%d;", facts.osMajor, facts.osMinor, facts.osBuild,
              facts.osText.c_str(), facts.platformId);
    Separator(log);
}

void ProcessorSection(OLog& log, const PSystemFacts& facts)
{
    Title(log, "Processor");
    log.Print("   Number of processors: %d", facts.processorCount);
    // One processor key that does not open is enough to add the general type, revision and level
    // lines after the loop. They are printed once, however many keys were absent.
    bool allOpened = true;
    for (int i = 0; i < facts.processorCount; ++i) {
        ORegKey key;
        std::string path = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\" + std::to_string(i);
        if (!key.Open(facts.keys, path.c_str(), false, true)) {
            allOpened = false;
            continue;
        }
        log.Print("    Processor#%d:", i);
        StringLine(log, key, "        Type: %s", "ProcessorNameString");
        StringLine(log, key, "        ID: %s ", "Identifier");
        StringLine(log, key, "        Vendor: %s ", "VendorIdentifier");
        // Read here rather than through DwordLine because the value is printed in hexadecimal.
        uint32_t features = 0;
        key.ReadDword("FeatureSet", &features);
        if (key.GetError() == 0 && static_cast<int32_t>(features) > 0) {
            log.Print("        Features: 0x%X", features);
        }
        DwordLine(log, key, "        Speed: %d MHz", "~MHz");
        key.Close();
    }
    if (!allOpened) {
        if (facts.processorType == 386) {
            log.Print("   ProcessorType: PROCESSOR_INTEL_386");
        } else if (facts.processorType == 486) {
            log.Print("   ProcessorType: PROCESSOR_INTEL_486");
        } else if (facts.processorType == 586) {
            log.Print("   ProcessorType: PROCESSOR_INTEL_PENTIUM");
        } else {
            log.Print("   ProcessorType: NOT DETECTED = %d", facts.processorType);
        }
        log.Print("   ProcessorRevision        : 0x%x", facts.processorRevision);
        log.Print("   ProcessorLevel           : 0x%x", facts.processorLevel);
    }
    Separator(log);
}

// Works in two steps: the device map names the key of the first video device, and that key holds
// the card's values. The heading is printed only after both are found, so an early return leaves
// no empty section.
void VideoSection(OLog& log, const PSystemFacts& facts)
{
    ORegKey map;
    if (!map.Open(facts.keys, "HARDWARE\\DEVICEMAP\\VIDEO", false, true)) {
        return;
    }
    char device[BUFFER_SIZE];
    map.ReadString("\\Device\\Video0", device, BUFFER_SIZE);
    // The result is kept before Close, which resets the error to 0.
    bool read = map.GetError() == 0;
    map.Close();
    if (!read) {
        return;
    }
    // Lower case lets the search below find "system\" however the path was written. Open ignores
    // case, so the changed text still matches its key.
    for (char* c = device; *c != '\0'; ++c) {
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    // Drops whatever stands before "system\", since keys in the tree are looked up from that part
    // on: "\registry\machine\system\x" becomes "system\x".
    const char* rest = std::strstr(device, "system\\");
    ORegKey key;
    if (rest == nullptr || !key.Open(facts.keys, rest, false, true)) {
        return;
    }
    Title(log, "Video card");
    StringLine(log, key, "   Device description: %s", "Device Description");
    StringLine(log, key, "   Device release version: %s", "ReleaseVersion");
    StringLine(log, key, "   Device Bios: %s", "HardwareInformation.BiosString");
    StringLine(log, key, "   Device chip: %s", "HardwareInformation.ChipType");
    StringLine(log, key, "   Device DAC: %s", "HardwareInformation.DacType");
    // The shift by 20 turns bytes into units of 1048576: 67108864 prints as 64.
    DwordLine(log, key, "   Device memory: %d MB", "HardwareInformation.MemorySize", 20);
    ORegKey driver;
    // The driver lines come from a separate key and are optional; without it the section goes on
    // with the display driver name.
    if (driver.Open(facts.keys,
                    "SYSTEM\\CURRENTCONTROLSET\\CONTROL\\CLASS\\{4D36E968-E325-11CE-BFC1-08002BE10318}\\0000", false,
                    true)) {
        StringLine(log, driver, "   Device model: %s", "InfSection");
        StringLine(log, driver, "   Driver description: %s", "DriverDesc");
        StringLine(log, driver, "   Driver date: %s", "DriverDate");
        StringLine(log, driver, "   Driver version: %s", "DriverVersion");
        driver.Close();
    }
    StringLine(log, key, "   Driver name: %s", "InstalledDisplayDrivers");
    Separator(log);
    key.Close();
}

int Megabytes(uint64_t bytes)
{
    // Decimal megabytes, rounded down: 67108864 bytes give 67, unlike the video memory line, which
    // divides by 1048576.
    return static_cast<int>(bytes / 1000000ULL);
}

void MemoryLine(OLog& log, const char* format, const std::optional<uint64_t>& free,
                const std::optional<uint64_t>& total)
{
    // The line needs both numbers, so one missing value drops it entirely.
    if (free && total) {
        log.Print(format, Megabytes(*free), Megabytes(*total));
    }
}
}

void SystemReport(OLog& log, const PSystemFacts& facts)
{
    SystemSection(log, facts);
    ProcessorSection(log, facts);
    VideoSection(log, facts);

    // From here on the headings are printed even when all optional facts below them are missing.
    Title(log, "Screen resolution");
    if (facts.screenWidth && facts.screenHeight) {
        log.Print("   Screen resolution = (%d,%d)", *facts.screenWidth, *facts.screenHeight);
    }
    if (facts.screenBits) {
        log.Print("   Screen %d bits per pixel ", *facts.screenBits);
    }
    Separator(log);

    Title(log, "Memory status");
    if (facts.memoryLoad) {
        log.Print("   memory in use:  %d percent", *facts.memoryLoad);
    }
    MemoryLine(log, "   free physical memory: %d of %d Mb", facts.physicalFree, facts.physicalTotal);
    MemoryLine(log, "   free paging file:     %d of %d Mb", facts.pagingFree, facts.pagingTotal);
    MemoryLine(log, "   free virtual memory:  %d of %d Mb", facts.virtualFree, facts.virtualTotal);
    Separator(log);

    Title(log, "Paths");
    if (facts.windowsFolder) {
        log.Print("   Windows folder %s", facts.windowsFolder->c_str());
    }
    if (facts.systemFolder) {
        log.Print("   System  folder %s", facts.systemFolder->c_str());
    }
    log.Print("   Current folder %s", facts.currentFolder.c_str());
    Separator(log);
}
