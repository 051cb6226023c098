#include "fixcode/dec2bin.h"

#include "fixcode/anyreader.h"
#include "fixcode/numberreader.h"
#include "fixcode/reading.h"
#include "fixcode/shortreader.h"
#include "recordloop/vectors.h"
#include "recordloop/words.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// What a field code is. A sign digit ("1" when the field, read as a floating-
// point number, is below zero), then a 4-character integer code and an
// 11-character fraction code, then a space. With a point, the codes are the
// binary digits of the integers on either side of it, aligned to the left;
// without one, the integer code is the field's own text.

std::string dec2bin(int n)
{
    if (n == 0)
        return "0";
    if (n == 1)
        return "1";
    // Division truncates toward zero, so a negative n ends at 0 from below and
    // its digits start with "0".
    return dec2bin(n / 2) + (n % 2 != 0 ? '1' : '0');
}

std::string dec2binStr(int value, int width)
{
    // Cut to width, or followed by "0"s up to it.
    std::string digits = dec2bin(value);
    digits.resize(static_cast<std::size_t>(width), '0');
    return digits;
}

int leadingInt(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::int64_t limit = negative ? -std::int64_t { INT_MIN } : INT_MAX;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), limit);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string fieldCode(std::string_view field)
{
    // strtod is atof by the C standard's definition, and unlike some
    // platforms' atof it reads inf, nan and hex forms everywhere. It needs the
    // text terminated.
    const bool negative = std::strtod(std::string(field).c_str(), nullptr) < 0;
    std::string integerCode = "0000";
    std::string fractionCode = "00000000000";
    const std::size_t point = field.find('.');
    if (point == std::string_view::npos) {
        // The text itself, padded on the left: its minus sign is dropped (the
        // sign digit carries it) and a longer text keeps its first characters.
        std::string_view text = field;
        if (text.starts_with('-'))
            text.remove_prefix(1);
        text = text.substr(0, integerCode.size());
        integerCode.replace(integerCode.size() - text.size(), text.size(), text);
    } else {
        // The first character of a negative field is taken to be its minus
        // sign, even when white space comes first: " -3.5" keeps its "-3".
        const std::string_view integerText
            = negative && point > 0 ? field.substr(1, point - 1) : field.substr(0, point);
        integerCode = dec2binStr(leadingInt(integerText), 4);
        fractionCode = dec2binStr(leadingInt(field.substr(point + 1)), 11);
    }
    return (negative ? "1" : "0") + integerCode + fractionCode + " ";
}

// The paths, in the order encodeField tries them (the map is in dec2bin.h).
// Each writes what fieldCode gives for the fields it takes; the tests hold
// each one to fieldCode by name.

