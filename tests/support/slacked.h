#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testsupport {

// A text with slack readable bytes on either side, as the record loop hands
// fields and records on (with recordSlack: SlackedText): a comma next to it on
// either side (what a field has around it), then digits, so that an operation
// that reads beyond the comma after its field shows it in its output. (The
// slack is a parameter for the tests of the copy for NEON, which have the
// loop's constant only inside that copy's namespace.)
template <std::size_t slack> class SlackedTextWith {
public:
    explicit SlackedTextWith(std::string_view text)
        : storage_(std::string(slack - 1, '7')
                       .append(1, ',')
                       .append(text)
                       .append(1, ',')
                       .append(slack - 1, '7'))
        , size_(text.size())
    {
    }
    std::string_view view() const { return { storage_.data() + slack, size_ }; }

private:
    std::string storage_;
    std::size_t size_;
};

} // namespace testsupport
