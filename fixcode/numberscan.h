#pragma once

// Reading the numbers that tools write (12, -0.25, 7.5e-05, -9.07e+02, each
// perhaps followed by a carriage return) without a library call: the parts and
// the sign of a field code straight from the text. One reader, readNumber, on
// top of a classification of the field's bytes that comes in two forms with
// the same result: vector comparisons where the processor has them, plain
// integer arithmetic everywhere.

#include <bit>
#include <climits>
#include <cstdint>
#include <string_view>

#include "recordloop/recordloop.h"
#include "recordloop/words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace numberscan {

// The longest field readNumber reads; the record loop's slack keeps this many
// bytes readable from the start of any field.
inline constexpr std::size_t maxNumberSize = 32;
static_assert(maxNumberSize <= recordSlack);

// Four kinds of byte among 32, bit i for byte i.
struct ByteClasses {
    std::uint32_t digits = 0; // "0" to "9"
    std::uint32_t zeros = 0; // "0"
    std::uint32_t points = 0; // "."
    std::uint32_t exponents = 0; // "e" or "E"
};

// The classes of the 32 bytes at bytes, eight at a time with plain integer
// arithmetic.
inline ByteClasses classifyByWords(const char* bytes)
{
    ByteClasses classes;
    for (unsigned part = 0; part < 4; ++part) {
        const std::uint64_t word = wordAt(bytes + 8 * part);
        // A byte is a digit when it is below 0x80, not below "0" and, once 0x46
        // is added, not above 0x7F (that is, not above "9").
        constexpr std::uint64_t topBits = everyByte(0x80);
        const std::uint64_t notBelowZero = (word | topBits) - everyByte('0');
        const std::uint64_t notAboveNine = ~((word & ~topBits) + everyByte(0x46));
        const std::uint64_t digits = notBelowZero & notAboveNine & ~word & topBits;
        const unsigned shift = 8 * part;
        classes.digits |= std::uint32_t { gatherTopBits(digits) } << shift;
        classes.zeros |= std::uint32_t { gatherTopBits(bytesEqual(word, '0')) } << shift;
        classes.points |= std::uint32_t { gatherTopBits(bytesEqual(word, '.')) } << shift;
        classes.exponents
            |= std::uint32_t { gatherTopBits(bytesEqual(word | everyByte(0x20), 'e')) } << shift;
    }
    return classes;
}

#if defined(__SSE2__)
// The same, sixteen bytes at a time with vector comparisons.
inline ByteClasses classifyByVectors(const char* bytes)
{
    ByteClasses classes;
    for (unsigned part = 0; part < 2; ++part) {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        const auto mask = [](__m128i bytesSet) {
            return static_cast<std::uint32_t>(_mm_movemask_epi8(bytesSet));
        };
        // (A byte is a digit when its distance above "0", unsigned, is at most 9.)
        const __m128i aboveZero = _mm_sub_epi8(text, _mm_set1_epi8('0'));
        const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero);
        const unsigned shift = 16 * part;
        classes.digits |= mask(digits) << shift;
        classes.zeros |= mask(_mm_cmpeq_epi8(text, _mm_set1_epi8('0'))) << shift;
        classes.points |= mask(_mm_cmpeq_epi8(text, _mm_set1_epi8('.'))) << shift;
        classes.exponents
            |= mask(_mm_cmpeq_epi8(_mm_or_si128(text, _mm_set1_epi8(0x20)), _mm_set1_epi8('e')))
            << shift;
    }
    return classes;
}
#endif

// The classes of the 32 bytes at bytes, in the fastest form the processor has.
inline ByteClasses classify(const char* bytes)
{
#if defined(__SSE2__)
    return classifyByVectors(bytes);
#else
    return classifyByWords(bytes);
#endif
}

// What a field code needs of a number: its sign as strtod reads it, whether it
// has a point, and the two parts as atoi reads them (saturated to the int
// range). The integer part is negative only for a text such as -0.0 or
// -1e-400, whose minus sign does not make the value below zero and so stays in
// the integer text.
struct NumberReading {
    bool negative = false;
    bool hasPoint = false;
    bool integerBelowZero = false;
    std::uint32_t integerMagnitude = 0;
    std::uint32_t fraction = 0;
};

// The value of the eight digits of word, byte 0 the most significant: the
// digits are combined in pairs, fours and eights by three multiplications
// (fast_float's parse_eight_digits_unrolled).
constexpr std::uint32_t eightDigitsValue(std::uint64_t word)
{
    word -= everyByte('0');
    word = word * 10 + (word >> 8);
    word = ((word & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))
               + ((word >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))
        >> 32;
    return static_cast<std::uint32_t>(word);
}

// The value of the digits in [begin, end) of text, a run of at most eight:
// the eight bytes that end at end, those before begin made "0".
inline std::uint32_t shortRunValue(const char* text, unsigned begin, unsigned end)
{
    // (Shifted in two steps: a shift by all 64 bits is undefined.)
    const unsigned length = end - begin;
    const std::uint64_t before = (~std::uint64_t { 0 } >> (4 * length)) >> (4 * length);
    return eightDigitsValue((wordAt(text + end - 8) & ~before) | (everyByte('0') & before));
}