namespace {

using numberscan::fractionCodeWidth;
using numberscan::integerCodeWidth;
constexpr std::size_t codeSize = 1 + integerCodeWidth + fractionCodeWidth;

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

constexpr DigitTable<integerCodeWidth> integerTable = makeDigitTable<integerCodeWidth>();

// The fraction codes with the space that ends a field code, in entries of 16
// bytes: one 16-byte copy writes both (and 4 bytes beyond the field's code,
// which the next code or the line feed overwrites: the line has room for
// maxFieldOutput bytes a field). Fewer instructions than two copies and the
// space, and the index is a shift.
constexpr std::size_t fractionEntrySize = 16;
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

std::uint32_t loadFour(const char* bytes)
{
    std::uint32_t four = 0;
    std::memcpy(&four, bytes, sizeof four);
    return inTextOrder(four);
}

void storeFour(char* bytes, std::uint32_t four)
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
std::uint32_t textCode(const char* text, std::size_t size)
{
    const std::uint32_t inText = lastBytesOfFour[size % lastBytesOfFour.size()];
    return (loadFour(text + size - integerCodeWidth) & inText) | (0x30303030U & ~inText);
}

// The integer code of a field without a point: its own text after the first
// minus bytes (1 for a minus sign to drop, 0 for none), its first four
// characters, on the right behind "0"s.
std::uint32_t ownTextCode(std::string_view field, std::size_t minus)
{
    return textCode(
        field.data() + minus, std::min<std::size_t>(field.size() - minus, integerCodeWidth));
}

// The same, dropping the field's minus sign if it starts with one.
std::uint32_t ownTextCode(std::string_view field)
{
    return ownTextCode(field, field.starts_with('-') ? 1 : 0);
}

// encodeDigits, compiled into its callers here, given the digits among the
// field's bytes (bit i for byte i).
[[gnu::always_inline]] inline bool encodeDigitsHere(
    std::string_view field, std::uint32_t digits, char* code)
{
    // Fields of up to four plain digits, such as pixel values, are the
    // commonest by far: the text is the integer code (and an empty field,
    // frequent for missing values, is all zeros). Taken when the field ends
    // before the first byte that is not a digit and before byte 4: one test
    // for both, since mixed data would mispredict either of them.
    const std::size_t size = field.size();
    if (size > lowestBit(~digits | std::uint32_t { 1 } << integerCodeWidth))
        return false;
    std::memset(code, '0', codeSize);
    storeFour(code + 1, textCode(field.data(), size));
    code[codeSize] = ' ';
    return true;
}

// The points among a short field's bytes, from its scan (which reads beyond
// the field).
[[gnu::always_inline]] inline std::uint32_t pointsIn(
    std::string_view field, const numberscan::ShortScan& scan)
{
    return scan.points & numberscan::lowBits(static_cast<unsigned>(field.size()));
}

// encodeShortText, compiled into its callers here, given the points among
// the field's bytes.
[[gnu::always_inline]] inline bool encodeShortTextHere(
    std::string_view field, std::uint32_t points, char* code)
{
    // A short text without a point (NA, words, dates, times, counters, inf
    // and nan forms), whose first bytes tell how strtod reads its sign: it
    // does not start with white space, nor with a minus sign before a digit
    // (a number, or a hexadecimal one). After a minus sign, "inf" in any case
    // is an infinity below zero; anything else is no number. Its code is the
    // sign digit and its own text. (The bytes after a short field are
    // readable, and the one right after it is never a letter.)
    const char* const text = field.data();
    if (points != 0 || numberscan::isCSpace(text[0]))
        return false;
    // (A minus sign first is rare among texts: its tests stay out of the way.)
    std::size_t minus = 0;
    bool infinity = false;
    if (text[0] == '-') {
        if (numberscan::anyfield::isDigit(text[1]))
            return false;
        minus = 1;
        infinity = (text[1] | 0x20) == 'i' && (text[2] | 0x20) == 'n' && (text[3] | 0x20) == 'f';
    }
    std::memset(code, '0', codeSize);
    code[0] = static_cast<char>('0' + unsigned { infinity });
    storeFour(code + 1, ownTextCode(field, minus));
    code[codeSize] = ' ';
    return true;
}

// Which reader read a number, for what its code can be written without.
enum class Reader { shortNumber, number, anyField };

// Writes a reading's fraction code with the space after it.
[[gnu::always_inline]] inline void putFraction(const numberscan::NumberReading& reading, char* code)
{
    std::memcpy(code + 1 + integerCodeWidth, fractionTable[reading.fractionLeadingBits].data(),
        fractionEntrySize);
}

// Writes what every reading's code has alike, the sign digit and the
// fraction code with the space after it, and returns the integer part's
// aligned digits, which are the integer code of a number with a point.
[[gnu::always_inline]] inline std::uint32_t putSignAndFraction(
    const numberscan::NumberReading& reading, char* code)
{
    code[0] = static_cast<char>('0' + unsigned { reading.negative });
    putFraction(reading, code);
    return loadFour(integerTable[reading.integerLeadingBits].data());
}

// Writes the code of a number that a reader has read: the sign digit, the
// integer code (with a point, the integer part's aligned digits; without one,
// the text itself) and the fraction code with the space after it.
template <Reader reader>
[[gnu::always_inline]] inline void putNumberCode(
    std::string_view field, const numberscan::NumberReading& reading, char* code)
{
    const std::uint32_t partCode = putSignAndFraction(reading, code);
    if constexpr (reader == Reader::shortNumber) {
        // Short numbers with and without a point are mixed (-7 among
        // -12.625). Without one, the whole text after a minus sign has at
        // most four characters. A short number's integer part is below zero
        // only as -0, whose code is that of 0, so partCode serves it too.
        static_assert(numberscan::maxShortTextSize <= integerCodeWidth);
        const std::size_t startsWithMinus
            = unsigned { reading.negative } | unsigned { reading.integerBelowZero };
        const std::uint32_t withPoint = partCode;
        const std::uint32_t withoutPoint
            = textCode(field.data() + startsWithMinus, field.size() - startsWithMinus);
        storeFour(code + 1, either(reading.hasPoint, withPoint, withoutPoint));
    } else if (!reading.hasPoint) {
        // (The longer numbers that tools write nearly always have a point.)
        storeFour(code + 1, ownTextCode(field));
    } else {
        // A negative integer part (rare: -1.5e-400 underflows to -0, so its
        // "-1" stays in the integer text) has "0" followed by its magnitude's
        // digits: "1000" moved one byte on, "0" before it, is "0100". By a
        // shift: the signs of a file's numbers are mixed.
        const unsigned belowZero = unsigned { reading.integerBelowZero };
        storeFour(code + 1, partCode << (8 * belowZero) | ('0' * belowZero));
        // So too a negative fraction, which only the general reader finds.
        if (reader == Reader::anyField && reading.fractionBelowZero) {
            code[1 + integerCodeWidth] = '0';
            std::memcpy(code + 2 + integerCodeWidth,
                fractionTable[reading.fractionLeadingBits].data(), fractionCodeWidth - 1);
        }
    }
}

// encodeShortNumber, compiled into its callers here, given the scan of the
// field.
[[gnu::always_inline]] inline bool encodeShortNumberHere(
    std::string_view field, const numberscan::ShortScan& scan, char* code)
{
    numberscan::NumberReading reading;
    if (!numberscan::readShortNumber(field, scan, reading))
        return false;
    putNumberCode<Reader::shortNumber>(field, reading, code);
    return true;
}

// encodeNumber, compiled into its callers here, so that the classes stay in
// registers.
[[gnu::always_inline]] inline bool encodeNumberHere(
    std::string_view field, const numberscan::ByteClasses& classes, char* code)
{
    numberscan::NumberReading reading;
    if (!numberscan::readNumber(field, classes, reading))
        return false;
    putNumberCode<Reader::number>(field, reading, code);
    return true;
}

// encodeShortNumberWithTail, compiled into its callers here, given the scan
// of the field: a short number followed by an exponent of at most two digits
// or a carriage return that ends the line (1.5e-05, -2.5e+10, 3.75 before CR
// LF), as %g and R write them. The tail changes nothing that the code shows:
// atoi stops before it, it has no point, and an exponent of two digits cannot
// take a number of twelve characters anywhere near zero, so strtod's sign is
// the number's. Only the integer code of a number without a point, its own
// text, takes the whole field ("1e5" gives "01e5").
[[gnu::always_inline]] inline bool encodeShortNumberWithTailHere(
    std::string_view field, const numberscan::ShortScan& scan, char* code)
{
    const auto size = static_cast<unsigned>(field.size());
    const char* const text = field.data();
    // The number ends at the first byte after its minus sign that is neither
    // a digit nor a point: there the tail begins, an exponent marker, an
    // optional sign and up to two digits to the end, or a carriage return
    // that is the field's last byte.
    const std::uint32_t inField = numberscan::lowBits(size) & ~std::uint32_t { text[0] == '-' };
    const std::uint32_t others = inField & ~scan.digits & ~scan.points;
    if (others == 0)
        return false;
    const unsigned tail = lowestBit(others);
    const char marker = text[tail];
    if ((marker | 0x20) == 'e') {
        const unsigned digitsBegin
            = tail + 1 + unsigned { text[tail + 1] == '-' || text[tail + 1] == '+' };
        if (size - digitsBegin > 2
            || (inField & ~numberscan::lowBits(digitsBegin) & ~scan.digits) != 0)
            return false;
    } else if (marker != '\r' || tail != size - 1) {
        return false;
    }
    numberscan::NumberReading reading;
    if (!numberscan::readShortNumber(std::string_view(text, tail), scan, reading))
        return false;
    const std::uint32_t partCode = putSignAndFraction(reading, code);
    // (A branch: the numbers of a file with exponents nearly all have a
    // point.)
    storeFour(code + 1, reading.hasPoint ? partCode : ownTextCode(field));
    return true;
}

} // namespace

