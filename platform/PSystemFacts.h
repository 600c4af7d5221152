#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class PDisplay;

// The machine facts that the log's system report shows. Facts this system does
// not have stay empty and their report lines are left out.
struct PFactValue {
    bool isNumber = false;
    uint32_t number = 0;
    std::string text;
};

// Keyed like the registry the report was written for: a backslash path, then a
// value name; both compared without regard to case by the reader.
using PFactTree = std::map<std::string, std::map<std::string, PFactValue>>;

struct PSystemFacts {
    int osMajor = 0;
    int osMinor = 0;
    int osBuild = 0;
    std::string osText;   // the kernel's name and version string
    int platformId = -1;  // none of the three the report names
    int processorCount = 0;
    int processorType = 0;
    int processorLevel = 0;
    int processorRevision = 0;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<int> screenBits;
    std::optional<int> memoryLoad; // percent
    std::optional<uint64_t> physicalTotal;
    std::optional<uint64_t> physicalFree;
    std::optional<uint64_t> pagingTotal;
    std::optional<uint64_t> pagingFree;
    std::optional<uint64_t> virtualTotal;
    std::optional<uint64_t> virtualFree;
    std::optional<std::string> windowsFolder;
    std::optional<std::string> systemFolder;
    std::string currentFolder;
    PFactTree keys;
};

// Reads uname, /proc/cpuinfo, /proc/meminfo, the card facts of /sys/class/drm,
// the screen from the system's display and the current folder. Processor
// keys are filled under "HARDWARE\DESCRIPTION\System\CentralProcessor\<n>".
PSystemFacts PReadSystemFacts();

// The first graphics card of a DRM folder (/sys/class/drm): its device key
// under "HARDWARE\DEVICEMAP\VIDEO" with description, chip, memory and driver,
// and nothing when the folder has no card.
void PReadVideoFacts(PSystemFacts& facts, const std::string& drmFolder);

// The screen size and bits per pixel of the display's current mode; nothing
// when the display cannot be read (no video device, as in CI).
void PReadScreenFacts(PSystemFacts& facts, PDisplay& display);
