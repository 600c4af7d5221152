/*
 * Collects facts about a Linux machine into one PSystemFacts: kernel version, processors, memory,
 * first graphics card, screen mode and current folder. PReadSystemFacts runs the readers in turn
 * on the same structure. The processor, memory and card readers parse small text files of the
 * kernel, and a file that cannot be opened leaves the fields it feeds at their defaults. Processor
 * and card values go into the registry-like tree in keys, the rest into plain fields. The screen
 * needs SDL's video, which is started for the reading and stopped again if it was not already
 * running.
 */
#include "platform/PSystemFacts.h"

#include "platform/PDisplay.h"
#include "platform/PFile.h"
#include "platform/PNumber.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace {
bool HasValue(const char* variable)
{
    const char* value = std::getenv(variable);
    // A variable set to an empty string counts as not set.
    return value != nullptr && *value != '\0';
}

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t\r\n");
    // The length includes both ends: for " ab\r" first is 1 and last is 2, so two characters
    // remain.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

void ReadProcessors(PSystemFacts& facts)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    int index = -1;
    auto textValue = [](const std::string& text) {
        PFactValue v;
        v.text = text;
        return v;
    };
    auto numberValue = [](uint32_t n) {
        PFactValue v;
        v.isNumber = true;
        v.number = n;
        return v;
    };
    // Points at the current processor's values inside facts.keys. Adding further keys to a
    // std::map does not move existing entries, so the pointer stays good.
    std::map<std::string, PFactValue>* values = nullptr;
    std::string family, model, stepping;
    // The identifier is joined from three separate lines, so it can be written only once a
    // processor's block is complete. Before the first block values is null and nothing is written.
    auto finish = [&]() {
        if (values != nullptr) {
            (*values)["Identifier"] = textValue("Family " + family + " Model " + model + " Stepping " + stepping);
        }
    };
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::string key = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        if (key == "processor") {
            // A new "processor" line is what ends the previous block.
            finish();
            index = PParseInt(value.c_str());
            values = &facts.keys["HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\" + std::to_string(index)];
            // Reset so that a block lacking one of these lines shows 0 instead of the previous
            // processor's value.
            family = model = stepping = "0";
        } else if (values == nullptr) {
            continue;
        } else if (key == "model name") {
            (*values)["ProcessorNameString"] = textValue(value);
        } else if (key == "vendor_id") {
            (*values)["VendorIdentifier"] = textValue(value);
        } else if (key == "cpu MHz") {
            (*values)["~MHz"] = numberValue(static_cast<uint32_t>(PParseDouble(value.c_str()) + 0.5));
        } else if (key == "cpu family") {
            family = value;
            // Each block overwrites the level, and likewise the revision below, so the last
            // processor listed decides them.
            facts.processorLevel = PParseInt(value.c_str());
        } else if (key == "model") {
            model = value;
        } else if (key == "stepping") {
            stepping = value;
            facts.processorRevision = PParseInt(value.c_str());
        }
    }
    // No "processor" line follows the last block, so it is completed here.
    finish();
    facts.processorCount = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

void ReadMemory(PSystemFacts& facts)
{
    std::ifstream in("/proc/meminfo");
    std::string line;
    std::map<std::string, uint64_t> kb;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            // For "MemTotal:   2048 kB" the key is "MemTotal" and the number 2048; strtoull skips
            // the leading spaces and stops at the unit.
            kb[line.substr(0, colon)] = std::strtoull(line.c_str() + colon + 1, nullptr, 10);
        }
    }
    // Without both figures all memory facts stay unset, swap and commit figures included.
    if (kb.count("MemTotal") == 0 || kb.count("MemAvailable") == 0) {
        return;
    }
    uint64_t total = kb["MemTotal"] * 1024;
    uint64_t avail = kb["MemAvailable"] * 1024;
    facts.physicalTotal = total;
    facts.physicalFree = avail;
    // Percent in use. The free share is rounded down, so the load rounds up: 3000 available of
    // 8000 gives 100 - 37 = 63.
    facts.memoryLoad = total > 0 ? static_cast<int>(100 - avail * 100 / total) : 0;
    // Indexing a missing swap line yields 0, so these two are set even then.
    facts.pagingTotal = kb["SwapTotal"] * 1024;
    facts.pagingFree = kb["SwapFree"] * 1024;
    if (kb.count("CommitLimit") != 0 && kb.count("Committed_AS") != 0) {
        uint64_t limit = kb["CommitLimit"] * 1024;
        uint64_t used = kb["Committed_AS"] * 1024;
        facts.virtualTotal = limit;
        // Committed memory can exceed the limit, and the unsigned subtraction would then wrap to a
        // huge number.
        facts.virtualFree = used < limit ? limit - used : 0;
    }
}

