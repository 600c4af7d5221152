// The whole imgconv run on a 2048 x 2048 4:2:0 JPEG against djpeg's on the
// same file, both as processes, side by side in the same run: the time ratio
// and imgconv's peak memory against the decoded picture (three bytes a
// pixel). A child's peak as the kernel counts it includes what this process
// held when the child started, so the loop holds nothing large and its own
// resident size is reported beside it. Afterwards imgconv's file is checked
// against the decoder's pixels. Without cjpeg or djpeg the benchmark skips.
#include "BenchPicture.h"

#include "render/OJPEG_MemoryStream.h"
#include "render/TJPEG_Decoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {
const std::string JPEG = "/tmp/glimmer_bench_imgconv.jpg";
const std::string OURS = "/tmp/glimmer_bench_imgconv.ppm";
const std::string THEIRS = "/tmp/glimmer_bench_djpeg.ppm";

struct Run {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakBytes = 0;
};

// Runs a program to its end: wall time and peak resident memory.
Run Spawn(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return run;
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb * 1024.0;
        }
    }
    return 0;
}

// The PPM the in-process decoder gives for the file.
std::vector<uint8_t> DecodedPpm(const std::vector<uint8_t>& file)
{
    OJPEG_MemoryStream stream(file.data(), file.size());
    TJPEG_Decoder decoder;
    if (decoder.Begin(&stream) != 0) {
        return {};
    }
    const std::string head = "P6\n" + std::to_string(decoder.GetWidth()) + " " +
                             std::to_string(decoder.GetHeight()) + "\n255\n";
    std::vector<uint8_t> ppm(head.begin(), head.end());
    const uint8_t* row = nullptr;
    int bytes = 0;
    const int bpp = decoder.GetBytesPerPixel();
    while (decoder.ReadRow(row, bytes) == 0) {
        for (int x = 0; x < decoder.GetWidth(); ++x) {
            for (int c = 0; c < 3; ++c) {
                ppm.push_back(row[x * bpp + (bpp == 1 ? 0 : c)]);
            }
        }
    }
    return ppm;
}

void BM_ImgconvVsDjpeg(benchmark::State& state)
{
    static const bool made = WriteBenchJpeg(JPEG);
    if (!made || !Spawn({"djpeg", "-dct", "int", "-nosmooth", "-outfile", THEIRS, JPEG}).ok) {
        state.SkipWithError("cjpeg or djpeg not available");
        return;
    }
    const double self = ResidentBytes();
    double ours = 0;
    double theirs = 0;
    double oursCpu = 0;
    double theirsCpu = 0;
    double peak = 0;
    for (auto _ : state) {
        // Alternating who goes first, so neither always meets a warm cache.
        const bool djpegFirst = state.iterations() % 2 == 1;
        Run d;
        if (djpegFirst) {
            d = Spawn({"djpeg", "-dct", "int", "-nosmooth", "-outfile", THEIRS, JPEG});
        }
        Run i = Spawn({GLIMMER_IMGCONV, JPEG, OURS});
        if (!djpegFirst) {
            d = Spawn({"djpeg", "-dct", "int", "-nosmooth", "-outfile", THEIRS, JPEG});
        }
        if (!i.ok || !d.ok) {
            state.SkipWithError("a conversion failed");
            return;
        }
        ours += i.seconds;
        theirs += d.seconds;
        oursCpu += i.cpuSeconds;
        theirsCpu += d.cpuSeconds;
        peak = std::max(peak, i.peakBytes);
    }
    if (ReadBenchFile(OURS) != DecodedPpm(ReadBenchFile(JPEG))) {
        state.SkipWithError("imgconv wrote other pixels than the decoder gives");
        return;
    }
    const double picture = 3.0 * BENCH_PICTURE_SIZE * BENCH_PICTURE_SIZE;
    const double n = static_cast<double>(state.iterations());
    state.counters["imgconv_ms"] = 1000.0 * ours / n;
    state.counters["djpeg_ms"] = 1000.0 * theirs / n;
    state.counters["time_ratio"] = ours / theirs;
    state.counters["cpu_ratio"] = oursCpu / theirsCpu;
    state.counters["imgconv_peak_MB"] = peak / 1e6;
    state.counters["memory_per_picture"] = peak / picture;
    state.counters["bench_rss_MB"] = self / 1e6;
    std::remove(OURS.c_str());
    std::remove(THEIRS.c_str());
}
}

BENCHMARK(BM_ImgconvVsDjpeg)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
