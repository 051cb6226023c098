#pragma once

// What fixcode's readers share, below all of them: what a reading of a field
// gives the code writer, the code widths and the leading bits of a part, the
// values of runs of digits, the digits and points among a word's bytes, and
// where a number too small for a double becomes zero. The frame around a
// field's body is in frame.h, the readers in shortreader.h, numberreader.h
// and anyreader.h; the map of a field's road is at the top of dec2bin.h.

#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "recordloop/words.h"

// The readers' and the writer's tables are constexpr and not inline: each
// file that includes them keeps its own copy, whose address position-
// independent code on 32-bit ARM takes from the program counter. An inline
// variable is a weak symbol, which it reaches through the global offset
// table: a load more for each table and a base register held across the
// loop (numbers as numpy writes them took 11 instructions a field more, and
// AArch64 paid up to 5 on short numbers).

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

// Whether the leading bits below are looked up by the zeros above a value's
// highest set bit (std::countl_zero, 32 for 0: one instruction on ARM, where
// highestBit takes three, and with lzcnt) or by that bit's index (x86 without
// lzcnt, where the count has no instruction but bsr).
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__LZCNT__)
inline constexpr bool byLeadingZeros = false;
#else
inline constexpr bool byLeadingZeros = true;
#endif

// How far a value whose highest set bit is bit top reaches beyond width bits,
// at top or at the zeros above it, 31 - top. (Looked up: fewer instructions
// than the difference and its clamp at zero.) (static: a variable template
// is not internal by being constexpr alone.)
template <unsigned width>
static constexpr std::array<std::uint8_t, 33> excessOfHighestBit = [] {
    std::array<std::uint8_t, 33> excess {};
    for (unsigned top = width; top < 32; ++top)
        excess[byLeadingZeros ? 31 - top : top] = static_cast<std::uint8_t>(top + 1 - width);
    return excess;
}();

// The leading width bits of value (all of it when it has no more), that is
// value >> max(0, highestBit(value) - (width - 1)): what picks a part's entry
// of its digit table, since its aligned digits show only those.
template <unsigned width> std::uint32_t leadingBits(std::uint32_t value)
{
    const auto top
        = byLeadingZeros ? static_cast<unsigned>(std::countl_zero(value)) : highestBit(value);
    return value >> excessOfHighestBit<width>[top];
}

// What a field code needs of a field: its sign as strtod reads it, whether it
// has a point, and the two parts as atoi reads them (saturated to the int
// range), each with its leading bits for the code (as leadingBits gives them;
// a reader that has the parts in a vector finds them there). The integer
// part is below zero where the integer text keeps a minus sign that does not
// make the value below zero (-0.0, -1.5e-400) or that white space comes
// before (" -3.5": the definition takes the first character for the sign);
// the fraction is below zero only where a sign follows the point ("1.-5").
// A part that is zero has no sign: readings that differ only there are
// equal, and write the same code.
struct NumberReading {
    bool negative = false;
    bool hasPoint = false;
    bool integerBelowZero = false;
    bool fractionBelowZero = false;
    std::uint32_t integerMagnitude = 0;
    std::uint32_t fraction = 0;
    std::uint32_t integerLeadingBits = 0;
    std::uint32_t fractionLeadingBits = 0;

    friend bool operator==(const NumberReading& a, const NumberReading& b)
    {
        const auto signs = [](const NumberReading& reading) {
            return std::pair { reading.integerBelowZero && reading.integerMagnitude != 0,
                reading.fractionBelowZero && reading.fraction != 0 };
        };
        return a.negative == b.negative && a.hasPoint == b.hasPoint && signs(a) == signs(b)
            && a.integerMagnitude == b.integerMagnitude && a.fraction == b.fraction
            && a.integerLeadingBits == b.integerLeadingBits
            && a.fractionLeadingBits == b.fractionLeadingBits;
    }
};

// The value of the eight digits of word, one a byte (0 to 9, not their
// characters), byte 0 the most significant: the digits are combined in pairs
// (in the low byte of each 16-bit lane), fours by one multiplication (each
// lane adds 100 times the pair of the lane below it, so that bits 16 to 31
// and 48 to 63 hold the fours, as in fourDigitsValue), then the two fours by
// a multiply-add. (fast_float's parse_eight_digits_unrolled takes two 64-bit
// constants for the fours and eights; these small ones GCC folds into shifts
// and additions or keeps in a register: about three instructions fewer a run
// on x86-64 and aarch64.)
constexpr std::uint32_t eightDigitsValue(std::uint64_t word)
{
    word = word * 10 + (word >> 8);
    word = (word & 0x00FF00FF00FF00FFULL) * (100U << 16 | 1);
    const auto four
        = [&](unsigned shift) { return static_cast<std::uint32_t>(word >> shift) & 0xFFFF; };
    return four(16) * 10000 + four(48);
}

