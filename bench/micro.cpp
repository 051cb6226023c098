// In-memory throughput of the per-record conversion (no files): ns per value
// and MB/s of input, for the data shapes the whole-program benchmark uses.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fixcode/dec2bin.h"
#include "flagrow/2bin.h"

namespace {

std::vector<std::string> makeRows(bool decimals)
{
    std::mt19937 random(5);
    std::vector<std::string> rows;
    for (int n = 0; n < 2000; ++n) {
        std::string row = std::to_string(n);
        for (int value = 0; value < (decimals ? 64 : 784); ++value) {
            row += ',';
            if (decimals) {
                if (random() % 2 != 0)
                    row += '-';
                row += std::to_string(random() % 20) + '.' + std::to_string(random() % 1000);
            } else {
                row += std::to_string(random() % 5 != 0 ? 0 : 1 + random() % 255);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
void convert(benchmark::State& state, bool decimals)
{
    // Each row with the readable bytes around it that the record loop keeps.
    std::vector<std::string> rows;
    for (const std::string& row : makeRows(decimals))
        rows.push_back(std::string(recordSlack, ' ').append(row).append(recordSlack, ' '));
    std::size_t bytes = 0;
    for (const auto& row : rows)
        bytes += row.size() - 2 * recordSlack + 1;
    const auto line = std::make_unique<char[]>(maxLineSize);
    for (auto _ : state) {
        for (const auto& row : rows) {
            OutputLine out = line.get();
            convertRecord<fieldOperation, recordEndOperation>(
                std::string_view(row).substr(recordSlack, row.size() - 2 * recordSlack), out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["ns/value"] = benchmark::Counter(static_cast<double>(state.iterations())
            * static_cast<double>(rows.size()) * (decimals ? 64 : 783),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The scan alone: an operation that only looks at each field's length, so
// that the walk over the fields is all that is measured.
void lookAtField(std::string_view field, OutputLine& out) { out += field.size() & 1; }
void endNothing(unsigned /*fieldCount*/, OutputLine& /*out*/) { }

void scanPixels(benchmark::State& state) { convert<lookAtField, endNothing>(state, false); }
void fixcodePixels(benchmark::State& state) { convert<encodeField, endCodeRecord>(state, false); }
void fixcodeDecimals(benchmark::State& state) { convert<encodeField, endCodeRecord>(state, true); }
void flagrowPixels(benchmark::State& state) { convert<flagField, padFlagRow>(state, false); }

BENCHMARK(scanPixels);
BENCHMARK(fixcodePixels);
BENCHMARK(fixcodeDecimals);
BENCHMARK(flagrowPixels);

} // namespace

BENCHMARK_MAIN();
