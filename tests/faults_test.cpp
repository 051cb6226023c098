// Hostile input and faults, end to end: odd bytes, huge records, many lines, a
// FIFO fed record by record, a killed run. bin.dat is compared byte for byte
// with the plain reference conversion.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/codeline.h"
#include "support/reference.h"
#include "support/running.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::RunResult;
using testsupport::writeFile;

struct Program {
    std::string path;
    std::string (*lineOf)(const std::string& record);
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.path; }

const Program fixcode { FIXCODE_PATH, testsupport::referenceCodeLine };
const Program flagrow { FLAGROW_PATH, testsupport::referenceFlagLine };

// What bin.dat must hold for input.
std::string referenceOutput(const Program& program, const std::string& input)
{
    std::string output;
    for (const std::string& record : testsupport::referenceRecords(input))
        output += program.lineOf(record) + '\n';
    return output;
}

// A record of an id and 783 copies of field.
std::string fields783(const std::string& field)
{
    return "id" + testsupport::repeat("," + field, 783);
}

class Faults : public testing::TestWithParam<Program> {
protected:
    // Runs the program on input and checks a clean run with the reference output.
    RunResult convert(const std::string& input)
    {
        writeFile(dir / "data.txt", input);
        RunResult result = testsupport::runProgram(GetParam().path, dir.path());
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.out, "Over!\n");
        EXPECT_EQ(result.err, "");
        const std::string output = readFile(dir / "bin.dat");
        EXPECT_TRUE(output == referenceOutput(GetParam(), input))
            << "bin.dat of " << output.size() << " bytes differs from the reference";
        return result;
    }

    testsupport::ScratchDir dir;
};

TEST_P(Faults, OddBytesConvertLikeAnyOther)
{
    std::mt19937 random(42);
    using namespace std::string_literals;
    std::string input = "nul\0id,0\0,\0,0,1\0\n"
                        "utf8,\xc3\x28,\xe2\x82,\xf0\x9f\x98,\xed\xa0\x80,0\n"
                        "high,\x80,\xff.5,-\xfe,0.\xff,\x80\x80\x80\x80\x80\n"s;
    for (int record = 0; record < 2000; ++record)
        input.append(testsupport::randomRecord(random, 30)).append(record % 3 == 0 ? "\r\n" : "\n");
    convert(input);
}

TEST_P(Faults, HundredThousandFieldsInOneRecord)
{
    std::string input = "id";
    for (int field = 0; field < 100000; ++field)
        input.append(",").append(field % 5 == 0 ? "0" : std::to_string(field % 256));
    convert(input + "\nlast,1");
}

// Writes head, then unit count times, then tail, without holding it all: the
// test's own memory would count towards the program's peak, as a fork copies it.
std::size_t writeRepeated(const fs::path& file, const std::string& head, const std::string& unit,
    std::size_t count, const std::string& tail)
{
    std::ofstream out(file, std::ios::binary);
    const std::string block = testsupport::repeat(unit, 1 << 16);
    out << head;
    for (std::size_t left = count; left > 0;) {
        const std::size_t units = std::min<std::size_t>(left, 1 << 16);
        out.write(block.data(), static_cast<std::streamsize>(units * unit.size()));
        left -= units;
    }
    out << tail;
    return head.size() + count * unit.size() + tail.size();
}

// A record of 100 MB is held whole, and peak memory stays within twice its size
// plus a few MiB.
void expectHugeRecord(
    const Program& program, const fs::path& dir, const std::string& unit, const std::string& output)
{
    [[maybe_unused]] const std::size_t size
        = writeRepeated(dir / "data.txt", "id", unit, 100'000'000 / unit.size(), "");
    const RunResult result = testsupport::runProgram(program.path, dir);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "Over!\n");
    EXPECT_TRUE(readFile(dir / "bin.dat") == output + "\n");
#ifndef BINCONV_SANITIZED // the sanitizers' own memory would be measured too
    const long boundKiB = static_cast<long>(2 * size / 1024) + 4L * 1024;
    EXPECT_LE(result.peakKiB, boundKiB) << "record of " << size << " bytes";
    std::printf("peak %ld KiB for a record of %zu bytes\n", result.peakKiB, size);
#endif
}