bool encodeDigits(std::string_view field, char* code)
{
    return encodeDigitsHere(field, numberscan::ShortFastest::digits(field.data()), code);
}

bool encodeShortNumber(std::string_view field, char* code)
{
    return encodeShortNumberHere(
        field, numberscan::ShortFastest::scan(field.data(), field.size()), code);
}

bool encodeShortNumberWithTail(std::string_view field, char* code)
{
    return field.size() <= numberscan::maxShortSize
        && encodeShortNumberWithTailHere(
            field, numberscan::ShortFastest::scan(field.data(), field.size()), code);
}

bool encodeShortText(std::string_view field, char* code)
{
    return field.size() <= numberscan::maxShortSize
        && encodeShortTextHere(field,
            pointsIn(field, numberscan::ShortFastest::scan(field.data(), field.size())), code);
}

bool encodeNumber(std::string_view field, const numberscan::ByteClasses& classes, char* code)
{
    return encodeNumberHere(field, classes, code);
}

namespace {

// Whether strtod reads field as a value below zero, for the fields whose sign
// the general reader leaves to it. (Out of line: they are rare.) strtod needs
// the text terminated: a copy on the stack, on the heap only for a field
// longer than it.
[[gnu::noinline]] bool belowZeroByStrtod(std::string_view field)
{
    char shortCopy[64];
    std::string longCopy;
    const char* text = shortCopy;
    if (field.size() < sizeof shortCopy) {
        std::memcpy(shortCopy, field.data(), field.size());
        shortCopy[field.size()] = '\0';
    } else {
        longCopy = field;
        text = longCopy.c_str();
    }
    return std::strtod(text, nullptr) < 0;
}

} // namespace

