#include "flagrow/2bin.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// A whole row of zero flags; a record's padding is the tail of it.
const std::string zeroRow = [] {
    std::string row;
    for (unsigned flag = 1; flag < flagRowLength; ++flag)
        row += "0,";
    return row + "0";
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
