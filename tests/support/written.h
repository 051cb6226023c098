#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "recordloop/recordloop.h"
#include "support/reference.h"

namespace testsupport {

// A text with recordSlack readable bytes on either side, as the record loop
// hands fields and records on: a comma next to it on either side (what a field
// has around it), then digits, so that an operation that reads beyond the
// comma after its field shows it in its output.
class SlackedText {
public:
    explicit SlackedText(std::string_view text)
        : storage_(std::string(recordSlack - 1, '7')
                       .append(1, ',')
                       .append(text)
                       .append(1, ',')
                       .append(recordSlack - 1, '7'))
        , size_(text.size())
    {
    }
    std::string_view view() const { return { storage_.data() + recordSlack, size_ }; }

private:
    std::string storage_;
    std::size_t size_;
};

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