bool encodeAnyField(std::string_view field, char* code)
{
    numberscan::NumberReading reading;
    numberscan::readAnyField<belowZeroByStrtod>(field, reading);
    putNumberCode<Reader::anyField>(field, reading, code);
    return true;
}

// Whether a field whose first byte is first may be one the number reader
// takes: any other goes to the general path without classifying its bytes.
constexpr bool startsAsNumber(char first)
{
    return numberscan::anyfield::isDigit(first) || first == '-' || first == '.';
}

// A short field that starts as a number does but that the short paths
// leave: the number reader, then the general path. (Out of line, apart from
// the tail's path, which then needs few registers.)
[[gnu::noinline]] void encodeNumberOrAny(std::string_view field, char* code)
{
    if (!encodeNumberHere(field, numberscan::classifyField(field.data(), field.size()), code))
        encodeAnyField(field, code);
}

// A short field with an exponent or a carriage return, or any other that
// the short paths leave: the tail's path and the number reader, for what
// starts as a number does, then the general path.
[[gnu::noinline]] void encodeShortNumberOrAny(std::string_view field, char* code)
{
    if (!startsAsNumber(*field.data())) {
        encodeAnyField(field, code);
        return;
    }
    if (!encodeShortNumberWithTailHere(
            field, numberscan::ShortFastest::scan(field.data(), field.size()), code))
        encodeNumberOrAny(field, code);
}

