#pragma once

// What fixcode's number readers give, and the arithmetic they share: the code
// widths, the leading bits of a part, the values of runs of digits, and where
// a number too small for a double becomes zero. The readers have a file each:
// shortreader.h (numbers of up to twelve characters without an exponent),
// numberreader.h (numbers of up to 32, with or without one) and anyreader.h
// (any field); the map of a field's road is at the top of dec2bin.h.

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <limits>

#include "recordloop/words.h"

namespace numberscan {

// How many binary digits a field code has for each part: a part with more
// shows only its leading ones.
inline constexpr unsigned integerCodeWidth = 4;
inline constexpr unsigned fractionCodeWidth = 11;

// Where a double keeps the exponent of its value: in the bits above its
// mantissa, plus a bias. A double holds any 32-bit value exactly, so for one
// that is not zero the exponent is the index of its highest set bit.
static_assert(std::numeric_limits<double>::is_iec559);
inline constexpr unsigned doubleMantissaBits = 52;
inline constexpr unsigned doubleExponentBias = 1023;

// The index of the highest set bit of value, 0 for 0 too (without
// std::bit_width's test for zero). Unless the compiler may use lzcnt, x86's
// instruction for it is bsr, which AMD's processors run many times slower;
// there the index is read from the exponent of value as a double.
constexpr unsigned highestBit(std::uint32_t value)
{
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__LZCNT__)
    const auto bits = std::bit_cast<std::uint64_t>(static_cast<double>(value | 1));
    return static_cast<unsigned>(bits >> doubleMantissaBits) - doubleExponentBias;
#elif defined(__GNUC__)
    return 31 ^ static_cast<unsigned>(__builtin_clz(value | 1));
#else
    return static_cast<unsigned>(std::bit_width(value | 1)) - 1;
#endif
}

// How far a value whose highest set bit is bit top reaches beyond width bits.
// (Looked up: fewer instructions than the difference and its clamp at zero.)
template <unsigned width>
inline constexpr std::array<std::uint8_t, 32> excessOfHighestBit = [] {
    std::array<std::uint8_t, 32> excess {};
    for (unsigned top = width; top < excess.size(); ++top)
        excess[top] = static_cast<std::uint8_t>(top + 1 - width);
    return excess;
}();

// The leading width bits of value (all of it when it has no more), that is
// value >> max(0, highestBit(value) - (width - 1)): what picks a part's entry
// of its digit table, since its aligned digits show only those.
template <unsigned width> std::uint32_t leadingBits(std::uint32_t value)
{
    return value >> excessOfHighestBit<width>[highestBit(value)];
}

// What a field code needs of a number: its sign as strtod reads it, whether it
// has a point, and the two parts as atoi reads them (saturated to the int
// range), each with its leading bits for the code (as leadingBits gives them;
// a reader that has the parts in a vector finds them there). The integer
// part is negative only for a text such as -0.0 or -1e-400, whose minus sign
// does not make the value below zero and so stays in the integer text (or
// " -3.5", whose first character is taken for its sign); the fraction only
// where the general reader finds one such as "1:-5.-2"'s.
struct NumberReading {
    bool negative = false;
    bool hasPoint = false;
    bool integerBelowZero = false;
    bool fractionBelowZero = false;
    std::uint32_t integerMagnitude = 0;
    std::uint32_t fraction = 0;
    std::uint32_t integerLeadingBits = 0;
    std::uint32_t fractionLeadingBits = 0;

    friend bool operator==(const NumberReading&, const NumberReading&) = default;
};

// The value of the eight digits of word, byte 0 the most significant: the
// digits are combined in pairs, fours and eights by three multiplications
// (fast_float's parse_eight_digits_unrolled).
constexpr std::uint32_t eightDigitsValue(std::uint64_t word)
{
    word -= everyByte<std::uint64_t>('0');
    word = word * 10 + (word >> 8);
    word = ((word & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))
               + ((word >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))
        >> 32;
    return static_cast<std::uint32_t>(word);
}

