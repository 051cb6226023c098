// Any input through the real file loop of both programs, read in pieces of 1
// to 64 bytes (the input's first byte picks the size), so that records are
// split between reads anywhere and long ones gathered from many: bin.dat must
// hold exactly the plain definition's lines.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "flagrow/2bin.h"
#include "fuzz/check.h"
#include "recordloop/convertfile.h"
#include "support/codeline.h"
#include "support/reference.h"

namespace {

// A temporary file, removed when closed.
struct TemporaryFile {
    TemporaryFile()
        : file(std::tmpfile())
    {
        FUZZ_CHECK(file != nullptr);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { std::fclose(file); }
    int descriptor() const { return fileno(file); }
    std::FILE* file;
};

// What the loop writes for input with the given read size and line builder.
std::string convert(const std::string& input, std::size_t readSize, LineBuilder buildLine)
{
    const TemporaryFile in;
    const TemporaryFile out;
    FUZZ_CHECK(
        write(in.descriptor(), input.data(), input.size()) == static_cast<ssize_t>(input.size()));
    FUZZ_CHECK(lseek(in.descriptor(), 0, SEEK_SET) == 0);
    const FileLoopEnd end = convertFile(in.descriptor(), out.descriptor(), readSize, buildLine);
    FUZZ_CHECK(end.kind == FileLoopEnd::Kind::inputEnded);
    std::string output;
    FUZZ_CHECK(lseek(out.descriptor(), 0, SEEK_SET) == 0);
    char buffer[65536];
    for (ssize_t count = 0; (count = read(out.descriptor(), buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(count));
    return output;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t readSize = 1 + data[0] % 64;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::string codes;
    std::string flags;
    for (const std::string& record : testsupport::referenceRecords(input)) {
        codes += testsupport::referenceCodeLine(record) + '\n';
        flags += testsupport::referenceFlagLine(record) + '\n';
    }
    FUZZ_CHECK(convert(input, readSize, codeLine) == codes);
    FUZZ_CHECK(convert(input, readSize, recordLine<flagField, padFlagRow>) == flags);
    return 0;
}
