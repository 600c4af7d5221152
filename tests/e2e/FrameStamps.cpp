// Preloaded into the game by the end-to-end harness (never linked into it):
// every SDL_GL_SwapWindow appends the monotonic time at which the swap
// returned, in nanoseconds, one line a frame, to the file named by
// GLIMMER_FRAME_STAMPS. A first line "# start NS" is written as the library
// loads, before the game's main, so start-up to the first frame can be told.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {
using SwapFunction = void (*)(SDL_Window*);

long long NowNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

int StampFile()
{
    // Opened once; a missing variable turns the stamps off but keeps the swaps.
    static const int fd = [] {
        const char* name = std::getenv("GLIMMER_FRAME_STAMPS");
        return name == nullptr ? -1 : open(name, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }();
    return fd;
}

void WriteLine(const char* prefix, long long stamp)
{
    if (StampFile() < 0) {
        return;
    }
    char line[64];
    int length = std::snprintf(line, sizeof(line), "%s%lld\n", prefix, stamp);
    // One write a line: with O_APPEND a line is never torn by a reader.
    if (length > 0 && write(StampFile(), line, static_cast<size_t>(length)) != length) {
        std::fprintf(stderr, "FrameStamps: cannot write a stamp\n");
    }
}

__attribute__((constructor)) void StampStart()
{
    WriteLine("# start ", NowNanoseconds());
}
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    static const auto real = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real == nullptr) {
        std::fprintf(stderr, "FrameStamps: SDL_GL_SwapWindow not found\n");
        std::abort();
    }
    real(window);
    WriteLine("", NowNanoseconds());
}