// The value of the four digits of word, byte 0 the most significant, for a
// 32-bit processor: pairs by one multiplication, then the two pairs by
// another (the first pair's 100 times lands beside the second in bits 16 to
// 31).
constexpr std::uint32_t fourDigitsValue(std::uint32_t word)
{
    word -= everyByte<std::uint32_t>('0');
    word = word * 10 + (word >> 8);
    return ((word & 0x00FF00FFU) * (100U << 16 | 1)) >> 16;
}

// The last count bytes of eight in text order, for a count from 0 to 8
// (looked up: fewer instructions than two shifts and their guard).
constexpr std::array<std::uint64_t, 9> lastBytesOfWord = [] {
    std::array<std::uint64_t, 9> masks {};
    for (unsigned count = 1; count < masks.size(); ++count)
        masks[count] = masks[count - 1] >> 8 | std::uint64_t { 0xFF } << 56;
    return masks;
}();

// The value of the digits in [begin, end) of text, a run of at most eight:
// the eight bytes that end at end, those before begin made "0" (on a 32-bit
// processor as two words of four).
inline std::uint32_t shortRunValue(const char* text, unsigned begin, unsigned end)
{
    const std::uint64_t inRun = lastBytesOfWord[end - begin];
    if constexpr (wordSize < 8) {
        const auto digitsOf = [&](unsigned at, std::uint32_t inHalf) {
            return fourDigitsValue((wordAt<std::uint32_t>(text + at) & inHalf)
                | (everyByte<std::uint32_t>('0') & ~inHalf));
        };
        // (Most parts have four digits or fewer: one word.)
        const std::uint32_t last = digitsOf(end - 4, static_cast<std::uint32_t>(inRun >> 32));
        if (end - begin <= 4)
            return last;
        return digitsOf(end - 8, static_cast<std::uint32_t>(inRun)) * 10000 + last;
    }
    return eightDigitsValue(
        (wordAt<std::uint64_t>(text + end - 8) & inRun) | (everyByte<std::uint64_t>('0') & ~inRun));
}

// The low count bits of a mask, for a count from 0 to 32.
constexpr std::uint32_t lowBits(unsigned count)
{
    return static_cast<std::uint32_t>((std::uint64_t { 1 } << count) - 1);
}

// The digits in [first, end) as atoi reads them, saturated at limit, where
// first is the first digit that is not zero (leading zeros drop out). More
// than ten significant digits are always beyond the int range.
inline std::uint32_t partValue(const char* text, unsigned first, unsigned end, std::uint32_t limit)
{
    const unsigned digits = end - first;
    if (digits <= 8)
        return shortRunValue(text, first, end);
    if (digits > 10)
        return limit;
    const std::uint64_t value
        = shortRunValue(text, first, end - 8) * 100'000'000ULL + shortRunValue(text, end - 8, end);
    return value < limit ? static_cast<std::uint32_t>(value) : limit;
}

// What a number that is not zero becomes as a double, when the readers can
// tell from where its leading digit stands (a minus sign makes it below zero
// unless it becomes zero): in round-to-nearest, anything below half the
// smallest double, 2^-1075 (about 2.47e-324), rounds to zero, and anything
// above it does not.
enum class Rounding { nonZero, zero, undecided };

// For a decimal number whose leading digit is worth 10^leading: from 10^-323
// on it stays, below 10^-324 it is zero, and in between (1e-324 to 1e-323,
// around the edge) only strtod can tell.
constexpr Rounding roundingOfDecimal(long long leading)
{
    constexpr long long edge = -324;
    return leading > edge ? Rounding::nonZero
        : leading < edge  ? Rounding::zero
                          : Rounding::undecided;
}

// For a hexadecimal number whose leading bit is worth 2^leading: from 2^-1074
// on it stays, below 2^-1075 it is zero, and from 2^-1075 to 2^-1074 (where
// 2^-1075 itself rounds to zero, to even) only strtod can tell.
constexpr Rounding roundingOfBinary(long long leading)
{
    constexpr long long edge = -1075;
    return leading > edge ? Rounding::nonZero
        : leading < edge  ? Rounding::zero
                          : Rounding::undecided;
}

} // namespace numberscan
