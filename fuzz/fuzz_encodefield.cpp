// Any value field through encodeField: the code must keep its layout and equal
// the plain definition.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/check.h"
#include "support/fixcode_reference.h"
#include "support/written.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string field = fuzzcheck::valueField(data, size);
    const testsupport::SlackedText text(field);
    const std::string code
        = testsupport::written([&](OutputLine& out) { encodeField(text.view(), out); });
    fuzzcheck::expectFieldCode(field, code);
    FUZZ_CHECK(code == testsupport::referenceCode(field));
    return 0;
}
