#include "flagrow/2bin.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// A whole row of zero flags; a record's padding is the tail of it. (Built by
// the compiler: nothing of this code may run before main, where 32-bit ARM
// chooses between its copies, plain and for NEON.)
inline constexpr std::array<char, 2 * flagRowLength - 1> zeroRow = [] {
    std::array<char, 2 * flagRowLength - 1> row {};
    for (std::size_t flag = 0; flag < flagRowLength; ++flag) {
        row[2 * flag] = '0';
        if (flag + 1 < flagRowLength)
            row[2 * flag + 1] = ',';
    }
    return row;
}();

} // namespace

void flagField(std::string_view field, LineCursor& out)
{
    // Compared without a branch, which would be mispredicted on every other
    // field of mixed data: the character at data() is always there to read (for
    // an empty field it is the comma or the end of the record's storage).
    const unsigned one = unsigned { field.size() != 1 } | unsigned { *field.data() != '0' };
    // The flag and its comma in one store: on the pixel data the stores, two a
    // field, were what the loop waited on.
    constexpr bool little = std::endian::native == std::endian::little;
    const auto flag = static_cast<std::uint16_t>(little ? 0x2C30 + one : 0x302C + (one << 8));
    std::memcpy(out, &flag, sizeof flag);
    out += sizeof flag;
}

void padFlagRow(unsigned fieldCount, LineCursor& out)
{
    // Each of the fieldCount flags already written took two characters.
    const std::size_t padding = zeroRow.size() - 2 * std::size_t { fieldCount };
    out = std::copy_n(zeroRow.data() + 2 * std::size_t { fieldCount }, padding, out);
}

template void recordLine<flagField, padFlagRow>(std::string_view record, LineCursor& out);

void flagLine(std::string_view record, LineCursor& out)
{
    recordLine<flagField, padFlagRow>(record, out);
}
