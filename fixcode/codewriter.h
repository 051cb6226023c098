#pragma once

// The code writer: what every path writes once a reader has read its field,
// the 16 characters of the code and the space after them, from tables that
// the compiler builds. The definition it is held to is fieldCode (dec2bin.cpp).

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fixcode/reading.h"
#include "recordloop/operations.h"

namespace codewriter {

using numberscan::fractionCodeWidth;
using numberscan::integerCodeWidth;
inline constexpr std::size_t codeSize = 1 + integerCodeWidth + fractionCodeWidth;

// dec2binStr(v, width) for every v below 2^width, built by the compiler, in
// entries of entrySize bytes: the digits, then a space, then "0"s.
template <std::size_t width, std::size_t entrySize = width>
using DigitTable = std::array<std::array<char, entrySize>, std::size_t { 1 } << width>;

template <std::size_t width, std::size_t entrySize = width>
constexpr DigitTable<width, entrySize> makeDigitTable()
{
    static_assert(entrySize >= width);
    DigitTable<width, entrySize> table {};
    for (std::uint32_t value = 0; value < table.size(); ++value) {
        const auto aligned = value << (width - static_cast<std::size_t>(std::bit_width(value)));
        table[value].fill('0');
        for (std::size_t digit = 0; digit < width; ++digit)
            table[value][digit] = (aligned >> (width - 1 - digit)) & 1 ? '1' : '0';
        if (entrySize > width)
            table[value][width] = ' ';
    }
    return table;
}

// The integer codes of the parts' leading bits, and after them those of the
// parts below zero: "0" followed by their magnitude's digits ("1000" becomes
// "0100"). One load for either, since a file's signs are mixed.
constexpr auto integerTable = [] {
    constexpr DigitTable<integerCodeWidth> magnitudes = makeDigitTable<integerCodeWidth>();
    std::array<std::array<char, integerCodeWidth>, 2 * magnitudes.size()> table {};
    for (std::size_t bits = 0; bits < magnitudes.size(); ++bits) {
        table[bits] = magnitudes[bits];
        table[magnitudes.size() + bits][0] = '0';
        std::copy_n(magnitudes[bits].begin(), integerCodeWidth - 1,
            table[magnitudes.size() + bits].begin() + 1);
    }
    return table;
}();

// The fraction codes with the space that ends a field code, in entries of 16
// bytes: one 16-byte copy writes both (and 4 bytes beyond the field's code,
// which the next code or the line feed overwrites: the line has room for
// maxFieldOutput bytes a field). Fewer instructions than two copies and the
// space, and the index is a shift.
inline constexpr std::size_t fractionEntrySize = 16;
static_assert(1 + integerCodeWidth + fractionEntrySize <= maxFieldOutput);
constexpr DigitTable<fractionCodeWidth, fractionEntrySize> fractionTable
    = makeDigitTable<fractionCodeWidth, fractionEntrySize>();

// Four bytes of text as one word, byte i of the text in bits 8i to 8i+7
// whatever the machine's byte order, and back.
constexpr std::uint32_t inTextOrder(std::uint32_t four)
{
    if constexpr (std::endian::native == std::endian::big)
        return four >> 24 | (four >> 8 & 0xFF00U) | (four << 8 & 0xFF0000U) | four << 24;
    return four;
}

inline std::uint32_t loadFour(const char* bytes)
{
    std::uint32_t four = 0;
    std::memcpy(&four, bytes, sizeof four);
    return inTextOrder(four);
}

inline void storeFour(char* bytes, std::uint32_t four)
{
    four = inTextOrder(four);
    std::memcpy(bytes, &four, sizeof four);
}

// a where choice holds, b elsewhere, by a mask. The compiler would branch on
// the choice, and where a file mixes the two kinds of field at random, the
// processor would guess that branch wrong half of the time.
constexpr std::uint32_t either(bool choice, std::uint32_t a, std::uint32_t b)
{
    const std::uint32_t chosen = 0U - unsigned { choice };
    return (a & chosen) | (b & ~chosen);
}

// The last count of four bytes in text order, for counts from 0 to 4 (the
// rest unused: a table the size of a power of two takes any count % 8).
constexpr std::array<std::uint32_t, 8> lastBytesOfFour = [] {
    std::array<std::uint32_t, 8> table {};
    for (unsigned count = 1; count <= integerCodeWidth; ++count)
        table[count] = ~std::uint32_t { 0 } << (8 * (integerCodeWidth - count));
    return table;
}();

// The integer code of a text of at most four characters: the text on the
// right, "0"s before it. The four bytes that end where the text ends are
// loaded at once (the slack keeps them readable) and those before the text
// turned into "0": no branch on the text's length.
inline std::uint32_t textCode(const char* text, std::size_t size)
{
    const std::uint32_t inText = lastBytesOfFour[size % lastBytesOfFour.size()];
    return (loadFour(text + size - integerCodeWidth) & inText) | (0x30303030U & ~inText);
}

// The integer code of a field without a point: its own text after a minus
// sign that starts it (the sign digit carries that), its first four
// characters, on the right behind "0"s.
inline std::uint32_t ownTextCode(std::string_view field)
{
    // (The byte at data() is readable even for an empty field.)
    const std::size_t minus = std::size_t { *field.data() == '-' };
    return textCode(
        field.data() + minus, std::min<std::size_t>(field.size() - minus, integerCodeWidth));
}

// Writes the code of a field that is its own text with the sign digit 0: the
// code of every field without a point and without a minus sign that strtod
// reads.
[[gnu::always_inline]] inline void putTextCode(std::uint32_t textCode, char* code)
{
    std::memset(code, '0', codeSize);
    storeFour(code + 1, textCode);
    code[codeSize] = ' ';
}

// What a writer knows of a field: nothing, or that it has a point (a reading
// of the short reader), so that its integer code is never its own text.
enum class OwnText { any, none };

// Writes the code of a field from its reading, and the space after it: the
// sign digit, the integer code (with a point, the integer part's aligned
// digits; without one, the field's own text) and the fraction code.
template <OwnText ownText = OwnText::any>
[[gnu::always_inline]] inline void putCode(
    std::string_view field, const numberscan::NumberReading& reading, char* code)
{
    // (All is read before the first byte is written: a write through a char
    // pointer might change the field, as far as the compiler knows, and it
    // would read the field again.)
    const std::size_t part = (std::size_t { reading.integerBelowZero } << integerCodeWidth)
        | reading.integerLeadingBits;
    // (A file mixes its integers and decimals: no branch on the point.)
    const std::uint32_t integerCode = ownText == OwnText::none
        ? loadFour(integerTable[part].data())
        : either(reading.hasPoint, loadFour(integerTable[part].data()), ownTextCode(field));
    code[0] = static_cast<char>('0' + unsigned { reading.negative });
    std::memcpy(code + 1 + integerCodeWidth, fractionTable[reading.fractionLeadingBits].data(),
        fractionEntrySize);
    storeFour(code + 1, integerCode);
    // (Only the general reader finds a fraction below zero, after "1.-".)
    if (reading.fractionBelowZero) [[unlikely]] {
        code[1 + integerCodeWidth] = '0';
        std::memcpy(code + 2 + integerCodeWidth, fractionTable[reading.fractionLeadingBits].data(),
            fractionCodeWidth - 1);
    }
}

} // namespace codewriter
