#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "recordloop/recordloop.h"
#include "support/reference.h"
#include "support/slacked.h"

namespace testsupport {

// A text with the record loop's slack around it.
using SlackedText = SlackedTextWith<recordSlack>;

// What write(out) writes at an output line with the room the record loop keeps.
template <typename Write> std::string written(Write write)
{
    // (Not cleared: only what write writes is read back.)
    const std::unique_ptr<char[]> line(new char[maxLineSize]);
    LineCursor out = line.get();
    write(out);
    return std::string(line.get(), out);
}

// The first of 3,000 random records (every hundredth beyond the field cap)
// whose line from convert differs from reference's, if any.
inline std::optional<std::string> firstMismatch(
    unsigned seed, LineBuilder convert, std::string (*reference)(const std::string&))
{
    std::mt19937 random(seed);
    for (int n = 0; n < 3000; ++n) {
        const std::string record = randomRecord(random, n % 100 == 0 ? 900 : 12);
        const SlackedText text(record);
        if (written([&](LineCursor& out) { convert(text.view(), out); }) != reference(record))
            return record;
    }
    return std::nullopt;
}

} // namespace testsupport
