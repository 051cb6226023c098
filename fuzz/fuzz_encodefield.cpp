// Any value field through encodeField and through each of its fast paths by
// name: every one that takes the field must write the plain definition's code,
// and the classification forms must agree.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fixcode/dec2bin.h"
#include "fixcode/numberscan.h"
#include "fuzz/check.h"
#include "support/written.h"

namespace {

// What encode writes for the field, or nothing when it declines.
template <typename Encode>
std::optional<std::string> fastCode(const testsupport::SlackedText& text, Encode encode)
{
    char code[32] = {};
    if (!encode(text.view(), code))
        return std::nullopt;
    return std::string(code, 17);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string field = fuzzcheck::valueField(data, size);
    const testsupport::SlackedText text(field);
    const std::string expected = fieldCode(field);
    fuzzcheck::expectFieldCode(field, expected);
    FUZZ_CHECK(
        testsupport::written([&](LineCursor& out) { encodeField(text.view(), out); }) == expected);

    const auto digits = fastCode(text, encodeDigits);
    FUZZ_CHECK(!digits || *digits == expected);
    const auto byWords = fastCode(text, [](std::string_view view, char* code) {
        return encodeNumber(view, numberscan::classifyByWords(view.data()), code);
    });
    FUZZ_CHECK(!byWords || *byWords == expected);
#if defined(__SSE2__)
    const auto byVectors = fastCode(text, [](std::string_view view, char* code) {
        return encodeNumber(view, numberscan::classifyByVectors(view.data()), code);
    });
    FUZZ_CHECK(byVectors == byWords);
#endif
    return 0;
}