// The value of the digits in [begin, end) of text, a run of at most 16.
inline std::uint64_t runValue(const char* text, unsigned begin, unsigned end)
{
    if (end - begin <= 8)
        return shortRunValue(text, begin, end);
    return shortRunValue(text, begin, end - 8) * 100'000'000ULL + shortRunValue(text, end - 8, end);
}

// The digits in [begin, end), as atoi reads them, but saturated at limit:
// leading zeros drop out, and more than ten significant digits are always
// beyond the int range.
inline std::uint32_t partValue(const char* text, std::uint32_t nonZeroDigits, unsigned begin,
    unsigned end, std::uint32_t limit)
{
    const std::uint64_t inPart
        = ((std::uint64_t { 1 } << end) - 1) & ~((std::uint64_t { 1 } << begin) - 1);
    const auto first = static_cast<unsigned>(
        std::countr_zero((nonZeroDigits & inPart) | std::uint64_t { 1 } << end));
    if (end - first > 10)
        return limit;
    const std::uint64_t value = runValue(text, first, end);
    return value < limit ? static_cast<std::uint32_t>(value) : limit;
}

// Reads a field of at most maxNumberSize bytes written as a tool writes a
// number: an optional minus sign, digits with at most one point among them,
// optionally an exponent ("e" or "E", an optional sign and one to four
// digits), and optionally a carriage return at the end. Returns false, reading
// nothing, for any other field, and for the rare number whose sign the text
// alone does not decide (one that lies right at the edge of underflowing to
// zero). The field must have maxNumberSize readable bytes from its start and
// 16 before it.
inline bool readNumber(std::string_view field, const ByteClasses& classes, NumberReading& reading)
{
    const auto size = static_cast<unsigned>(field.size());
    if (size > maxNumberSize)
        return false;
    const char* const text = field.data();
    const auto below
        = [](unsigned bit) { return static_cast<std::uint32_t>((std::uint64_t { 1 } << bit) - 1); };
    const auto at = [](unsigned bit) { return std::uint64_t { 1 } << bit; };

    // The number ends before a carriage return that ends the field.
    const unsigned end = size - unsigned { size != 0 && text[size - 1] == '\r' };
    const unsigned minus = unsigned { size != 0 && text[0] == '-' };
    const auto exponent
        = static_cast<unsigned>(std::countr_zero((classes.exponents & below(end)) | at(end)));
    // The mantissa: digits and at most one point.
    const std::uint32_t mantissa = below(exponent) & ~below(minus);
    const std::uint32_t points = classes.points & mantissa;
    if ((mantissa & ~(classes.digits | points)) != 0 || (points & (points - 1)) != 0)
        return false;
    // The exponent: a sign, then one to four digits up to the end.
    int exponentValue = 0;
    if (exponent != end) {
        const char sign = text[exponent + 1];
        const unsigned digitsBegin = exponent + 1 + unsigned { sign == '-' || sign == '+' };
        const std::uint32_t exponentDigits = below(end) & ~below(digitsBegin);
        if (exponentDigits == 0 || end - digitsBegin > 4 || (exponentDigits & ~classes.digits) != 0)
            return false;
        const auto magnitude = static_cast<int>(runValue(text, digitsBegin, end));
        exponentValue = sign == '-' ? -magnitude : magnitude;
    }

    const auto point = static_cast<unsigned>(std::countr_zero(points | at(exponent)));
    const std::uint32_t nonZeroDigits = classes.digits & ~classes.zeros;
    // The sign: the value is below zero when a minus sign comes before a digit
    // that is not zero, unless the exponent takes it below the smallest double,
    // where it becomes zero. Its leading digit is worth 10^leading.
    bool negative = false;
    const std::uint32_t nonZeroMantissa = nonZeroDigits & mantissa;
    if (minus != 0 && nonZeroMantissa != 0) {
        const auto lead = static_cast<int>(std::countr_zero(nonZeroMantissa));
        const int leading = static_cast<int>(point) - lead - int { lead < static_cast<int>(point) }
            + exponentValue;
        // 10^-323 is twice the smallest double; below 10^-324 the value rounds to zero.
        if (leading == -324)
            return false;
        negative = leading > -324;
    }

    reading.negative = negative;
    reading.hasPoint = points != 0;
    if (reading.hasPoint) {
        // Without a sign of its own, the integer text keeps the minus sign.
        reading.integerBelowZero = minus != 0 && !negative;
        const std::uint32_t limit = reading.integerBelowZero ? std::uint32_t { 1 } << 31 : INT_MAX;
        reading.integerMagnitude = partValue(text, nonZeroDigits, minus, point, limit);
        reading.fraction = partValue(text, nonZeroDigits, point + 1, exponent, INT_MAX);
    }
    return true;
}

} // namespace numberscan
