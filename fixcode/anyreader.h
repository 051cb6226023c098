#pragma once

// The general reader, readAnyField: any field at all, for those that the
// number readers do not take (a space or a tab before or after a number, a
// plus sign, quotes, NA, nan and inf, words, dates, long integers, hex forms).
// It reads what the definition reads, strtod's sign and atoi's parts, a byte
// at a time in one pass, without strtod's general routine, which takes
// hundreds of instructions a field.
//
// The pass reads the longest prefix of the field of the form
//
//   white space, a sign, digits, a point, digits        ( -12.5 in " -12.5 kg")
//
// and everything the code needs comes from it, whatever follows:
//
//   the sign    In the C locale, which the programs never leave, a value is
//               below zero only when the first byte after strtod's white space
//               is a minus sign, and then only for an infinity or a number that
//               is not zero and does not round to zero. So only a field with a
//               minus sign reads on: an exponent after the digits, an "inf"
//               where they would be, a hexadecimal number after a "0x".
//   the point   The first point of the field: the prefix's, or one in the rest
//               of the field, which is then searched for one.
//   the parts   atoi reads the integer text up to the digits' end whatever
//               comes after them: its value is the digits', below zero where
//               the text keeps a minus sign (the definition takes a negative
//               field's first character for its sign, so " -3.5" keeps it).
//               The fraction is the prefix's digits after its point; only a
//               point found in the rest of the field (a date as 17.05.2026 has
//               its point in the prefix; "0x1.8" has it in the rest) has its
//               fraction read by leadingInt.
//
// What the pass leaves to strtod: a number whose leading digit lies on the
// edge of the double range, where rounding decides whether it becomes zero
// (roundingOfDecimal, roundingOfBinary). The bytes around the field are those
// the record loop keeps: the byte after it is a comma, a line feed or zero,
// never a digit, a point or a sign, so a run of them ends there unasked.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "fixcode/dec2bin.h"
#include "fixcode/reading.h"
#include "recordloop/words.h"

namespace numberscan {

// The bytes that strtod and atoi skip before a number in the C locale: space,
// and "\t", "\n", "\v", "\f" and "\r" (bits 32 and 9 to 13 of the mask).
constexpr bool isCSpace(char c)
{
    constexpr std::uint64_t spaces = 0x1'0000'3E00;
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && ((spaces >> byte) & 1) != 0;
}

// Whether a field's value, read as strtod reads it, is below zero.
enum class Sign { notBelowZero, belowZero, undecided };

namespace anyfield {

    // The value of a digit, and above 9 for any other byte.
    constexpr Word digitValue(char c) { return Word { static_cast<unsigned char>(c) } - '0'; }

    constexpr bool isDigit(char c) { return digitValue(c) <= 9; }

    // Whether c is the lower-case letter given, in either case.
    constexpr bool isLetter(char c, char letter) { return (c | 0x20) == letter; }

    // The value of a hexadecimal digit, or -1 for a byte that is not one.
    constexpr int hexDigitValue(char c)
    {
        if (isDigit(c))
            return c - '0';
        const char lower = static_cast<char>(c | 0x20);
        return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    }

    // The sign of a minus sign before a number that is not zero, whose
    // leading digit or bit is worth base^leading, by rounding.
    constexpr Sign signOfRounding(Rounding rounding)
    {
        return rounding == Rounding::nonZero ? Sign::belowZero
            : rounding == Rounding::zero     ? Sign::notBelowZero
                                             : Sign::undecided;
    }

    // The exponent that may follow a mantissa at p: the marker ("e", or "p"
    // after hexadecimal digits, either case), an optional sign, one digit or
    // more; saturated at limit either way. 0 where none follows (strtod then
    // stops before the marker).
    constexpr long long exponentAt(const char* p, const char* end, char marker, long long limit)
    {
        if (p == end || !isLetter(*p, marker))
            return 0;
        ++p;
        const bool below = p != end && *p == '-';
        if (p != end && (*p == '-' || *p == '+'))
            ++p;
        long long exponent = 0;
        for (; p != end && isDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), limit);
        return below ? -exponent : exponent;
    }

    // The sign of "-0x" followed by p: below zero unless its hexadecimal
    // digits are all zero or none (strtod then reads "-0"), or it rounds to
    // zero.
    constexpr Sign hexadecimalSign(const char* p, const char* end, long long limit)
    {
        // The point (at the digits' end without one), and the first digit
        // that is not zero.
        const char* point = nullptr;
        const char* first = nullptr;
        for (; p != end; ++p) {
            if (hexDigitValue(*p) > 0 && first == nullptr)
                first = p;
            else if (*p == '.' && point == nullptr)
                point = p;
            else if (hexDigitValue(*p) < 0)
                break;
        }
        if (first == nullptr)
            return Sign::notBelowZero;
        if (point == nullptr)
            point = p;
        // The first digit's highest bit is worth 2^leading.
        const long long place = point - first - (first < point ? 1 : 0);
        const auto firstValue = static_cast<std::uint32_t>(hexDigitValue(*first));
        const long long leading
            = 4 * place + highestBit(firstValue) + exponentAt(p, end, 'p', limit);
        return signOfRounding(roundingOfBinary(leading));
    }