// The first line of a small file, trimmed; empty when it cannot be read.
std::string FirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (dirent* entry = readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    // readdir promises no order; sorting makes the choice of the first card repeatable. The order
    // is that of text, so "card10" comes before "card2".
    std::sort(names.begin(), names.end());
    return names;
}
}

void PReadVideoFacts(PSystemFacts& facts, const std::string& drmFolder)
{
    const std::vector<std::string> names = Entries(drmFolder);
    std::string card;
    for (const std::string& name : names) {
        // Accepts "card0" but not connector entries such as "card0-HDMI-A-1", which also begin
        // with "card".
        if (name.rfind("card", 0) == 0 && name.find('-') == std::string::npos) {
            card = name;
            break;
        }
    }
    if (card.empty()) {
        return;
    }
    const std::string device = drmFolder + "/" + card + "/device/";
    std::string driver;
    std::string pciId;
    std::ifstream uevent(device + "uevent");
    std::string line;
    while (std::getline(uevent, line)) {
        // Both prefixes are 7 characters long, which is why substr(7) serves for each.
        if (line.rfind("DRIVER=", 0) == 0) {
            driver = Trim(line.substr(7));
        } else if (line.rfind("PCI_ID=", 0) == 0) {
            pciId = Trim(line.substr(7));
        }
    }
    // Laid out as the report reads a display device: a map entry naming the
    // device's key, and the key with its description, chip, memory and driver.
    const std::string key = "SYSTEM\\CurrentControlSet\\Video\\" + card;
    PFactValue path;
    // Must name the same key that is filled below, since a reader follows this path to the card's
    // values.
    path.text = "\\Registry\\Machine\\" + key;
    facts.keys["HARDWARE\\DEVICEMAP\\VIDEO"]["\\Device\\Video0"] = path;
    std::map<std::string, PFactValue>& values = facts.keys[key];
    PFactValue description;
    description.text = "DRM " + card + (pciId.empty() ? std::string() : " (PCI " + pciId + ")");
    values["Device Description"] = description;
    if (!pciId.empty()) {
        PFactValue chip;
        chip.text = pciId;
        values["HardwareInformation.ChipType"] = chip;
    }
    const std::string vram = FirstLine(device + "mem_info_vram_total");
    if (!vram.empty()) {
        PFactValue memory;
        memory.isNumber = true;
        const unsigned long long bytes = std::strtoull(vram.c_str(), nullptr, 10);
        // The value has 32 bits. Without the cap, 8 GiB (8589934592 bytes) would be cut to 0; with
        // it, 2147483647 is stored.
        memory.number = static_cast<uint32_t>(std::min<unsigned long long>(bytes, 0x7FFFFFFFull));
        values["HardwareInformation.MemorySize"] = memory;
    }
    if (!driver.empty()) {
        PFactValue name;
        name.text = driver;
        values["InstalledDisplayDrivers"] = name;
    }
}

void PReadScreenFacts(PSystemFacts& facts, PDisplay& display)
{
    const std::optional<PDisplayMode> mode = display.GetCurrentMode();
    // A mode without a positive size counts as no reading, and all three screen facts stay unset.
    if (!mode || mode->width <= 0 || mode->height <= 0) {
        return;
    }
    facts.screenWidth = mode->width;
    facts.screenHeight = mode->height;
    if (mode->bitsPerPixel > 0) {
        facts.screenBits = mode->bitsPerPixel;
    }
}

PSystemFacts PReadSystemFacts()
{
    PSystemFacts facts;
    utsname names {};
    if (uname(&names) == 0) {
        const char* end = names.release;
        // Each parse moves end to where the number stopped, and the next part is read only after a
        // dot. "6.8.0-45-generic" gives 6, 8 and 0; the rest survives only in osText.
        facts.osMajor = PParseInt(end, &end);
        if (*end == '.') {
            facts.osMinor = PParseInt(end + 1, &end);
        }
        if (*end == '.') {
            facts.osBuild = PParseInt(end + 1, &end);
        }
        facts.osText = std::string(names.sysname) + " " + names.release + " " + names.version;
    }
    ReadProcessors(facts);
    ReadMemory(facts);
    PReadVideoFacts(facts, "/sys/class/drm");
    // The report is written before any window exists: the display is opened
    // for the reading alone, and left as found. With no display server named
    // SDL's probing of its drivers would only print complaints.
    const bool videoWasOpen = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    const bool displayNamed = HasValue("DISPLAY") || HasValue("WAYLAND_DISPLAY") || HasValue("SDL_VIDEODRIVER");
    // Video already running is used as it is. Otherwise it is started only if a display is named,
    // and a failed start just leaves the screen facts unset.
    if (videoWasOpen || (displayNamed && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)) {
        PReadScreenFacts(facts, PSystemDisplay());
        // Stops only what was started here, so video in use elsewhere keeps running.
        if (!videoWasOpen) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    facts.currentFolder = PCurrentFolder();
    return facts;
}
