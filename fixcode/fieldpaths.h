#pragma once

// The paths of a field, as the record operations (codeline.cpp) compile them
// in: each takes a class of fields by a rule, reads them with one reader and
// writes the code with the one writer. The entry points of the same names,
// without "Here", are in fieldpaths.cpp, for the tests.

#include <cstdint>
#include <string_view>

#include "fixcode/codewriter.h"
#include "fixcode/frame.h"
#include "fixcode/numberreader.h"
#include "fixcode/reading.h"
#include "fixcode/shortreader.h"
#include "recordloop/words.h"

namespace fieldpaths {

// encodeDigits, given the digits among the field's first bytes (bit i for
// byte i): fields of up to four plain digits, such as pixel values, the
// commonest by far, are their own text, and an empty field, frequent for
// missing values, is all zeros. Taken when the field ends before the first
// byte that is not a digit and before byte 4: one test for both, since mixed
// data would mispredict either of them.
[[gnu::always_inline]] inline bool encodeDigitsHere(
    std::string_view field, std::uint32_t digits, char* code)
{
    const std::size_t size = field.size();
    if (size > lowestBit(~digits | std::uint32_t { 1 } << codewriter::integerCodeWidth))
        return false;
    codewriter::putTextCode(codewriter::textCode(field.data(), size), code);
    return true;
}

// How an integer rounds whose digits [first, end) of text are not all "0",
// where first is the first that is not, and which "e-" or "E-" and digits
// follow. (Their end by a loop: by the field's scan, which the caller has,
// the registers it kept cost the short numbers' road 1 to 2 instructions.)
inline numberscan::Rounding roundingOfInteger(const char* text, unsigned first, unsigned end)
{
    unsigned exponentEnd = end + 2;
    while (numberscan::isDigit(text[exponentEnd]))
        ++exponentEnd;
    return numberscan::roundingBelowExponent(
        text, end + 2, exponentEnd, static_cast<int>(end - first) - 1);
}

// encodeOwnText, given whether the field has a point (and its frame of white
// space and a sign, where the caller has found it): a field without one is
// its own text (integers, NA, words, dates, times, TRUE, "New York", 12%), and
// its sign digit is 1 only after a minus sign that strtod reads, before a
// number that is not zero or before an infinity. Taken where that minus sign is
// missing or where no digit follows it ("-", "-nan", "-inf"), and in a field of
// up to shortScanSize bytes where an integer does (-42, " -7", "-000", "-12%",
// "-1e+05", "-1e-400", "-0x1a"): then the number is zero where all of its
// digits are "0", or where an exponent after "e-" takes it below the smallest
// double. The general reader tells the values on the very edge of that or
// with more than four digits there, and those of a hexadecimal number with a
// binary exponent ("-0x1p-1080"). (Without integers, the own text leaves
// those to the readers as well: in the path of longer fields, whose negative
// integers are rare, that code cost numbers as numpy writes them 6
// instructions a field.)
template <bool integers = true>
[[gnu::always_inline]] inline bool encodeOwnTextHere(
    std::string_view field, bool pointed, char* code, const numberscan::Frame* frameFound = nullptr)
{
    if (pointed)
        return false;
    const char* const text = field.data();
    // (Only a field that starts with white space or a sign may have a
    // minus sign that strtod reads.)
    bool belowZero = false;
    if (numberscan::isSpaceOrSign(text[0])) [[unlikely]] {
        const numberscan::Frame frame
            = frameFound != nullptr ? *frameFound : numberscan::frameOf(text);
        if (frame.minus != 0) {
            const char* const body = text + frame.body;
            if (numberscan::isDigit(body[0])) {
                // An integer, as far as strtod reads it: below zero unless all
                // its digits are "0", except where an exponent of three digits
                // or more after "e-" may take it to zero.
                if (!integers || field.size() > numberscan::shortScanSize)
                    return false;
                // (The scan of the field's bytes again, which the compiler
                // merges with the caller's where it has one: passed in, it
                // moved 32-bit ARM's registers so that numpy's numbers took
                // 1.5 instructions more.)
                const std::uint32_t digits
                    = numberscan::ShortFastest::scan(text, field.size()).digits;
                const std::uint32_t inField
                    = numberscan::lowBits(static_cast<unsigned>(field.size()));
                const unsigned end = lowestBit(~(digits & inField) >> frame.body);
                if (numberscan::startsHexadecimal(body, end)) {
                    // The same for a hexadecimal integer's digits after "0x"
                    // (none: strtod reads its "0"), unless a binary exponent
                    // follows them.
                    unsigned at = 2;
                    for (; numberscan::isHexDigit(body[at]); ++at)
                        belowZero = belowZero || body[at] != '0';
                    if ((body[at] | 0x20) == 'p')
                        return false;
                } else {
                    const unsigned first = numberscan::pastZeros(body, 0);
                    belowZero = first != end;
                    if (belowZero && (body[end] | 0x20) == 'e' && body[end + 1] == '-'
                        && numberscan::isDigit(body[end + 4])) {
                        const numberscan::Rounding rounding = roundingOfInteger(body, first, end);
                        if (rounding == numberscan::Rounding::undecided)
                            return false;
                        belowZero = rounding == numberscan::Rounding::nonZero;
                    }
                }
            } else {
                belowZero = numberscan::startsInfinity(body);
            }
        }
    }
    codewriter::putTextCode(codewriter::ownTextCode(field), code);
    code[0] = static_cast<char>('0' + unsigned { belowZero });
    return true;
}

// encodeShortNumber, given the scan of the field where the caller has one
// (see readShortNumber), for the frames and tails given, and with integers,
// for fields without a point too.
template <numberscan::Frames frames = numberscan::Frames::any,
    numberscan::Tails tails = numberscan::Tails::stop, bool integers = false>
[[gnu::always_inline]] inline bool encodeShortNumberHere(std::string_view field,
    const numberscan::ShortScan* scan, char* code, const numberscan::Frame* frame = nullptr)
{
    numberscan::NumberReading reading;
    if (!numberscan::readShortNumber<numberscan::ShortFastest, frames, tails, integers>(
            field, scan, reading, frame))
        return false;
    codewriter::putCode<integers ? codewriter::OwnText::any : codewriter::OwnText::none>(
        field, reading, code);
    return true;
}

// encodeNumber, given the classes of the field's bytes, for the frames given.
template <numberscan::Frames frames = numberscan::Frames::any>
[[gnu::always_inline]] inline bool encodeNumberHere(std::string_view field,
    const numberscan::ByteClasses& classes, char* code, const numberscan::Frame* frame = nullptr)
{
    numberscan::NumberReading reading;
    if (!numberscan::readNumber<frames>(field, classes, reading, frame))
        return false;
    codewriter::putCode(field, reading, code);
    return true;
}

} // namespace fieldpaths
