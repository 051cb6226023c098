#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>

#include "recordloop/recordloop.h"
#include "support/reference.h"

namespace testsupport {

// What write(out) writes at an output line with the room the record loop keeps.
template <typename Write> std::string written(Write write)
{
    const auto line = std::make_unique<char[]>(maxLineSize);
    OutputLine out = line.get();
    write(out);
    return std::string(line.get(), out);
}

// The first of 3,000 random records (every hundredth beyond the field cap)
// whose line from convert differs from reference's, if any.
inline std::optional<std::string> firstMismatch(
    unsigned seed, RecordOperation convert, std::string (*reference)(const std::string&))
{
    std::mt19937 random(seed);
    for (int n = 0; n < 3000; ++n) {
        const std::string record = randomRecord(random, n % 100 == 0 ? 900 : 12);
        if (written([&](OutputLine& out) { convert(record, out); }) != reference(record))
            return record;
    }
    return std::nullopt;
}

} // namespace testsupport
