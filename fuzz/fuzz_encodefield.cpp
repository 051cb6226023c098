// Any value field through both field operations and through each of their
// fast paths by name: every one that takes the field must write the plain
// definition's code, and the classification forms must agree.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fixcode/dec2bin.h"
#include "fixcode/numberscan.h"
#include "fuzz/check.h"
#include "support/codeline.h"
#include "support/written.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string field = fuzzcheck::valueField(data, size);
    const testsupport::SlackedText text(field);
    const std::string expected = fieldCode(field);
    fuzzcheck::expectFieldCode(field, expected);
    for (const FieldOperation operation : { encodeField, encodeFieldNumbersFirst })
        FUZZ_CHECK(testsupport::written([&](LineCursor& out) { operation(text.view(), out); })
            == expected);

    // Every fast path that takes the field writes the definition's code.
    using testsupport::fastCode;
    for (const auto& code : { fastCode(field, encodeAnyField), fastCode(field, encodeDigits),
             fastCode(field, encodeShortNumber), fastCode(field, encodeShortNumberWithTail),
             fastCode(field, [](std::string_view view, char*out) {
                 return encodeNumber(view,
                     numberscan::classifyField<numberscan::classify16ByWords>(
                         view.data(), view.size()),
                     out);
             }) })
        FUZZ_CHECK(!code || *code == expected);

    // And the forms of each kernel agree with each other.
    using numberscan::NumberReading;
    const auto reading = [&](auto read) {
        NumberReading result;
        return read(text.view(), result) ? std::optional<NumberReading>(result) : std::nullopt;
    };
    const auto shortByWords = reading(numberscan::scanShortNumber<numberscan::ShortByWords>);
    const auto numberByWords = reading([](std::string_view view, NumberReading& result) {
        return numberscan::readNumber<numberscan::RunsByWords>(view,
            numberscan::classifyField<numberscan::classify16ByWords>(view.data(), view.size()),
            result);
    });
#if defined(__SSE2__)
    FUZZ_CHECK(reading(numberscan::scanShortNumber<numberscan::ShortByVectors>) == shortByWords);
    FUZZ_CHECK(
        reading(
            numberscan::scanShortNumber<numberscan::ShortByVectors, numberscan::MantissaEnd::early>)
        == reading(
            numberscan::scanShortNumber<numberscan::ShortByWords, numberscan::MantissaEnd::early>));
    FUZZ_CHECK(reading([](std::string_view view, NumberReading& result) {
        return numberscan::readNumber<numberscan::RunsByVectors>(view,
            numberscan::classifyField<numberscan::classify16ByVectors>(view.data(), view.size()),
            result);
    }) == numberByWords);
#endif
    // A number the short reader takes, the general one reads alike.
    FUZZ_CHECK(!shortByWords || shortByWords == numberByWords);
    return 0;
}
