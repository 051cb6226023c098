// In-memory throughput of the per-record conversion (no files): ns per value
// and MB/s of input, for the data shapes the whole-program benchmark uses.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fixcode/dec2bin.h"
#include "flagrow/2bin.h"

namespace {

// The shapes of the rows: pixels, the decimals of the benchmark's data set,
// and numbers as %g prints them (the tool form of the shortest fields).
enum class Shape { pixels, decimals, printfG };

std::string printedG(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::vector<std::string> makeRows(Shape shape)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> magnitude(-5, 3);
    std::vector<std::string> rows;
    for (int n = 0; n < 2000; ++n) {
        std::string row = std::to_string(n);
        for (int value = 0; value < (shape == Shape::pixels ? 784 : 64); ++value) {
            row += ',';
            if (shape == Shape::decimals) {
                if (random() % 2 != 0)
                    row += '-';
                row += std::to_string(random() % 20) + '.' + std::to_string(random() % 1000);
            } else if (shape == Shape::printfG) {
                // Magnitudes from 1e-5 to 1e3, half negative, one in ten zero.
                const double number = std::pow(10.0, magnitude(random));
                row += random() % 10 == 0 ? "0" : printedG(random() % 2 != 0 ? -number : number);
            } else {
                row += std::to_string(random() % 5 != 0 ? 0 : 1 + random() % 255);
            }
        }
        rows.push_back(row);
    }
    return rows;
}

// Each row with the readable bytes around it that the record loop keeps.
std::vector<std::string> paddedRows(Shape shape)
{
    std::vector<std::string> rows;
    for (const std::string& row : makeRows(shape))
        rows.push_back(std::string(recordSlack, ' ').append(row).append(recordSlack, ' '));
    return rows;
}

std::string_view recordOf(const std::string& paddedRow)
{
    return std::string_view(paddedRow).substr(recordSlack, paddedRow.size() - 2 * recordSlack);
}

template <LineBuilder buildLine> void convert(benchmark::State& state, Shape shape)
{
    const std::vector<std::string> rows = paddedRows(shape);
    std::size_t bytes = 0;
    for (const auto& row : rows)
        bytes += row.size() - 2 * recordSlack + 1;
    const auto line = std::make_unique<char[]>(maxLineSize);
    for (auto _ : state) {
        for (const auto& row : rows) {
            LineCursor out = line.get();
            buildLine(recordOf(row), out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["ns/value"] = benchmark::Counter(static_cast<double>(state.iterations())
            * static_cast<double>(rows.size()) * (shape == Shape::pixels ? 783 : 64),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The scan alone: an operation that only looks at each field's length, so
// that the walk over the fields is all that is measured.
void lookAtField(std::string_view field, LineCursor& out) { out += field.size() & 1; }
void endNothing(unsigned /*fieldCount*/, LineCursor& /*out*/) { }

// The walk and the writing of a code of the real size, with a code that costs
// nothing to find: what any conversion of these fields pays before its own work.
void writeConstantCode(std::string_view field, LineCursor& out)
{
    std::memset(out, '0' + static_cast<int>(field.size() & 1), 16);
    out[16] = ' ';
    out += 17;
}

// A bound, not a converter: the codes of the decimals of makeRows, which have a
// point and at most three digits on either side, found with as little work as
// that shape allows and no check at all. It writes wrong codes for any other
// field.
template <std::size_t count, std::size_t width>
std::array<std::array<char, 16>, count> uncheckedCodesOf()
{
    std::array<std::array<char, 16>, count> codes {};
    for (std::size_t value = 0; value < count; ++value)
        std::memcpy(codes[value].data(), dec2binStr(static_cast<int>(value), width).data(), width);
    return codes;
}

const auto uncheckedIntegerCodes = uncheckedCodesOf<1024, 4>();
const auto uncheckedFractionCodes = uncheckedCodesOf<1024, 11>();

// Masks of the last count of four bytes read as a little-endian word: the
// digits of a part that ends there.
constexpr std::array<std::uint32_t, 8> lastDigitBytes { 0, 0xFF000000, 0xFFFF0000, 0xFFFFFF00,
    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF };

// The value of up to four digits that end at the top byte of text.
std::uint32_t digitsValue(std::uint32_t text)
{
    text &= 0x0F0F0F0FU;
    text = (text * 10 + (text >> 8)) & 0x00FF00FFU;
    return (text * 100 + (text >> 16)) & 0xFFFFU;
}

void encodeDecimalUnchecked(std::string_view field, LineCursor& out)
{
    const char* const text = field.data();
    const auto size = static_cast<unsigned>(field.size());
    // (The record loop keeps the eight bytes readable; a byte's top bit marks a point.)
    const std::uint64_t points = zeroBytes(wordAt<std::uint64_t>(text) ^ 0x2E2E2E2E2E2E2E2EULL);
    const auto point = std::min(static_cast<unsigned>(std::countr_zero(points)) / 8, size);
    const unsigned minus = text[0] == '-' ? 1 : 0;
    std::uint32_t integerText = 0;
    std::uint32_t fractionText = 0;
    std::memcpy(&integerText, text + point - 4, 4);
    std::memcpy(&fractionText, text + size - 4, 4);
    const std::uint32_t integer = digitsValue(integerText & lastDigitBytes[(point - minus) & 7]);
    const std::uint32_t fraction
        = digitsValue(fractionText & lastDigitBytes[(size - point - 1) & 7]);
    out[0] = static_cast<char>('0' + (minus & unsigned { (integer | fraction) != 0 }));
    std::memcpy(out + 1, uncheckedIntegerCodes[integer & 1023].data(), 4);
    std::memcpy(out + 5, uncheckedFractionCodes[fraction & 1023].data(), 11);
    out[16] = ' ';
    out += 17;
}

void scanPixels(benchmark::State& state)
{
    convert<recordLine<lookAtField, endNothing>>(state, Shape::pixels);
}
void scanDecimals(benchmark::State& state)
{
    convert<recordLine<lookAtField, endNothing>>(state, Shape::decimals);
}
void constantCodes(benchmark::State& state)
{
    convert<recordLine<writeConstantCode, endNothing>>(state, Shape::decimals);
}
void uncheckedDecimals(benchmark::State& state)
{
    // A bound only if it does the whole work: its lines must be fixcode's.
    const auto line = std::make_unique<char[]>(maxLineSize);
    const auto lineOf = [&]<FieldOperation fieldOperation>(std::string_view record) {
        LineCursor out = line.get();
        recordLine<fieldOperation, endNothing>(record, out);
        return std::string(line.get(), out);
    };
    for (const std::string& row : paddedRows(Shape::decimals)) {
        if (lineOf.operator()<encodeDecimalUnchecked>(recordOf(row))
            != lineOf.operator()<encodeField>(recordOf(row))) {
            state.SkipWithError("the unchecked codes differ from fixcode's");
            return;
        }
    }
    convert<recordLine<encodeDecimalUnchecked, endNothing>>(state, Shape::decimals);
}
void fixcodePixels(benchmark::State& state) { convert<codeLine>(state, Shape::pixels); }
void fixcodeDecimals(benchmark::State& state) { convert<codeLine>(state, Shape::decimals); }
void fixcodePrintfG(benchmark::State& state) { convert<codeLine>(state, Shape::printfG); }
void flagrowPixels(benchmark::State& state)
{
    convert<recordLine<flagField, padFlagRow>>(state, Shape::pixels);
}

// With --benchmark_repetitions, the fastest repetition too: on a shared
// machine the load only ever adds time, so the minimum moves least.
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(scanPixels)->ComputeStatistics("min", fastest);
BENCHMARK(scanDecimals)->ComputeStatistics("min", fastest);
BENCHMARK(constantCodes)->ComputeStatistics("min", fastest);
BENCHMARK(uncheckedDecimals)->ComputeStatistics("min", fastest);
BENCHMARK(fixcodePixels)->ComputeStatistics("min", fastest);
BENCHMARK(fixcodeDecimals)->ComputeStatistics("min", fastest);
BENCHMARK(fixcodePrintfG)->ComputeStatistics("min", fastest);
BENCHMARK(flagrowPixels)->ComputeStatistics("min", fastest);

} // namespace

BENCHMARK_MAIN();