// A short field that neither short path takes: a text, a number with an
// exponent or a carriage return, or anything else. (Out of line in two
// steps, so that the short paths' code stays as small as it was, and a text
// costs little more than a call.) Given the points among its bytes.
[[gnu::noinline]] void encodeOtherShortField(
    std::string_view field, std::uint32_t points, char* code)
{
    if (!encodeShortTextHere(field, points, code))
        encodeShortNumberOrAny(field, code);
}

// The order in which a field tries the short paths.
enum class ShortPaths { digitsFirst, numbersFirst, exponentsFirst };

// encodeField, encodeFieldNumbersFirst and encodeFieldExponentsFirst.
template <ShortPaths order>
[[gnu::always_inline]] inline void encodeFieldIn(std::string_view field, LineCursor& out)
{
    char* const code = out;
    out += codeSize + 1;
    // Short fields first, with one scan of their bytes for both of their
    // paths (the compiler merges the digits' comparison with the scan's where
    // they are one vector): the test is taken the same way field after field
    // unless a file mixes numbers of more than twelve characters with shorter
    // ones.
    if (field.size() <= numberscan::maxShortSize) {
        using Form = numberscan::ShortFastest;
        const auto digits
            = [&] { return encodeDigitsHere(field, Form::digits(field.data()), code); };
        const auto number = [&] {
            return encodeShortNumberHere(field, Form::scan(field.data(), field.size()), code);
        };
        // In most records, a field with neither a digit nor a point in its
        // first two bytes is a text, NA, a word or a lone "-" for a gap,
        // which the text path takes for less than the short number's reader
        // (which would refuse them, or read "-" as a number). A vector form
        // has the scan's masks at hand; the plain form would scan twice, and
        // tests the first byte alone.
        const auto startsAsText = [&] {
            if constexpr (vectorSet) {
                const numberscan::ShortScan scan = Form::scan(field.data(), field.size());
                return ((scan.digits | scan.points) & 3) == 0;
            } else {
                return static_cast<unsigned char>(*field.data()) > '9';
            }
        };
        const auto withTail = [&] {
            return encodeShortNumberWithTailHere(
                field, Form::scan(field.data(), field.size()), code);
        };
        bool taken = false;
        if constexpr (order == ShortPaths::digitsFirst)
            taken = digits() || (!startsAsText() && number());
        else if constexpr (order == ShortPaths::numbersFirst)
            taken = number() || digits();
        else
            taken = withTail() || number() || digits();
        if (taken)
            return;
        // None takes it: out of line. (The tail's path here too, in records
        // of short decimals, cost their short fields more: only records of
        // mostly exponents try it, and first.)
        encodeOtherShortField(field, pointsIn(field, Form::scan(field.data(), field.size())), code);
        return;
    }
    // Without a vector set, classifying a longer field's bytes a word at a
    // time costs more than the general reader's one pass over them (32-bit
    // ARM's plain code: numbers as numpy writes them take 281 instructions a
    // field beyond the floor so, 490 through the number reader).
    if constexpr (vectorSet) {
        if (encodeNumberHere(field, numberscan::classifyField(field.data(), field.size()), code))
            return;
    }
    encodeAnyField(field, code);
}

void encodeField(std::string_view field, LineCursor& out)
{
    encodeFieldIn<ShortPaths::digitsFirst>(field, out);
}

void encodeFieldNumbersFirst(std::string_view field, LineCursor& out)
{
    encodeFieldIn<ShortPaths::numbersFirst>(field, out);
}

void encodeFieldExponentsFirst(std::string_view field, LineCursor& out)
{
    encodeFieldIn<ShortPaths::exponentsFirst>(field, out);
}