// The value of the four digits of word, one a byte, byte 0 the most
// significant, for a 32-bit processor: pairs by one multiplication, then the
// two pairs by another (the first pair's 100 times lands beside the second in
// bits 16 to 31).
constexpr std::uint32_t fourDigitsValue(std::uint32_t word)
{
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

// Its halves, for a 32-bit processor: the last four bytes' and the first
// four's. (Loaded as two words, a 64-bit entry took GCC three instructions
// where the table begins a section's data. Tables the size of a power of two
// take any count % 16, which GCC can tell is inside them.)
constexpr auto halvesOfLastBytesOfWord = [](unsigned shift) {
    std::array<std::uint32_t, 16> halves {};
    for (std::size_t count = 0; count < lastBytesOfWord.size(); ++count)
        halves[count] = static_cast<std::uint32_t>(lastBytesOfWord[count] >> shift);
    return halves;
};
constexpr std::array<std::uint32_t, 16> lastFourOfLastBytes = halvesOfLastBytesOfWord(32);
constexpr std::array<std::uint32_t, 16> firstFourOfLastBytes = halvesOfLastBytesOfWord(0);

// The value of the digits in [begin, end) of text, a run of at most eight:
// the eight bytes that end at end, those before begin masked out (on a
// 32-bit processor as two words of four). The digits' characters less those
// of "0" under the same mask are the digits: no byte borrows from the next.
// (One operation fewer than making the bytes before the run "0" first; the
// flip of "0"'s bits in place of the subtraction, one fewer again, moved
// x86-64's registers so that numpy's numbers took four instructions more.)
inline std::uint32_t shortRunValue(const char* text, unsigned begin, unsigned end)
{
    const unsigned count = end - begin;
    const char* const runEnd = text + end;
    const auto digits = [&]<typename Chunk>(const char* chunk, Chunk inChunk) {
        return (wordAt<Chunk>(chunk) & inChunk) - (everyByte<Chunk>('0') & inChunk);
    };
    if constexpr (wordSize < 8) {
        // (Most parts have four digits or fewer: one word.)
        const std::uint32_t last
            = fourDigitsValue(digits(runEnd - 4, lastFourOfLastBytes[count % 16]));
        if (count <= 4)
            return last;
        return fourDigitsValue(digits(runEnd - 8, firstFourOfLastBytes[count % 16])) * 10000 + last;
    }
    return eightDigitsValue(digits(runEnd - 8, lastBytesOfWord[count]));
}

// Whether text starts an infinity as strtod reads one ("inf", in any case),
// whose three bytes are readable.
constexpr bool startsInfinity(const char* text)
{
    return (text[0] | 0x20) == 'i' && (text[1] | 0x20) == 'n' && (text[2] | 0x20) == 'f';
}

// Whether the digits of a number, count of them at text, are the "0" of a
// hexadecimal number ("0x1a", "0X1A"), which strtod reads too.
constexpr bool startsHexadecimal(const char* text, unsigned count)
{
    return count == 1 && text[0] == '0' && (text[1] | 0x20) == 'x';
}

// Where the run of "0" from byte at of text ends.
constexpr unsigned pastZeros(const char* text, unsigned at)
{
    while (text[at] == '0')
        ++at;
    return at;
}

// Whether the count digits at text, which a byte other than "0" follows, are
// all "0": the digits of a number that is zero.
constexpr bool allZeros(const char* text, unsigned count) { return pastZeros(text, 0) == count; }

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
    // Nine or ten: the one or two digits before the last eight, read as bytes
    // (a run of them took 13 instructions more on x86-64), then those.
    const unsigned high = static_cast<unsigned>(text[end - 9] - '0')
        + (digits == 10 ? 10 * static_cast<unsigned>(text[end - 10] - '0') : 0);
    const std::uint64_t value = high * 100'000'000ULL + shortRunValue(text, end - 8, end);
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

// For a number that is not zero, whose leading digit is worth 10^leading,
// where "e-" or "E-" and the digits [begin, end) of text follow it: with two
// digits or fewer there, the readers' numbers (of 32 digits at most) stay
// above 10^-132; with more than four, the general reader tells (it reads
// any number of them, "e-00001" too), so they are undecided here.
inline Rounding roundingBelowExponent(const char* text, unsigned begin, unsigned end, int leading)
{
    const unsigned count = end - begin;
    if (count <= 2)
        return Rounding::nonZero;
    if (count > 4)
        return Rounding::undecided;
    return roundingOfDecimal(leading - static_cast<int>(shortRunValue(text, begin, end)));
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

// The top bit of every byte of word that is a digit: a byte is one when it is
// below 0x80, not below "0" and, once 0x46 is added, not above 0x7F (that is,
// not above "9"); no carry or borrow crosses a byte.
constexpr Word digitBytes(Word word)
{
    constexpr Word topBits = everyByte(0x80);
    const Word notBelowZero = (word | topBits) - everyByte('0');
    const Word notAboveNine = ~((word & ~topBits) + everyByte(0x46));
    return notBelowZero & notAboveNine & ~word & topBits;
}

// Three kinds of byte among those of a field, bit i for byte i. (The number
// reader finds an exponent from where the number stops: a mask of them would
// cost the NEON forms nine instructions for nothing.)
struct ByteClasses {
    std::uint32_t digits = 0; // "0" to "9"
    std::uint32_t zeros = 0; // "0"
    std::uint32_t points = 0; // "."

    friend bool operator==(const ByteClasses&, const ByteClasses&) = default;
};

// The classes of the first size bytes at bytes, a machine word at a time with
// plain integer arithmetic, as far as size reaches (the bits of the bytes
// after the last word it reaches are 0): on a 32-bit processor each word costs
// some forty instructions, and most fields are short. What a caller does not
// use, the compiler leaves out.
inline ByteClasses classifyWords(const char* bytes, std::size_t size)
{
    ByteClasses classes;
    for (std::size_t part = 0; part * wordSize < size; ++part) {
        const Word word = wordAt(bytes + wordSize * part);
        const auto shift = static_cast<unsigned>(wordSize * part);
        classes.digits |= std::uint32_t { gatherTopBits(digitBytes(word)) } << shift;
        classes.zeros |= std::uint32_t { gatherTopBits(bytesEqual(word, '0')) } << shift;
        classes.points |= std::uint32_t { gatherTopBits(bytesEqual(word, '.')) } << shift;
    }
    return classes;
}

} // namespace numberscan
