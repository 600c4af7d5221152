// Encoding and decoding data files of typical sizes (a few kilobytes).
#include "core/OEncryptedFile.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {
constexpr const char* KEY = "BENCHKEY";

void EncodeFile(benchmark::State& state)
{
    // Built outside the loop, so only the encoding is timed.
    std::string text(static_cast<size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeEncryptedFile(text, KEY));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
// Length 0 shows the fixed cost of a call, apart from the cost per byte.
BENCHMARK(EncodeFile)->Arg(0)->Arg(64)->Arg(4096)->Arg(65536);

void DecodeFile(benchmark::State& state)
{
    // Encoded once, before the timing starts.
    std::vector<uint8_t> bytes = EncodeEncryptedFile(std::string(static_cast<size_t>(state.range(0)), 'x'), KEY);
    std::string text;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeEncryptedFile(bytes.data(), bytes.size(), text, KEY));
    }
    // Throughput counts the plain text's bytes, not the encoded size, so both benchmarks compare
    // directly.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DecodeFile)->Arg(0)->Arg(64)->Arg(4096)->Arg(65536);
}

BENCHMARK_MAIN();
