#pragma once

#include "core/OLog.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

// The log lines written while it lives, without their clock prefixes. The log
// appends to "Report.html" in the current folder, which TempFolder makes fresh.
class LogCapture {
public:
    LogCapture() { g_Log.Close(); }
    ~LogCapture() { g_Log.Close(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines()
    {
        g_Log.Close();
        std::vector<std::string> lines;
        std::string text = folder.Read("Report.html");
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                end = text.size();
            }
            std::string line = text.substr(start, end - start);
            size_t mark = line.find("> ");
            if (mark != std::string::npos) {
                lines.push_back(line.substr(mark + 2));
            }
            start = end + 1;
        }
        return lines;
    }

    bool Contains(const std::string& text)
    {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The fresh current folder the log is written in.
    const TempFolder& Folder() const { return folder; }

private:
    TempFolder folder;
};