namespace {

// What files put around their numbers, which the definition reads through:
// white space before (strtod and atoi skip it) and after (both stop there),
// a plus sign, or quotes.
constexpr bool padsBefore(char c) { return numberscan::isCSpace(c) || c == '+' || c == '"'; }
constexpr bool padsAfter(char c) { return numberscan::isCSpace(c) || c == '"'; }

// Reads the number that a padded field holds, and what the padding makes of
// it: a number after white space keeps its minus sign in the integer text
// (" -3.5" gives -3); one after a quote reads no value and no integer part
// ("\"-3.5\"" gives 0 and the fraction 5). Returns false for a field that holds
// no number the readers take, or where the integer part saturates (it would
// saturate differently with its sign).
bool readPaddedNumber(std::string_view field, numberscan::NumberReading& reading)
{
    // (The byte after the field is a comma, a line feed or zero: never a
    // quote or a plus sign.)
    const char* begin = field.data();
    const char* end = begin + field.size();
    while (numberscan::isCSpace(*begin) && begin != end)
        ++begin;
    const bool spaced = begin != field.data();
    const bool quoted = *begin == '"';
    const bool plus = *begin == '+';
    begin += unsigned { quoted || plus };
    while (end > begin && numberscan::isCSpace(end[-1]))
        --end;
    end -= unsigned { quoted && end > begin && end[-1] == '"' };
    // (An empty number makes size() - 1 wrap and is refused below, so the
    // readers only see numbers they never read beyond.)
    const std::string_view number(begin, static_cast<std::size_t>(end - begin));
    if (plus && *begin == '-')
        return false;
    if (number.size() - 1 < numberscan::maxShortSize
        && numberscan::scanShortNumber(number, reading)) {
        // (A short number's parts never saturate.)
    } else if (number.size() - 1 < numberscan::maxNumberSize
        && numberscan::readNumber(
            number, numberscan::classifyField(number.data(), number.size()), reading)) {
        if (spaced && reading.negative && reading.integerMagnitude == INT_MAX)
            return false;
    } else {
        return false;
    }
    reading.integerBelowZero |= spaced && reading.negative;
    if (quoted) {
        reading.negative = false;
        reading.integerBelowZero = false;
        reading.integerMagnitude = 0;
        reading.integerLeadingBits = 0;
    }
    return true;
}

// A short number after one byte of white space, as Python prints a list of
// them, or after a plus sign: read by the short reader, its code written as a
// short number's with the two differences the byte makes. After white space
// the integer text keeps the minus sign of a number below zero (" -3.5"
// gives "0" and the digits of 3), and a number without a point has the whole
// field for its text (" 7" gives " 7", "+7" gives "+7"). Both by masks, as
// for the numbers without the byte. (After a plus sign a minus sign makes no
// number, "+-3.5" reading 0: left to the general reading below.)
[[gnu::always_inline]] inline bool encodeSpacedShortNumberHere(std::string_view field, char* code)
{
    const std::size_t size = field.size();
    const char first = *field.data();
    if (size - 2 >= numberscan::maxShortSize
        || (!numberscan::isCSpace(first) && (first != '+' || field[1] == '-')))
        return false;
    const std::string_view number = field.substr(1);
    numberscan::NumberReading reading;
    if (!numberscan::readShortNumber(
            number, numberscan::ShortFastest::scan(number.data(), number.size()), reading))
        return false;
    const std::uint32_t partCode = putSignAndFraction(reading, code);
    const unsigned belowZero = unsigned { reading.negative };
    const std::uint32_t withPoint = partCode << (8 * belowZero) | ('0' * belowZero);
    const std::uint32_t withoutPoint = ownTextCode(field, 0);
    storeFour(code + 1, either(reading.hasPoint, withPoint, withoutPoint));
    return true;
}

// A short number in quotes, as spreadsheets and some tools write every
// value: strtod reads no number after a quote, and atoi no integer, so the
// code has only the fraction of the number inside ("\"-3.5\"" gives the sign
// digit 0, 0000 and the digits of 5) and, without a point, the whole field
// for its text ("\"7\"" gives "0\"7\""). The closing quote may be missing.
[[gnu::always_inline]] inline bool encodeQuotedShortNumberHere(std::string_view field, char* code)
{
    const std::size_t size = field.size();
    const char* const text = field.data();
    const std::size_t inside
        = size - 1 - unsigned { text[static_cast<std::ptrdiff_t>(size) - 1] == '"' };
    if (inside - 1 >= numberscan::maxShortSize)
        return false;
    numberscan::NumberReading reading;
    if (!numberscan::readShortNumber(std::string_view(text + 1, inside),
            numberscan::ShortFastest::scan(text + 1, inside), reading))
        return false;
    code[0] = '0';
    putFraction(reading, code);
    storeFour(code + 1, either(reading.hasPoint, 0x30303030U, ownTextCode(field, 0)));
    return true;
}

// encodePaddedNumber, compiled into its callers here: the short forms
// first, then the general reading of the padding.
[[gnu::always_inline]] inline bool encodePaddedNumberHere(std::string_view field, char* code)
{
    if (*field.data() == '"') {
        if (encodeQuotedShortNumberHere(field, code))
            return true;
    } else if (encodeSpacedShortNumberHere(field, code)) {
        return true;
    }
    numberscan::NumberReading reading;
    if (!readPaddedNumber(field, reading))
        return false;
    putNumberCode<Reader::anyField>(field, reading, code);
    return true;
}

} // namespace

