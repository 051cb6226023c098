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

// encodeOwnText, given whether the field has a point and the digits among its
// first shortScanSize bytes (bit i for byte i): a field without a point is its
// own text (integers, NA, words, dates, times, TRUE, "New York", 12%), and its
// sign digit is 1 only after a minus sign that strtod reads, before a number
// that is not zero or before an infinity. Taken where that minus sign is
// missing, where no digit follows it ("-", "-nan", "-inf"), or where only
// digits do, to the end of a field of up to shortScanSize bytes (-42, " -7",
// "-000"): then the number is zero only where all of them are "0". The
// readers tell the others' values ("-12%", "-1e5", "-0x1a").
[[gnu::always_inline]] inline bool encodeOwnTextHere(
    std::string_view field, bool pointed, std::uint32_t digits, char* code)
{
    using numberscan::classOf;
    if (pointed)
        return false;
    const char* const text = field.data();
    // (Only a field that starts with white space or a sign may have a
    // minus sign that strtod reads.)
    bool belowZero = false;
    if ((classOf(text[0]) & (numberscan::whiteSpace | numberscan::signByte)) != 0) [[unlikely]] {
        const numberscan::Frame frame = numberscan::frameOf(text);
        if (frame.minus != 0) {
            const char* const body = text + frame.body;
            if (numberscan::isDigit(body[0])) {
                const auto bodySize = static_cast<unsigned>(field.size() - frame.body);
                const std::uint32_t inBody = numberscan::lowBits(bodySize);
                if (field.size() > numberscan::shortScanSize
                    || ((digits >> frame.body) & inBody) != inBody)
                    return false;
                // (The byte after the field is no digit.)
                unsigned at = 0;
                while (body[at] == '0')
                    ++at;
                belowZero = at < bodySize;
            } else {
                belowZero
                    = (body[0] | 0x20) == 'i' && (body[1] | 0x20) == 'n' && (body[2] | 0x20) == 'f';
            }
        }
    }
    codewriter::putTextCode(codewriter::ownTextCode(field), code);
    code[0] = static_cast<char>('0' + unsigned { belowZero });
    return true;
}

// encodeShortNumber, given the scan of the field where the caller has one
// (see readShortNumber), for the frames and tails given.
template <numberscan::Frames frames = numberscan::Frames::any,
    numberscan::Tails tails = numberscan::Tails::stop>
[[gnu::always_inline]] inline bool encodeShortNumberHere(std::string_view field,
    const numberscan::ShortScan* scan, char* code, const numberscan::Frame* frame = nullptr)
{
    using numberscan::Frames;
    using numberscan::Tails;
    numberscan::NumberReading reading;
    if (!numberscan::readShortNumber<numberscan::ShortFastest, frames, tails>(
            field, scan, reading, frame))
        return false;
    // (Then a number without a point is its body, of four bytes at most.)
    constexpr bool ownTextShort = frames == Frames::minus && tails == Tails::bare;
    codewriter::putCode<ownTextShort ? codewriter::OwnText::short4 : codewriter::OwnText::any>(
        field, reading, code);
    return true;
}

// encodeNumber, given the classes of the field's bytes, for the frames given.
template <numberscan::Frames frames = numberscan::Frames::any>
[[gnu::always_inline]] inline bool encodeNumberHere(std::string_view field,
    const numberscan::ByteClasses& classes, char* code, const numberscan::Frame* frame = nullptr)
{
    numberscan::NumberReading reading;
    if (!numberscan::readNumber<numberscan::RunsFastest, frames>(field, classes, reading, frame))
        return false;
    codewriter::putCode(field, reading, code);
    return true;
}

} // namespace fieldpaths
