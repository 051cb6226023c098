// The built programs run in scratch directories; bin.dat, standard output,
// standard error and the exit status are compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/running.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::repeat;
using testsupport::RunResult;
using testsupport::writeFile;

const std::string fixcode = FIXCODE_PATH;
const std::string flagrow = FLAGROW_PATH;

// The leading id has no comma before it, so the record holds exactly count fields: two fields of 1
// make id,1,1.
std::string fields(const std::string& field, std::size_t count)
{
    return "id" + repeat("," + field, count);
}

// A flag row: the given flags, then "0" flags up to 1024, no comma at its end.
std::string flagLine(const std::string& flags)
{
    // Each given flag must be one character and a comma, so half the size is their number. For
    // "0,1,0," that is 3: the 3 given flags, 1020 of "0," and the closing 0 make 1024. More than
    // 1023 given flags would make the subtraction wrap round.
    return flags + repeat("0,", 1023 - flags.size() / 2) + "0\n";
}

struct Conversion {
    std::string input;
    std::string output;
};

void expectConversions(const std::string& program, const std::vector<Conversion>& rows)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.input.substr(0, 60));
        // A fresh directory for each row keeps the bin.dat of one row from passing for that of the
        // next.
        const testsupport::ScratchDir dir;
        writeFile(dir / "data.txt", row.input);
        const RunResult run = testsupport::runProgram(program, dir.path());
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.out, "Over!\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(readFile(dir / "bin.dat"), row.output);
    }
}

TEST(Fixcode, WritesOneLineOfCodesPerRecord)
{
    // A code is 16 characters and a space: one for the sign, four for the part before the point,
    // eleven for the part after it. For -0.25 these are 1, 0000 and 11001000000, as 25 is 11001 in
    // binary, filled up with zeros on the right. The field 1 has no point, so its own digit is
    // kept: 0001.
    const std::string codes = "0000010100000000 1000011001000000 0000100000000000 ";
    expectConversions(fixcode,
        {
            { "7,0.5,-0.25,1", codes + "\n" },
            { "7,0.5,-0.25,1\n", codes + "\n\n" },
            { "", "\n" },
            { "abc\nx,,5,", "\n0000000000000000 0000500000000000 0000000000000000 \n" },
            { "7,0.5\r\n8,-1\r\n", "0000010100000000 \n1001\r00000000000 \n\n" },
            { "1, -3.5,12345,0.99999999999",
                "1011010100000000 0123400000000000 0000011111111111 \n" },
            { fields("1", 800), repeat("0000100000000000 ", 783) + "\n" },
            // a field that ends where data.txt ends
            { "1,-9.071283832200887218e+02", "1100111111111111 \n" },
        });
}

// Only a field that is exactly 0 gives flag 0; an empty field, 00, 0.0 and a 0 next to a space or
// carriage return give 1. A final line feed opens one more, empty record, hence the extra row of
// zeros.
TEST(Flagrow, WritesRowsOfExactly1024Flags)
{
    expectConversions(flagrow,
        {
            { "5,0,255,0", flagLine("0,1,0,") },
            { "9,0,,0.0,00, 0,1", flagLine("0,1,1,1,1,1,") },
            { "abc", flagLine("") },
            { "5,0,255,0\n", flagLine("0,1,0,") + flagLine("") },
            { "", flagLine("") },
            { "7,0\r\n", flagLine("1,") + flagLine("") },
            { fields("1", 800), flagLine(repeat("1,", 783)) },
        });
}

// Failures are the same for both programs, which share the record loop.
class Failure : public testing::TestWithParam<std::string> {
protected:
    // Runs the program and checks a failed run: what it prints, the diagnostic
    // naming the program, exit status 1 and nothing left running.
    void expectFailure(const std::string& out, const std::string& diagnostic)
    {
        const RunResult result = testsupport::runProgram(program(), dir.path());
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.out, out);
        EXPECT_EQ(result.err, name() + ": " + diagnostic + "\n");
        EXPECT_EQ(result.exitStatus, 1);
    }

    static std::string program() { return GetParam(); }
    static std::string name() { return fs::path(GetParam()).filename().string(); }

    testsupport::ScratchDir dir;
};

TEST_P(Failure, MissingInputLeavesEmptyOutput)
{
    // The old content shows that bin.dat is emptied even though there is no input; without it, a
    // newly created file would look the same.
    writeFile(dir / "bin.dat", "an earlier run\n");
    expectFailure("File open failed.\n", "data.txt: No such file or directory");
    EXPECT_EQ(readFile(dir / "bin.dat"), "");
}

TEST_P(Failure, OutputThatCannotOpen)
{
    writeFile(dir / "data.txt", "1,2\n");
    fs::create_directory(dir / "bin.dat");
    expectFailure("File open failed.\n", "bin.dat: Is a directory");
}

TEST_P(Failure, NamesInputFirstWhenNeitherOpens)
{
    fs::create_directory(dir / "bin.dat");
    expectFailure("File open failed.\n", "data.txt: No such file or directory");
}

TEST_P(Failure, ReadErrorEndsTheRun)
{
    // A directory can be opened for reading and fails only when read, so no open message is
    // expected and bin.dat exists, empty.
    fs::create_directory(dir / "data.txt");
    expectFailure("", "data.txt: Is a directory");
    EXPECT_EQ(readFile(dir / "bin.dat"), "");
}

TEST_P(Failure, WriteErrorIsReported)
{
    writeFile(dir / "data.txt", "1,2\n3,4\n");
    // /dev/full opens normally and refuses writes for lack of space, so the failure comes from
    // writing, not opening.
    fs::create_symlink("/dev/full", dir / "bin.dat");
    expectFailure("", "bin.dat: No space left on device");
}

// Standard output failing at the closing message is a failure too; bin.dat
// is whole by then.
TEST_P(Failure, StandardOutputThatFailsAtOver)
{
    writeFile(dir / "data.txt", "1,2\n3,0");
    // This second directory holds a normal run on the same input, whose bin.dat is the measure for
    // the failed run.
    const testsupport::ScratchDir whole;
    writeFile(whole / "data.txt", "1,2\n3,0");
    ASSERT_EQ(testsupport::runProgram(program(), whole.path()).exitStatus, 0);

    testsupport::RunOptions options;
    options.standardOutput = "/dev/full";
    const RunResult result
        = testsupport::runProgram(program(), dir.path(), std::chrono::seconds { 60 }, options);
    EXPECT_EQ(result.err, name() + ": standard output: No space left on device\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(readFile(dir / "bin.dat"), readFile(whole / "bin.dat"));
}

// GoogleTest allows only letters, digits and underscores in these names, so the directories and
// slashes of the path have to go.
INSTANTIATE_TEST_SUITE_P(BothPrograms, Failure, testing::Values(fixcode, flagrow),
    [](const auto& test) { return fs::path(test.param).filename().string(); });

} // namespace