bool encodePaddedNumber(std::string_view field, char* code)
{
    return encodePaddedNumberHere(field, code);
}

void encodeFieldPadded(std::string_view field, LineCursor& out)
{
    // Fields without padding take the paths of the others.
    const char* const text = field.data();
    if (!padsBefore(text[0]) && !padsAfter(text[static_cast<std::ptrdiff_t>(field.size()) - 1])) {
        encodeFieldIn<ShortPaths::numbersFirst>(field, out);
        return;
    }
    char* const code = out;
    out += codeSize + 1;
    if (!encodePaddedNumberHere(field, code))
        encodeAnyField(field, code);
}

void encodeFieldSpacedAfter(std::string_view field, LineCursor& out)
{
    // strtod and atoi stop at white space, so a field's code is that of the
    // text before its white space, but for the integer code of a field
    // without a point, which is the whole field's text ("7 " gives "007 ") and
    // differs from the text's only where the text is shorter. The paths take
    // any text, so other padding (rare in such a record) needs no test here,
    // and the byte after the text is white space, never a digit, a point or a
    // sign: they read the text as they read a field.
    const char* const text = field.data();
    const std::size_t fieldSize = field.size();
    // (The commonest first: one space. The byte before a field is its comma,
    // so a field of white space ends the search there.)
    std::size_t size
        = fieldSize - unsigned { text[static_cast<std::ptrdiff_t>(fieldSize) - 1] == ' ' };
    if (numberscan::isCSpace(text[static_cast<std::ptrdiff_t>(size) - 1])) [[unlikely]] {
        while (numberscan::isCSpace(text[static_cast<std::ptrdiff_t>(size) - 1]))
            --size;
    }
    char* const code = out;
    encodeFieldIn<ShortPaths::numbersFirst>(std::string_view(text, size), out);
    if (size <= integerCodeWidth && size != fieldSize) [[unlikely]] {
        const std::size_t minus = text[0] == '-' ? 1 : 0;
        if (size - minus < integerCodeWidth
            && std::string_view(text, size).find('.') == std::string_view::npos)
            storeFour(code + 1, ownTextCode(field));
    }
}

void endCodeRecord(unsigned /*fieldCount*/, LineCursor& /*out*/) { }

template void recordLine<encodeField, endCodeRecord>(std::string_view record, LineCursor& out);
template void recordLine<encodeFieldNumbersFirst, endCodeRecord>(
    std::string_view record, LineCursor& out);
template void recordLine<encodeFieldExponentsFirst, endCodeRecord>(
    std::string_view record, LineCursor& out);

