#include "platform/PSystemFacts.h"

#include "platform/PFile.h"
#include "platform/PNumber.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/utsname.h>
#include <unistd.h>

namespace {
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t\r\n");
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
    std::map<std::string, PFactValue>* values = nullptr;
    std::string family, model, stepping;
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
            finish();
            index = PParseInt(value.c_str());
            values = &facts.keys["HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\" + std::to_string(index)];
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
            facts.processorLevel = PParseInt(value.c_str());
        } else if (key == "model") {
            model = value;
        } else if (key == "stepping") {
            stepping = value;
            facts.processorRevision = PParseInt(value.c_str());
        }
    }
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
            kb[line.substr(0, colon)] = std::strtoull(line.c_str() + colon + 1, nullptr, 10);
        }
    }
    if (kb.count("MemTotal") == 0 || kb.count("MemAvailable") == 0) {
        return;
    }
    uint64_t total = kb["MemTotal"] * 1024;
    uint64_t avail = kb["MemAvailable"] * 1024;
    facts.physicalTotal = total;
    facts.physicalFree = avail;
    facts.memoryLoad = total > 0 ? static_cast<int>(100 - avail * 100 / total) : 0;
    facts.pagingTotal = kb["SwapTotal"] * 1024;
    facts.pagingFree = kb["SwapFree"] * 1024;
    if (kb.count("CommitLimit") != 0 && kb.count("Committed_AS") != 0) {
        uint64_t limit = kb["CommitLimit"] * 1024;
        uint64_t used = kb["Committed_AS"] * 1024;
        facts.virtualTotal = limit;
        facts.virtualFree = used < limit ? limit - used : 0;
    }
}
}

PSystemFacts PReadSystemFacts()
{
    PSystemFacts facts;
    utsname names {};
    if (uname(&names) == 0) {
        const char* end = names.release;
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
    facts.currentFolder = PCurrentFolder();
    return facts;
}
