// Any input through the record loop of both programs, in memory: every record
// gives one line, and every line keeps the promised layout field by field.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fixcode/dec2bin.h"
#include "flagrow/2bin.h"
#include "fuzz/check.h"

namespace {

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string::npos;
         end = text.find(separator, start)) {
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// The lines of output, each without its line feed; the output must end in one.
std::vector<std::string> convert(const std::string& input, RecordOperation convertRecord)
{
    std::istringstream in(input);
    std::ostringstream out;
    int error = 0;
    FUZZ_CHECK(convertLines(in, out, convertRecord, error) == LinesEnd::inputEnded);
    const std::string output = out.str();
    FUZZ_CHECK(!output.empty() && output.back() == '\n');
    std::vector<std::string> lines = split(output.substr(0, output.size() - 1), '\n');
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> records = split(input, '\n');

    const auto codeLines = convert(input, convertRecord<encodeField, endCodeRecord>);
    const auto flagLines = convert(input, convertRecord<flagField, padFlagRow>);
    FUZZ_CHECK(codeLines.size() == records.size());
    FUZZ_CHECK(flagLines.size() == records.size());

    for (std::size_t r = 0; r < records.size(); ++r) {
        std::vector<std::string> fields = split(records[r], ',');
        fields.erase(fields.begin()); // the leading field is never converted
        if (fields.size() > maxFieldsPerRecord)
            fields.resize(maxFieldsPerRecord);

        const std::string& codes = codeLines[r];
        FUZZ_CHECK(codes.size() == 17 * fields.size());
        for (std::size_t f = 0; f < fields.size(); ++f)
            fuzzcheck::expectFieldCode(fields[f], codes.substr(17 * f, 17));

        const std::string& flags = flagLines[r];
        FUZZ_CHECK(flags.size() == 2 * flagRowLength - 1);
        for (std::size_t f = 0; f < flagRowLength; ++f) {
            const char expected = f < fields.size() && fields[f] != "0" ? '1' : '0';
            FUZZ_CHECK(flags[2 * f] == expected);
            FUZZ_CHECK(f + 1 == flagRowLength || flags[2 * f + 1] == ',');
        }
    }
    return 0;
}
