// Any value field through flagField: "0," exactly for the text "0".
#include <cstddef>
#include <cstdint>
#include <string>

#include "flagrow/2bin.h"
#include "fuzz/check.h"
#include "support/written.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string field = fuzzcheck::valueField(data, size);
    // flagField reads the byte at data() even when the field is empty.
    const testsupport::SlackedText text(field);
    const std::string flag
        = testsupport::written([&](LineCursor& out) { flagField(text.view(), out); });
    // Only the exact text counts: an empty field, "00" and "0 " all give "1,".
    FUZZ_CHECK(flag == (field == "0" ? "0," : "1,"));
    return 0;
}
