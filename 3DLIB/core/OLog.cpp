/*
 * Writes an HTML log that Construct begins afresh and later lines append to. Print and Error both
 * go through WriteLine, which picks the sink, reopens the file if it is closed, formats the line
 * and counts errors. The constructor taking only a name also hooks the log up to the platform
 * layer's diagnostics, and the destructor unhooks them before it writes the error total. The
 * methods share one recursive mutex because they call one another while holding it.
 */
#include "core/OLog.h"

#include "core/OSystemReport.h"
#include "platform/PDiagnostics.h"
#include "platform/PFile.h"
#include "platform/PMessageBox.h"
#include "platform/PSystemFacts.h"

#include <cstdarg>
#include <fstream>
#include <iterator>

namespace {
// Null while no log has registered itself; ForwardDiagnostic then falls back to stderr.
OLog* g_DiagnosticTarget = nullptr;

void ForwardDiagnostic(bool isError, const char* message)
{
    if (g_DiagnosticTarget == nullptr) {
        std::fprintf(stderr, "%s\n", message);
    } else if (isError) {
        g_DiagnosticTarget->Error("%s", message);
    } else {
        g_DiagnosticTarget->Print("%s", message);
    }
}

const char* const STARS = "****************************************************";
}

__attribute__((weak)) OLogSink OStartLogSink()
{
    return OLogSink::FILE;
}

std::string OCommandLine()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each argument ends in a NUL, so the trailing ones are dropped and the inner ones become
    // blanks: "tool", NUL, "-x", NUL turns into "tool -x".
    while (!raw.empty() && raw.back() == '\0') {
        raw.pop_back();
    }
    for (char& c : raw) {
        if (c == '\0') {
            c = ' ';
        }
    }
    return raw;
}

OLog::OLog(const char* name)
    : fileName(name)
{
    sources.clockMs = &PProcessClockMs;
    sources.localTime = &PGetLocalTime;
    sources.commandLine = OCommandLine();
    sources.report = [](OLog& log) { SystemReport(log, PReadSystemFacts()); };
    // Registered before Construct runs, so diagnostics raised while the system report is gathered
    // reach this log.
    g_DiagnosticTarget = this;
    forwardsDiagnostics = true;
    PSetDiagnosticSink(&ForwardDiagnostic);
    sink = OStartLogSink();
    if (sink == OLogSink::FILE) {
        Construct();
    }
}

OLog::OLog(const char* name, Sources given)
    : fileName(name)
    , sources(std::move(given))
{
    Construct();
}

void OLog::Construct()
{
    file = POpenFile(fileName, "w");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "<HTML>\n<HEAD>  <TITLE> Zelmovar Log file  </TITLE>  </HEAD>\n");
    std::fprintf(file, "<BODY>\n");
    std::fprintf(file, "<FONT  STYLE='FONT-SIZE: 10pt'>\n<PRE>");
    PLocalTime t = sources.localTime();
    std::fprintf(file, "\n<B><FONT color= '0000ff'>Log file opened: %d/%02d/%02d - %02d:%02d:%02d </FONT></B>\n\n",
                 t.year, t.month, t.day, t.hour, t.minute, t.second);
    std::fflush(file);
    // The file is still open here, so these lines continue it; after the Close below, the next
    // line reopens it in append mode.
    Print("%s", STARS);
    Print("%s", sources.commandLine.c_str());
    Print("%s", STARS);
    if (sources.report) {
        sources.report(*this);
    }
    Close();
}

OLog::~OLog()
{
    // Unhooked first, so that no later diagnostic is forwarded to a log being destroyed.
    if (forwardsDiagnostics) {
        PSetDiagnosticSink(nullptr);
        g_DiagnosticTarget = nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (sink != OLogSink::FILE) {
        return;
    }
    // The file may have been closed since the last line, so it is reopened to append the total.
    EnsureOpen();
    if (file == nullptr) {
        return;
    }
    PLocalTime t = sources.localTime();
    std::fprintf(file, "\n<B><FONT color= '0000ff'>Total Errors = %d\n", errorCount);
    std::fprintf(file, "Log file closed: %d/%02d/%02d - %02d:%02d:%02d </FONT></B>\n\n", t.year, t.month, t.day,
                 t.hour, t.minute, t.second);
    Close();
}

void OLog::EnsureOpen()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (file == nullptr && sink == OLogSink::FILE) {
        file = POpenFile(fileName, "a");
    }
}

void OLog::Close()
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

void OLog::UseFile(const char* name)
{
    // Held across the whole switch, so a line from another thread waits until the new file has its
    // head.
    std::lock_guard<std::recursive_mutex> guard(lock);
    Close();
    fileName = name != nullptr ? name : "";
    sink = OLogSink::FILE;
    Construct();
}

void OLog::WriteLine(bool isError, const char* format, va_list args)
{
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (sink == OLogSink::STDERR) {
        if (isError) {
            char line[LINE_BUFFER_SIZE];
            std::vsnprintf(line, sizeof(line), format, args);
            std::fprintf(stderr, "Error: %s\n", line);
            ++errorCount;
        }
        return;
    }
    EnsureOpen();
    if (file == nullptr) {
        return;
    }
    char line[LINE_BUFFER_SIZE];
    // Longer text is cut to LINE_BUFFER_SIZE - 1 characters and stays terminated.
    std::vsnprintf(line, sizeof(line), format, args);
    int clock = sources.clockMs();
    if (isError) {
        std::fprintf(file, "%7d> <B><FONT color= 'ff0000'>Error:</FONT></B> %s\n", clock, line);
        ++errorCount;
    } else {
        std::fprintf(file, "%7d> %s\n", clock, line);
    }
    std::fflush(file);
    if (!keepOpen) {
        Close();
    }
}

void OLog::Print(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(false, format, args);
    va_end(args);
}

void OLog::Error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(true, format, args);
    va_end(args);
}

void ErrorBox(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // Passed through "%s" because the text is already formatted, and a percent sign in it must not
    // be read as a format again.
    g_Log.Error("%s", message);
    g_Log.Close();
    PShowMessageBox("", message);
}