template void recordLine<encodeFieldPadded, endCodeRecord>(
    std::string_view record, LineCursor& out);
template void recordLine<encodeFieldSpacedAfter, endCodeRecord>(
    std::string_view record, LineCursor& out);

namespace {

// judgeRecord, compiled into codeLine: most records of a few fields leave at
// its first test.
[[gnu::always_inline]] inline RecordShape judgeRecordHere(std::string_view record)
{
    // The bytes are read as one block of a byte mask, which the slack after a
    // record allows for one of 32 bytes or more (the bytes after its end
    // masked off).
    static_assert(judgedBytes == 64 && judgedBytes <= 2 * recordSlack);
    if (record.size() + recordSlack < judgedBytes)
        return RecordShape::plain;
    const char* const text = record.data();
    const std::uint64_t inRecord = record.size() >= judgedBytes
        ? ~std::uint64_t { 0 }
        : (std::uint64_t { 1 } << record.size()) - 1;
    const std::uint64_t commas = byteMask<','>(text) & inRecord;
    const unsigned fields = countBits(commas);
    // The first value field lies between the first two commas (or the
    // block's end).
    unsigned first = 0;
    unsigned second = judgedBytes;
    if (commas != 0) {
        first = lowestBit(commas);
        const std::uint64_t later = commas & (commas - 1);
        second = later != 0 ? lowestBit(later) : judgedBytes;
    }
    // Padding: only where the first field has it are its bytes looked for,
    // in at least half of the fields (on either side of their commas).
    if (commas != 0 && (padsBefore(text[first + 1]) || padsAfter(text[second - 1]))) {
        const std::uint64_t spaces = byteMask<' '>(text) | byteMask<'\t'>(text);
        const std::uint64_t pads = spaces | byteMask<'"'>(text) | byteMask<'+'>(text);
        const std::uint64_t padded = commas & ((pads >> 1) | (pads << 1));
        if (2 * countBits(padded) >= fields) {
            // Only white space after fields, none before them: a column
            // aligned on the left.
            const bool onlyAfter = (commas & ((pads >> 1) | ((pads & ~spaces) << 1))) == 0;
            return onlyAfter ? RecordShape::spacedAfter : RecordShape::padded;
        }
    }
    // Five points or more in 64 bytes: fields of twelve characters or less on
    // average, whatever integers come between them.
    constexpr unsigned minJudgedPoints = 5;
    const unsigned points = countBits(byteMask<'.'>(text) & inRecord);
    if (points < minJudgedPoints || 2 * points < fields)
        return RecordShape::plain;
    // Among them, an exponent in at least half of the fields: looked for
    // only where the first field ends in one of two digits, as %e and %g
    // write them (without a vector set, the two masks cost about ten
    // instructions a field of short decimals).
    const bool firstHasExponent = second >= first + 5 && (text[second - 4] | 0x20) == 'e';
    if (!firstHasExponent)
        return RecordShape::shortDecimals;
    const unsigned exponents = countBits((byteMask<'e'>(text) | byteMask<'E'>(text)) & inRecord);
    return 2 * exponents >= fields ? RecordShape::shortExponents : RecordShape::shortDecimals;
}

} // namespace

RecordShape judgeRecord(std::string_view record) { return judgeRecordHere(record); }

void codeLine(std::string_view record, LineCursor& out)
{
    switch (judgeRecordHere(record)) {
    case RecordShape::shortDecimals:
        recordLine<encodeFieldNumbersFirst, endCodeRecord>(record, out);
        break;
    case RecordShape::shortExponents:
        recordLine<encodeFieldExponentsFirst, endCodeRecord>(record, out);
        break;
    case RecordShape::padded:
        recordLine<encodeFieldPadded, endCodeRecord>(record, out);
        break;
    case RecordShape::spacedAfter:
        recordLine<encodeFieldSpacedAfter, endCodeRecord>(record, out);
        break;
    default:
        recordLine<encodeField, endCodeRecord>(record, out);
    }
}
