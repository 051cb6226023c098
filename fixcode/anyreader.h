#pragma once

// The general reader, readAnyField: any field at all, for those that the
// other readers leave (fields of more than 32 bytes, hexadecimal numbers
// after a minus sign, a sign or white space after the point, a number on the
// edge of underflowing to zero, and all fields longer than twelve bytes on a
// processor without a vector set). It reads what the definition reads,
// strtod's sign and atoi's parts, a byte at a time in one pass after the
// field's frame (frame.h), without strtod's general routine, which takes
// hundreds of instructions a field:
//
//   the sign    A value is below zero only after the frame's minus sign, and
//               then only for an infinity or a number that is not zero and
//               does not round to zero: an exponent after the digits, an
//               "inf" where they would be, a hexadecimal number after a "0x".
//   the point   The field's first point: the number's, or one after it, which
//               is then searched for.
//   the parts   The integer is the body's digits; the fraction is what atoi
//               reads after the point, which is read as a field is, frame
//               and digits ("1.-5" has the fraction -5).
//
// What the pass leaves to strtod: a number whose leading digit lies on the
// edge of the double range, where rounding decides whether it becomes zero
// (roundingOfDecimal, roundingOfBinary). The bytes around the field are those
// the record loop keeps: the byte after it is a comma, a line feed or zero,
// never a digit, a point or a sign, so a run of them ends there unasked.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fixcode/frame.h"
#include "fixcode/reading.h"
#include "recordloop/words.h"

namespace numberscan {

// Whether a field's value, read as strtod reads it, is below zero.
enum class Sign { notBelowZero, belowZero, undecided };

namespace anyfield {

    // The value of a digit, and above 9 for any other byte.
    constexpr Word digitValue(char c) { return Word { static_cast<unsigned char>(c) } - '0'; }

    // Whether c is the lower-case letter given, in either case.
    constexpr bool isLetter(char c, char letter) { return (c | 0x20) == letter; }

    // The value of a hexadecimal digit, or -1 for a byte that is not one.
    constexpr int hexDigitValue(char c)
    {
        if (!isHexDigit(c))
            return -1;
        return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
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
        constexpr std::ptrdiff_t exactDigits = sizeof(Word) >= 8 ? 19 : 9;
        const std::ptrdiff_t digits = end - first;
        if (digits <= exactDigits)
            return accumulated < limit ? static_cast<std::uint32_t>(accumulated) : limit;
        if (digits > 10)
            return limit;
        std::uint64_t value = 0;
        for (const char* p = first; p != end; ++p)
            value = value * 10 + static_cast<unsigned>(*p - '0');
        return value < limit ? static_cast<std::uint32_t>(value) : limit;
    }

    // A run of digits from p on: its end, its first digit that is not zero
    // (its end when there is none), and the value that a machine word
    // accumulated of them.
    struct DigitRun {
        const char* first;
        const char* end;
        Word value;
    };

    inline DigitRun digitRunAt(const char* p)
    {
        while (*p == '0')
            ++p;
        DigitRun run { p, p, 0 };
        for (Word digit = 0; (digit = digitValue(*run.end)) <= 9; ++run.end)
            run.value = run.value * 10 + digit;
        return run;
    }

} // namespace anyfield

// Reads any field into reading, as readNumber reads a number (and with the
// fraction below zero where a minus sign follows the point). Where the pass
// cannot tell the sign (see above), it asks belowZero, strtod's reading of the
// field.
template <bool (*belowZero)(std::string_view)>
void readAnyField(std::string_view field, NumberReading& reading)
{
    using namespace anyfield;
    const char* const begin = field.data();
    const char* const end = begin + field.size();
    const Frame frame = frameOf(begin);

    // The body's integer digits, a point, the fraction digits.
    const char* const mantissa = begin + frame.body;
    const DigitRun integer = digitRunAt(mantissa);
    const bool pointed = *integer.end == '.';
    const DigitRun fraction
        = pointed ? digitRunAt(integer.end + 1) : DigitRun { integer.end, integer.end, 0 };
    const char* const mantissaEnd = fraction.end;

    bool nonZero = false;
    const bool digitsNotZero = integer.first != integer.end || fraction.first != fraction.end;
    if (frame.minus != 0) {
        Sign sign = Sign::notBelowZero;
        const long long limit = 4 * (end - begin) + 4096;
        if (digitsNotZero) {
            // The first digit that is not zero is worth 10^leading.
            const long long leading = integer.first != integer.end ? integer.end - integer.first - 1
                                                                   : integer.end - fraction.first;
            sign = signOfRounding(
                roundingOfDecimal(leading + exponentAt(mantissaEnd, end, 'e', limit)));
        } else if (mantissaEnd == mantissa) {
            // No digit: "-inf" and "-infinity", any case, are below zero;
            // "-nan" and anything else that is no number are not.
            sign = end - mantissa >= 3 && isLetter(mantissa[0], 'i') && isLetter(mantissa[1], 'n')
                    && isLetter(mantissa[2], 'f')
                ? Sign::belowZero
                : Sign::notBelowZero;
        } else if (mantissaEnd - mantissa == 1 && !pointed && isLetter(*mantissaEnd, 'x')) {
            sign = hexadecimalSign(mantissaEnd + 1, end, limit);
        }
        if (sign == Sign::undecided)
            sign = belowZero(field) ? Sign::belowZero : Sign::notBelowZero;
        nonZero = sign == Sign::belowZero;
    }
    // (Only a decimal number's digits can be rounded to zero and leave an
    // integer part: a hexadecimal one's is "0".)
    const bool roundedToZero = frame.minus != 0 && digitsNotZero && !nonZero;

    // The field's first point, and what atoi reads after it: the number's
    // fraction, or after any other point, or one without digits after it, a
    // frame and digits as a field has them.
    const char* point = integer.end;
    while (point != end && *point != '.')
        ++point;
    reading.hasPoint = point != end;
    reading.fraction = runValue(fraction.value, fraction.first, fraction.end, INT_MAX);
    reading.fractionBelowZero = false;
    if (reading.hasPoint && (!pointed || fraction.end == point + 1)) {
        const Frame after = frameOf(point + 1);
        const DigitRun digits
            = after.quoted ? DigitRun { point, point, 0 } : digitRunAt(point + 1 + after.body);
        const bool below = after.minus;
        reading.fractionBelowZero = below && digits.first != digits.end;
        reading.fraction = runValue(
            digits.value, digits.first, digits.end, below ? std::uint32_t { 1 } << 31 : INT_MAX);
    }
    const bool integerBelowZero = frame.minus != 0 && (frame.spaced != 0 || roundedToZero);
    reading.integerMagnitude = runValue(integer.value, integer.first, integer.end,
        integerBelowZero ? std::uint32_t { 1 } << 31 : INT_MAX);
    reading.integerLeadingBits = leadingBits<integerCodeWidth>(reading.integerMagnitude);
    reading.fractionLeadingBits = leadingBits<fractionCodeWidth>(reading.fraction);
    applyFrame(frame, nonZero, roundedToZero, reading);
}

} // namespace numberscan
