// Any value field through the field operations and through each of their
// paths and forms by name: every one that takes the field must write the
// plain definition's code, and the forms of each reader must agree. The
// field is tried as the input has it, and in a frame that the input's first
// byte picks (white space of each kind and length, signs and quotes on either
// side) around the rest.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fixcode/dec2bin.h"
#include "fixcode/shortreader.h"
#include "fuzz/check.h"
#include "support/codeline.h"
#include "support/written.h"

namespace {

void checkField(const std::string& field)
{
    const testsupport::SlackedText text(field);
    const std::string expected = fieldCode(field);
    fuzzcheck::expectFieldCode(field, expected);
    for (const testsupport::NamedOperation& named : testsupport::fieldOperations)
        FUZZ_CHECK(testsupport::written([&](LineCursor& out) { named.operation(text.view(), out); })
            == expected);

    // Every path that takes the field writes the definition's code.
    for (const testsupport::FieldPath& path : testsupport::fieldPaths) {
        const auto code = testsupport::fastCode(field, path.encode);
        FUZZ_CHECK(!code || *code == expected);
    }

    // The forms of each reader read alike, and a number the short reader
    // takes, the number reader reads alike, and so does the general reader
    // what the number reader takes.
    const auto shortReading = testsupport::readingOf(testsupport::shortReaders[0], field);
    const auto numberReading = testsupport::readingOf(testsupport::numberReaders[0], field);
    for (const testsupport::NumberReader& form : testsupport::shortReaders)
        FUZZ_CHECK(testsupport::readingOf(form, field) == shortReading);
    for (const testsupport::NumberReader& form : testsupport::numberReaders)
        FUZZ_CHECK(testsupport::readingOf(form, field) == numberReading);
    FUZZ_CHECK(!shortReading || shortReading == numberReading);
    FUZZ_CHECK(
        !numberReading || testsupport::readingOf(testsupport::anyReader, field) == numberReading);
}

// The rest of the input in a frame that byte picks: bits 0 and 1 the white
// space before (none, or one to three bytes of the kind bits 2 to 4 pick),
// bits 5 and 6 a sign and a quote before it or after it, bit 7 white space
// after.
std::string framed(std::uint8_t pick, const std::string& body)
{
    static constexpr char spaces[] = { ' ', '\t', '\v', '\f', '\r', ' ', ' ', '\t' };
    const std::string space(pick & 3U, spaces[(pick >> 2) & 7U]);
    const char* const sign = (pick & 0x20U) != 0 ? "-" : "+";
    std::string field = space;
    field += (pick & 0x40U) != 0 ? "\"" + std::string(sign) : std::string(sign) + "\"";
    field += body;
    field += '"';
    if ((pick & 0x80U) != 0)
        field += space.empty() ? " " : space;
    return field.substr(0, field.find_first_of(",\n"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string field = fuzzcheck::valueField(data, size);
    checkField(field);
    if (size > 0) {
        checkField(framed(data[0], fuzzcheck::valueField(data + 1, size - 1)));
        // (The same frame without its quotes.)
        std::string bare = framed(data[0], fuzzcheck::valueField(data + 1, size - 1));
        std::erase(bare, '"');
        checkField(bare);
    }
    return 0;
}
