#include "recordloop/recordloop.h"

#include "recordloop/convertfile.h"
#include "recordloop/fieldscan.h"
#include "recordloop/systemfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/reference.h"
#include "support/scratch.h"

namespace {

using namespace std::string_literals;
using testsupport::readFile;
using testsupport::writeFile;

// How the recording operation shows a field: in brackets, a long one by its
// size and hash, to stay within the room an operation has.
std::string trace(std::string_view field)
{
    if (field.size() <= 24)
        return std::string(1, '[').append(field).append(1, ']');
    char digest[64]; // "[size:hash]" in hex, 27 characters at the most
    std::snprintf(
        digest, sizeof digest, "[%zx:%016zx]", field.size(), std::hash<std::string_view> {}(field));
    return digest;
}

// Operations that show what the loop hands them: each field, then the count.
void recordField(std::string_view field, LineCursor& out)
{
    const std::string text = trace(field);
    out = std::copy(text.begin(), text.end(), out);
}

void recordEnd(unsigned fieldCount, LineCursor& out)
{
    *out++ = '#';
    const std::string count = std::to_string(fieldCount);
    out = std::copy(count.begin(), count.end(), out);
}

// What the recording operations show for input, from the plain split.
std::string referenceTrace(const std::string& input)
{
    std::string expected;
    for (const std::string& record : testsupport::referenceRecords(input)) {
        const auto fields = testsupport::referenceFields(record);
        for (const std::string& field : fields)
            expected += trace(field);
        expected += '#' + std::to_string(fields.size()) + '\n';
    }
    return expected;
}

// Each test runs the loop in a scratch directory of its own.
class RecordLoop : public testing::Test {
protected:
    void SetUp() override
    {
        home = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override { std::filesystem::current_path(home); }

    std::string convert(const std::string& input)
    {
        writeFile(dir / "data.txt", input);
        testing::internal::CaptureStdout();
        const int status = convertRecords<recordField, recordEnd>("recordloop_test");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Over!\n");
        EXPECT_EQ(status, 0);
        return readFile(dir / "bin.dat");
    }

    testsupport::ScratchDir dir;
    std::filesystem::path home;
};

TEST_F(RecordLoop, GivesOneLinePerLineFeedPlusOne)
{
    const struct {
        std::string input;
        std::string output;
    } rows[] = {
        // data.txt                    bin.dat
        { "", "#0\n" },
        { "7,1,2\n", "[1][2]#2\n#0\n" },
        { "7,1,2", "[1][2]#2\n" },
        { "\n\n", "#0\n#0\n#0\n" },
        { "abc", "#0\n" },
        { "x,,5,", "[][5][]#3\n" },
        { ",", "[]#1\n" },
        { "7,1\r\n8,2\r\n", "[1\r]#1\n[2\r]#1\n#0\n" },
        { "id, a , b \n", "[ a ][ b ]#2\n#0\n" },
        { "a\0b,c\0d\xff"s, "[c\0d\xff]#1\n"s },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(convert(row.input), row.output);
    }
}

TEST_F(RecordLoop, StopsAt783Fields)
{
    std::string record = "r";
    std::string handed;
    for (int field = 0; field < 800; ++field) {
        record += ",v" + std::to_string(field);
        if (field < 783)
            handed += "[v" + std::to_string(field) + "]";
    }
    EXPECT_EQ(convert(record + "\n1,2"), handed + "#783\n[2]#1\n");
}

// Records longer than a read and records across read boundaries come out whole.
TEST_F(RecordLoop, EqualsReferenceOnLargeInput)
{
    std::mt19937 random(3);
    std::string input = "big," + std::string(3 << 20, 'x') + ",tail\n";
    while (input.size() < (5U << 20))
        input += testsupport::randomRecord(random, 40) + '\n';
    EXPECT_EQ(convert(input), referenceTrace(input));
}

// A line feed just before, at and just after the end of a read of a run
// splits the records there and nowhere else.
TEST_F(RecordLoop, SplitsRecordsAtReadBoundaries)
{
    for (std::size_t feedAt = defaultReadSize - 3; feedAt <= defaultReadSize + 2; ++feedAt) {
        SCOPED_TRACE(feedAt);
        const std::string filler = "f," + std::string(feedAt - 2, 'x');
        EXPECT_EQ(
            convert(filler + "\n7,1,2\n\n,"), trace(filler.substr(2)) + "#1\n[1][2]#2\n#0\n[]#1\n");
    }
}

// Reads of every size from 1 to 64 bytes split records anywhere, and a record
// gathered from many reads comes out whole.
TEST_F(RecordLoop, ShortReadsSplitRecordsAnywhere)
{
    std::mt19937 random(11);
    std::string input = "big," + std::string(300, 'x') + ",tail\n\n,\n";
    for (int record = 0; record < 60; ++record)
        input += testsupport::randomRecord(random, 12) + (record % 4 == 0 ? "\r\n" : "\n");
    input += "last,1";
    writeFile(dir / "data.txt", input);
    const std::string expected = referenceTrace(input);
    for (std::size_t readSize = 1; readSize <= 64; ++readSize) {
        SCOPED_TRACE(readSize);
        const systemfile::File in = systemfile::openForReading("data.txt");
        const systemfile::File out = systemfile::openForWriting("bin.dat");
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        const FileLoopEnd end = convertFile(in, out, readSize, recordLine<recordField, recordEnd>);
        EXPECT_EQ(end.kind, FileLoopEnd::Kind::inputEnded);
        EXPECT_TRUE(systemfile::close(in));
        EXPECT_TRUE(systemfile::close(out));
        EXPECT_EQ(readFile(dir / "bin.dat"), expected);
    }
}

// Every way of finding the commas (or points, or any of several bytes) of a
// block, against a byte-by-byte search, on blocks of every byte value with
// the bytes sought in every position.
template <char... bytes> void expectByteMaskFormsEqualBytewiseSearch()
{
    constexpr char sought[] = { bytes... };
    std::mt19937 random(20261230);
    char block[64];
    for (int n = 0; n < 20000; ++n) {
        std::uint64_t expected = 0;
        for (unsigned i = 0; i < 64; ++i) {
            block[i] = random() % 3 == 0 ? sought[random() % sizeof sought]
                                         : static_cast<char>(random());
            expected |= std::uint64_t { ((block[i] == bytes) || ...) } << i;
        }
        ASSERT_EQ(byteMaskByWords<bytes...>(block), expected);
#if defined(BINCONV_SSE2)
        ASSERT_EQ(byteMaskBySse2<bytes...>(block), expected);
#endif
#if defined(BINCONV_NEON)
        ASSERT_EQ(byteMaskByNeon<bytes...>(block), expected);
#endif
    }
}

TEST(ByteMask, EveryFormEqualsBytewiseSearch)
{
    expectByteMaskFormsEqualBytewiseSearch<','>();
    expectByteMaskFormsEqualBytewiseSearch<'.'>();
    expectByteMaskFormsEqualBytewiseSearch<' ', '\t', '+'>();
}

// Every way of counting a mask's bits, against a count bit by bit: masks
// with every number of bits set, at random places, and each single bit.
TEST(CountBits, EveryFormEqualsBitByBitCount)
{
    std::mt19937_64 random(20270101);
    std::vector<std::uint64_t> masks { 0, ~std::uint64_t { 0 } };
    for (unsigned bit = 0; bit < 64; ++bit)
        masks.push_back(std::uint64_t { 1 } << bit);
    for (int n = 0; n < 20000; ++n) {
        // (An and of several draws makes sparse masks, an or dense ones.)
        std::uint64_t mask = random();
        for (int more = n % 4; more > 0; --more)
            mask = n % 8 < 4 ? mask & random() : mask | random();
        masks.push_back(mask);
    }
    for (const std::uint64_t mask : masks) {
        unsigned expected = 0;
        for (unsigned bit = 0; bit < 64; ++bit)
            expected += static_cast<unsigned>(mask >> bit & 1);
        ASSERT_EQ(countBitsByWords(mask), expected) << std::hex << mask;
#if defined(BINCONV_NEON)
        ASSERT_EQ(countBitsByNeon(mask), expected) << std::hex << mask;
#endif
        ASSERT_EQ(countBits(mask), expected) << std::hex << mask;
    }
}

} // namespace