TEST_P(Faults, HundredMegabyteRecordWithCommas)
{
    expectHugeRecord(GetParam(), dir.path(), ",7", GetParam().lineOf(fields783("7")));
}

TEST_P(Faults, HundredMegabyteRecordWithoutCommas)
{
    expectHugeRecord(GetParam(), dir.path(), "x", GetParam().lineOf(""));
}

// A record too long for the memory there ends the run like any other failure:
// one line on standard error, status 1, the lines before it kept.
TEST_P(Faults, RecordTooLongForMemoryEndsTheRun)
{
#ifdef BINCONV_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve far more address space than the limit";
#endif
    if (testsupport::runUnderWrapper())
        GTEST_SKIP() << "the wrapper's own memory counts towards the limit";
    writeRepeated(dir / "data.txt", "1,2\n", "7", std::size_t { 64 } << 20, "\n3,4");
    testsupport::RunOptions options;
    options.addressSpaceLimit = std::size_t { 48 } << 20;
    const RunResult result = testsupport::runProgram(
        GetParam().path, dir.path(), std::chrono::seconds { 60 }, options);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
        fs::path(GetParam().path).filename().string() + ": data.txt: Cannot allocate memory\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(readFile(dir / "bin.dat"), GetParam().lineOf("1,2") + "\n");
}

TEST_P(Faults, ManyEmptyLines)
{
    // flagrow writes 2 KB for every line: a million lines would be 2 GB.
    const std::size_t lines = GetParam().path == fixcode.path ? 10'000'000 : 20'000;
    convert(std::string(lines, '\n'));
}

// Each finished line reaches bin.dat before the next record is read: the test
// writes a record into a FIFO only when the previous one's line is there.
TEST_P(Faults, EveryLineIsWrittenBeforeTheNextRecordIsRead)
{
    const fs::path fifo = dir / "data.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    testsupport::RunningProgram program(GetParam().path, dir.path());
    const int input = open(fifo.c_str(), O_WRONLY); // waits for the program to open it
    ASSERT_GE(input, 0);

    const std::string records[] = { "1,0,2.5", "2,-0.25,0", "3,,x,0" };
    std::string expected;
    for (const std::string& record : records) {
        const std::string text = record + '\n';
        ASSERT_EQ(write(input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        expected += GetParam().lineOf(record) + '\n';
        EXPECT_TRUE(testsupport::eventually([&] {
            return fs::exists(dir / "bin.dat") && readFile(dir / "bin.dat") == expected;
        })) << "the line of \""
            << record << "\" did not arrive on its own";
    }
    close(input);
    const RunResult result = program.wait();
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(readFile(dir / "bin.dat"), expected + GetParam().lineOf("") + '\n');
}

// A run killed at any moment leaves whole lines only, each as a full run has it.
TEST_P(Faults, KilledRunLeavesWholeLines)
{
    std::vector<std::string> records;
    std::string input;
    for (int record = 0; record < 400000; ++record) {
        records.push_back(std::to_string(record) + ",0." + std::to_string(record % 977) + ",-"
            + std::to_string(record % 31) + ".5,0");
        input.append(records.back()).append("\n");
    }
    writeFile(dir / "data.txt", input);

    testsupport::RunningProgram program(GetParam().path, dir.path());
    ASSERT_TRUE(testsupport::eventually([&] {
        std::error_code error;
        return fs::file_size(dir / "bin.dat", error) > 200'000 && !error;
    }));
    program.kill();
    const RunResult result = program.wait();
    if (result.exitStatus == 0)
        GTEST_SKIP() << "the run ended before it could be killed";
    EXPECT_EQ(result.signal, SIGKILL);

    const std::string partial = readFile(dir / "bin.dat");
    ASSERT_FALSE(partial.empty());
    EXPECT_EQ(partial.back(), '\n') << "the last line is cut";
    std::size_t offset = 0;
    for (std::size_t record = 0; offset < partial.size(); ++record) {
        ASSERT_LT(record, records.size()) << "more lines than records";
        const std::string line = GetParam().lineOf(records[record]) + '\n';
        ASSERT_EQ(partial.compare(offset, line.size(), line), 0) << "line " << record << " differs";
        offset += line.size();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPrograms, Faults, testing::Values(fixcode, flagrow),
    [](const auto& test) { return fs::path(test.param.path).filename().string(); });

} // namespace
