/*
 * Formats each message into a fixed buffer and hands it to the installed sink, or to stderr
 * without one; text past 2047 bytes is cut.
 */
#include "platform/PDiagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace {
PDiagnosticSink g_Sink = nullptr;
}

void PSetDiagnosticSink(PDiagnosticSink sink)
{
    g_Sink = sink;
}

void PReport(bool isError, const char* format, ...)
{
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (g_Sink != nullptr) {
        g_Sink(isError, text);
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}
