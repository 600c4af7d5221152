/*
 * Starts a tool's log on stderr and strips every "--log FILE" pair from the arguments.
 */
#include "ToolLog.h"

#include "core/OLog.h"

#include <cstdio>
#include <cstring>

OLogSink OStartLogSink()
{
    return OLogSink::STDERR;
}

bool TakeLogOption(int& argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--log") != 0) {
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s: --log takes a file name\n", argv[0]);
            return false;
        }
        g_Log.UseFile(argv[i + 1]);
        // Reaches argv[argc], so the closing null pointer moves down too.
        for (int j = i; j + 2 <= argc; ++j) {
            argv[j] = argv[j + 2];
        }
        argc -= 2;
        // The next argument now stands at i.
        --i;
    }
    return true;
}
