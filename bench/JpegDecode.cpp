// Decoding a 2048 x 2048 4:2:0 picture, the largest texture size the game loads.
// Without cjpeg the benchmark reports that it skipped.
#include "BenchPicture.h"

#include "render/OJPEG_MemoryStream.h"
#include "render/TJPEG_Decoder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr int SIZE = BENCH_PICTURE_SIZE;

std::vector<uint8_t> MakeJpeg()
{
    const std::string jpg = "/tmp/glimmer_bench_jpeg.jpg";
    // An empty vector tells the caller that no picture could be made.
    return WriteBenchJpeg(jpg) ? ReadBenchFile(jpg) : std::vector<uint8_t>();
}

void BM_JpegDecode420(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the picture is made only once.
    static const std::vector<uint8_t> file = MakeJpeg();
    if (file.empty()) {
        state.SkipWithError("cjpeg not available");
        return;
    }
    // One decoder serves all iterations; Begin starts it afresh on a new stream over the same
    // bytes.
    TJPEG_Decoder decoder;
    for (auto _ : state) {
        OJPEG_MemoryStream stream(file.data(), file.size());
        if (decoder.Begin(&stream) != 0) {
            state.SkipWithError("decoder refused the file");
            return;
        }
        const uint8_t* row = nullptr;
        int bytes = 0;
        int rows = 0;
        while (decoder.ReadRow(row, bytes) == 0) {
            benchmark::DoNotOptimize(row);
            ++rows;
        }
        // The loop stops at any non-zero result, so the row count is what tells a full picture of
        // 2048 rows from one that broke off early.
        if (rows != SIZE) {
            state.SkipWithError("short decode");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    // Counts four bytes for each pixel, 16,777,216 a picture, not the compressed size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SIZE * SIZE * 4);
}
}

BENCHMARK(BM_JpegDecode420)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