    // The value of a run of digits that a machine word accumulated, from the
    // first that is not zero to end, saturated at limit. (A word holds nine
    // digits exactly on a 32-bit processor, nineteen on a 64-bit one; more
    // than ten are beyond the int range anyway.)
    inline std::uint32_t runValue(
        Word accumulated, const char* first, const char* end, std::uint32_t limit)
    {
        constexpr long exactDigits = sizeof(Word) >= 8 ? 19 : 9;
        const long digits = end - first;
        if (digits <= exactDigits)
            return accumulated < limit ? static_cast<std::uint32_t>(accumulated) : limit;
        if (digits > 10)
            return limit;
        std::uint64_t value = 0;
        for (const char* p = first; p != end; ++p)
            value = value * 10 + static_cast<unsigned>(*p - '0');
        return value < limit ? static_cast<std::uint32_t>(value) : limit;
    }

} // namespace anyfield

// Reads any field into reading, as readNumber reads a number (and with the
// fraction below zero where a point in the rest of the field is followed by
// a minus sign). Where the pass cannot tell the sign (see above), it asks
// belowZero, strtod's reading of the field.
template <bool (*belowZero)(std::string_view)>
void readAnyField(std::string_view field, NumberReading& reading)
{
    using namespace anyfield;
    const char* const begin = field.data();
    const char* const end = begin + field.size();

    // White space (not past the end: a line feed may follow the field), a
    // sign, the integer digits with the leading zeros apart, a point, the
    // fraction digits.
    const char* p = begin;
    while (p != end && isCSpace(*p))
        ++p;
    const bool spaced = p != begin;
    const bool minus = *p == '-';
    p += unsigned { minus || *p == '+' };
    const char* const mantissa = p;
    while (*p == '0')
        ++p;
    const char* const integerFirst = p;
    Word integer = 0;
    for (Word digit = 0; (digit = digitValue(*p)) <= 9; ++p)
        integer = integer * 10 + digit;
    const char* const integerEnd = p;
    const bool pointed = *p == '.';
    p += unsigned { pointed };
    while (*p == '0')
        ++p;
    const char* const fractionFirst = p;
    Word fraction = 0;
    for (Word digit = 0; (digit = digitValue(*p)) <= 9; ++p)
        fraction = fraction * 10 + digit;
    const char* const mantissaEnd = p;

    Sign sign = Sign::notBelowZero;
    if (minus) {
        const long long limit = 4 * (end - begin) + 4096;
        if (integerFirst != integerEnd || fractionFirst != mantissaEnd) {
            // The first digit that is not zero is worth 10^leading.
            const long long leading = integerFirst != integerEnd ? integerEnd - integerFirst - 1
                                                                 : integerEnd - fractionFirst;
            sign = signOfRounding(
                roundingOfDecimal(leading + exponentAt(mantissaEnd, end, 'e', limit)));
        } else if (mantissaEnd == mantissa) {
            // No digit: "-inf" and "-infinity", any case, are below zero;
            // "-nan" and anything else that is no number are not.
            sign = end - p >= 3 && isLetter(p[0], 'i') && isLetter(p[1], 'n') && isLetter(p[2], 'f')
                ? Sign::belowZero
                : Sign::notBelowZero;
        } else if (mantissaEnd - mantissa == 1 && !pointed && isLetter(*p, 'x')) {
            sign = hexadecimalSign(p + 1, end, limit);
        }
        if (sign == Sign::undecided)
            sign = belowZero(field) ? Sign::belowZero : Sign::notBelowZero;
    }
    reading.negative = sign == Sign::belowZero;

    // The first point of the field, and the fraction after it: the prefix's
    // digits, or what atoi reads after a point that no digit follows (" 5",
    // "-5") or that the rest of the field holds.
    const char* point = integerEnd;
    if (!pointed) {
        while (point != end && *point != '.')
            ++point;
    }
    reading.hasPoint = point != end;
    reading.fraction = anyfield::runValue(fraction, fractionFirst, mantissaEnd, INT_MAX);
    reading.fractionBelowZero = false;
    if (reading.hasPoint && (!pointed || !isDigit(point[1]))) {
        const int after = leadingInt({ point + 1, static_cast<std::size_t>(end - point - 1) });
        reading.fractionBelowZero = after < 0;
        reading.fraction = after < 0 ? 0U - static_cast<std::uint32_t>(after)
                                     : static_cast<std::uint32_t>(after);
    }
    // The integer text keeps the minus sign unless the field is below zero
    // and starts with it.
    reading.integerBelowZero = minus && (!reading.negative || spaced);
    reading.integerMagnitude = anyfield::runValue(integer, integerFirst, integerEnd,
        reading.integerBelowZero ? std::uint32_t { 1 } << 31 : INT_MAX);
    reading.integerLeadingBits = leadingBits<integerCodeWidth>(reading.integerMagnitude);
    reading.fractionLeadingBits = leadingBits<fractionCodeWidth>(reading.fraction);
}

} // namespace numberscan
