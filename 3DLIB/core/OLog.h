#pragma once

#include "platform/PClock.h"

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

// Where a log's lines go. The game's log is its file. A tool's log starts on
// stderr, which takes the error lines (counted as ever) and drops the others,
// so that a tool run in the game's folder leaves the game's log alone; a tool
// given a file (UseFile) logs there as the game does.
enum class OLogSink { FILE, STDERR };

// The sink that a log built from a file name starts on: FILE, unless the
// program links a definition of its own (the tools' library does).
OLogSink OStartLogSink();

// The diagnostic log "Report.html": rewritten at start, then appended to line
// by line. Every line is flushed as it is written, so a crash keeps the lines
// that explain it. Outside text must go in through "%s", never as the format.
class OLog {
public:
    // What the log reads from the machine; tests give fixed ones.
    struct Sources {
        std::function<int()> clockMs;
        std::function<PLocalTime()> localTime;
        std::string commandLine;
        std::function<void(OLog&)> report; // writes the system report
    };

    // Writes the head, the command line and the system report, then closes the
    // file (on the FILE sink; OStartLogSink chooses). This form also receives
    // the platform layer's diagnostics.
    explicit OLog(const char* fileName);
    OLog(const char* fileName, Sources sources);
    ~OLog();

    OLog(const OLog&) = delete;
    OLog& operator=(const OLog&) = delete;

    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void EnsureOpen();
    void Close();
    // Moves the log to the FILE sink on fileName, which is begun as at start.
    void UseFile(const char* fileName);
    OLogSink GetSink() const
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        return sink;
    }

    int GetErrorCount() const
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        return errorCount;
    }
    bool IsOpen() const
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        return file != nullptr;
    }
    const std::string& GetFileName() const { return fileName; }

    static constexpr size_t LINE_BUFFER_SIZE = 16384;

private:
    void Construct();
    void WriteLine(bool isError, const char* format, va_list args);

    FILE* file = nullptr;
    OLogSink sink = OLogSink::FILE;
    bool keepOpen = true;
    int errorCount = 0;
    std::string fileName;
    Sources sources;
    bool forwardsDiagnostics = false;
    // The music worker's platform layer logs from its own thread. Recursive:
    // a line may close the file, and the system report writes lines.
    mutable std::recursive_mutex lock;
};

extern OLog g_Log;

// The path of every fatal start-up error: logs the message as an error, closes
// the log so the line is on disk, and shows it in a message box with an empty
// caption. The caller ends the process.
void ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The command line as one text, arguments separated by blanks.
std::string OCommandLine();
