// Parsing key-value texts of 10k, 100k and 1M lines: the time a line must stay
// the same however long the text is.
#include "core/OKeyValueStore.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {
// Lines as a save holds them: sections, numbers, lists, strings; the one
// comment is on the last line, the worst case for a search for "//".
std::string MakeText(int lines)
{
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 24);
    int written = 0;
    for (int section = 0; written < lines; ++section) {
        text += "s" + std::to_string(section) + " = {\n";
        ++written;
        for (int i = 0; i < 8 && written < lines; ++i, ++written) {
            std::string key = "k" + std::to_string(i);
            switch (i % 4) {
            case 0: text += "\t" + key + "=" + std::to_string(written) + "\n"; break;
            case 1: text += "\t" + key + "=[1 2 3 4]\n"; break;
            case 2: text += "\t" + key + "=\"name " + std::to_string(i) + "\"\n"; break;
            default: text += "\t" + key + "=0.500000\n"; break;
            }
        }
        text += "}\n";
        ++written;
    }
    text += "end=1            // last\n";
    return text;
}

void BM_KeyValueParse(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const std::string text = MakeText(lines);
    size_t entries = 0;
    for (auto _ : state) {
        OKeyValueStore store;
        store.LoadFromText(text.c_str());
        entries = store.GetEntries().size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(lines) * state.iterations(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
}

BENCHMARK(BM_KeyValueParse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
