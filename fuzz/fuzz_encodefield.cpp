// Any value field through both field operations and through each of their
// paths and forms by name: every one that takes the field must write the
// plain definition's code, and the forms of each reader must agree.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fixcode/dec2bin.h"
#include "fixcode/shortreader.h"
#include "fuzz/check.h"
#include "support/codeline.h"
#include "support/written.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string field = fuzzcheck::valueField(data, size);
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
    return 0;
}
