#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A failed check is a finding: report it and abort, so the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace fuzzcheck {

// Any bytes as a value field: one never holds a comma or a line feed, so the
// input is cut at the first of them.
inline std::string valueField(const std::uint8_t* data, std::size_t size)
{
    std::string field(reinterpret_cast<const char*>(data), size);
    return field.substr(0, field.find_first_of(",\n"));
}

inline bool binaryDigits(const std::string& text)
{
    return text.find_first_not_of("01") == std::string::npos;
}

// The layout every field code keeps: sixteen characters and a space, a sign
// digit, and with a point in the field, binary digits only. (What the codes
// hold is the definition's, which the table of defined codes pins.)
inline void expectFieldCode(const std::string& field, const std::string& code)
{
    FUZZ_CHECK(code.size() == 17 && code[16] == ' ');
    FUZZ_CHECK(code[0] == '0' || code[0] == '1');
    if (field.find('.') != std::string::npos)
        FUZZ_CHECK(binaryDigits(code.substr(0, 16)));
}

} // namespace fuzzcheck
