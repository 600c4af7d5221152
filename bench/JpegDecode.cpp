// Decoding a 2048 x 2048 4:2:0 picture, the largest texture size the game loads.
// The file is made with cjpeg from a generated picture; without cjpeg the
// benchmark reports that it skipped.
#include "render/OJPEG_MemoryStream.h"
#include "render/TJPEG_Decoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
constexpr int SIZE = 2048;

std::vector<uint8_t> MakeJpeg()
{
    const std::string ppm = "/tmp/glimmer_bench_jpeg.ppm";
    const std::string jpg = "/tmp/glimmer_bench_jpeg.jpg";
    {
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << SIZE << " " << SIZE << "\n255\n";
        std::vector<uint8_t> row(SIZE * 3);
        unsigned state = 1;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                state = state * 1103515245u + 12345u;
                int noise = static_cast<int>((state >> 16) % 17) - 8;
                int stripe = ((x / 64 + y / 64) % 2) * 60;
                row[x * 3 + 0] = static_cast<uint8_t>(std::clamp(x / 8 + stripe + noise, 0, 255));
                row[x * 3 + 1] = static_cast<uint8_t>(std::clamp(y / 8 + noise, 0, 255));
                row[x * 3 + 2] = static_cast<uint8_t>(std::clamp((x + y) / 16 + 40 - stripe / 2 + noise, 0, 255));
            }
            out.write(reinterpret_cast<const char*>(row.data()), static_cast<long>(row.size()));
        }
    }
    std::string command = "cjpeg -sample 2x2 -quality 90 -outfile " + jpg + " " + ppm;
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::ifstream in(jpg, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(ppm.c_str());
    return bytes;
}

void BM_JpegDecode420(benchmark::State& state)
{
    static const std::vector<uint8_t> file = MakeJpeg();
    if (file.empty()) {
        state.SkipWithError("cjpeg not available");
        return;
    }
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
        if (rows != SIZE) {
            state.SkipWithError("short decode");
            return;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(file.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * SIZE * SIZE * 4);
}
}

BENCHMARK(BM_JpegDecode420)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
