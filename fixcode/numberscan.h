#pragma once

// Reading the numbers that people and tools write (12, -0.25, 7.5e-05,
// -9.071283832200887218e+02, each perhaps followed by a carriage return)
// without a library call: the parts and the sign of a field code straight from
// the text. Two readers: readShortNumber for numbers of up to twelve
// characters without an exponent, the commonest numbers after pixel values,
// and readNumber for the longer ones, with or without an exponent.
//
// Each reader is written once, on top of kernels that come in a form for each
// kind of processor, with one contract: SSE2 on x86-64, NEON on 64-bit ARM
// (recordloop/vectors.h decides which a build has), and plain integer
// arithmetic everywhere. The choice among them is one line each (classify16,
// RunsFastest, ShortFastest); the plain form is compiled beside the vector
// one, and the tests and fuzz targets hold each one to the other.

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <string_view>

#include "recordloop/recordloop.h"
#include "recordloop/vectors.h"
#include "recordloop/words.h"

namespace numberscan {

// The longest field readNumber reads; the record loop's slack keeps this many
// bytes readable from the start of any field.
inline constexpr std::size_t maxNumberSize = 32;
static_assert(maxNumberSize <= recordSlack);

// Four kinds of byte among those of a field, bit i for byte i.
struct ByteClasses {
    std::uint32_t digits = 0; // "0" to "9"
    std::uint32_t zeros = 0; // "0"
    std::uint32_t points = 0; // "."
    std::uint32_t exponents = 0; // "e" or "E"
};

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

// The classes of the first size bytes at bytes, a machine word at a time with
// plain integer arithmetic, as far as size reaches (the bits of the bytes
// after the last word it reaches are 0): on a 32-bit processor each word costs
// some forty instructions, and most fields are short.
inline ByteClasses classifyWords(const char* bytes, std::size_t size)
{
    ByteClasses classes;
    for (std::size_t part = 0; part * wordSize < size; ++part) {
        const Word word = wordAt(bytes + wordSize * part);
        const auto shift = static_cast<unsigned>(wordSize * part);
        classes.digits |= std::uint32_t { gatherTopBits(digitBytes(word)) } << shift;
        classes.zeros |= std::uint32_t { gatherTopBits(bytesEqual(word, '0')) } << shift;
        classes.points |= std::uint32_t { gatherTopBits(bytesEqual(word, '.')) } << shift;
        classes.exponents
            |= std::uint32_t { gatherTopBits(bytesEqual<Word>(word | everyByte(0x20), 'e')) }
            << shift;
    }
    return classes;
}

// The classes of the 16 bytes at bytes, with plain integer arithmetic.
inline ByteClasses classify16ByWords(const char* bytes) { return classifyWords(bytes, 16); }

#if defined(BINCONV_SSE2)
// The same, all sixteen at once with vector comparisons.
inline ByteClasses classify16BySse2(const char* bytes)
{
    const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const auto mask
        = [](__m128i bytesSet) { return static_cast<std::uint32_t>(_mm_movemask_epi8(bytesSet)); };
    // (A byte is a digit when its distance above "0", unsigned, is at most 9.)
    const __m128i aboveZero = _mm_sub_epi8(text, _mm_set1_epi8('0'));
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(aboveZero, _mm_set1_epi8(9)), aboveZero);
    return {
        .digits = mask(digits),
        .zeros = mask(_mm_cmpeq_epi8(text, _mm_set1_epi8('0'))),
        .points = mask(_mm_cmpeq_epi8(text, _mm_set1_epi8('.'))),
        .exponents
        = mask(_mm_cmpeq_epi8(_mm_or_si128(text, _mm_set1_epi8(0x20)), _mm_set1_epi8('e'))),
    };
}
#endif

#if defined(BINCONV_NEON)
// The same with NEON's comparisons, the four masks gathered at once.
inline ByteClasses classify16ByNeon(const char* bytes)
{
    const uint8x16_t text = vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes));
    const uint8x16_t digits = vcleq_u8(vsubq_u8(text, vdupq_n_u8('0')), vdupq_n_u8(9));
    const uint8x16_t zeros = vceqq_u8(text, vdupq_n_u8('0'));
    const uint8x16_t points = vceqq_u8(text, vdupq_n_u8('.'));
    const uint8x16_t exponents = vceqq_u8(vorrq_u8(text, vdupq_n_u8(0x20)), vdupq_n_u8('e'));
    const std::uint64_t masks = bitsOfFour(digits, zeros, points, exponents);
    const auto mask = [&](unsigned index) {
        return static_cast<std::uint32_t>(masks >> (16 * index) & 0xFFFF);
    };
    return { .digits = mask(0), .zeros = mask(1), .points = mask(2), .exponents = mask(3) };
}
#endif

// The classes of a field of size bytes, of its first maxNumberSize at most
// (the bits from the field's end on may be anything), through a form that
// classifies 16 bytes: of its first 16 bytes, and of the next 16 only for a
// longer field (most numbers are shorter).
template <ByteClasses (*classify16)(const char*)>
ByteClasses classifyFieldBy(const char* bytes, std::size_t size)
{
    ByteClasses classes = classify16(bytes);
    if (size > 16) {
        const ByteClasses more = classify16(bytes + 16);
        classes.digits |= more.digits << 16;
        classes.zeros |= more.zeros << 16;
        classes.points |= more.points << 16;
        classes.exponents |= more.exponents << 16;
    }
    return classes;
}

// The same with plain integer arithmetic, a word at a time as far as the
// field reaches.
inline ByteClasses classifyFieldByWords(const char* bytes, std::size_t size)
{
    return classifyWords(bytes, std::min(size, maxNumberSize));
}

// The classes of a field, in the fastest form the processor has.
inline ByteClasses classifyField(const char* bytes, std::size_t size)
{
#if defined(BINCONV_SSE2)
    return classifyFieldBy<classify16BySse2>(bytes, size);
#elif defined(BINCONV_NEON)
    return classifyFieldBy<classify16ByNeon>(bytes, size);
#else
    return classifyFieldByWords(bytes, size);
#endif
}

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
// does not make the value below zero and so stays in the integer text.
struct NumberReading {
    bool negative = false;
    bool hasPoint = false;
    bool integerBelowZero = false;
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

// The values of two runs of at most eight digits each, [begin1, end1) and
// [begin2, end2) of text: what the number reader needs of a form.
struct TwoRuns {
    std::uint32_t first;
    std::uint32_t second;
};

// The plain form: one run after the other.
struct RunsByWords {
    static TwoRuns values(
        const char* text, unsigned begin1, unsigned end1, unsigned begin2, unsigned end2)
    {
        return { shortRunValue(text, begin1, end1), shortRunValue(text, begin2, end2) };
    }
};

#if defined(BINCONV_SSE2)
// Two values from the two lowest 32-bit lanes of a vector, the first from the
// lowest.
inline TwoRuns lowestLanes(__m128i lanes)
{
    return { static_cast<std::uint32_t>(_mm_cvtsi128_si32(lanes)),
        static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(lanes, 4))) };
}

// Both at once in the two halves of a vector: the eight bytes that end at each
// run's end, those before it cleared, then digits combined in pairs, fours and
// eights (by a multiplication and two multiply-adds of neighbouring lanes).
// On numbers as numpy writes them, where every field has two such runs, the
// whole run is a little faster than with the plain form.
struct RunsBySse2 {
    static TwoRuns values(
        const char* text, unsigned begin1, unsigned end1, unsigned begin2, unsigned end2)
    {
        const auto eightBytes
            = [](const void* bytes) { return _mm_loadl_epi64(static_cast<const __m128i*>(bytes)); };
        const __m128i runs
            = _mm_unpacklo_epi64(eightBytes(text + end1 - 8), eightBytes(text + end2 - 8));
        const __m128i inRuns = _mm_unpacklo_epi64(eightBytes(&lastBytesOfWord[end1 - begin1]),
            eightBytes(&lastBytesOfWord[end2 - begin2]));
        const __m128i digits = _mm_and_si128(_mm_sub_epi8(runs, _mm_set1_epi8('0')), inRuns);
        // Pairs: the first digit of each 16-bit lane ten times, plus the second.
        const __m128i pairs = _mm_add_epi16(
            _mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
            _mm_srli_epi16(digits, 8));
        const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(100 | 1 << 16));
        const __m128i eights
            = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(10000 | 1 << 16));
        return lowestLanes(eights);
    }
};
#endif

// (On 64-bit ARM the plain form takes as few instructions as a NEON one.)
#if defined(BINCONV_SSE2)
using RunsFastest = RunsBySse2;
#else
using RunsFastest = RunsByWords;
#endif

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

// Reads a field of at most maxNumberSize bytes written as a tool writes a
// number: an optional minus sign, digits with at most one point among them,
// optionally an exponent ("e" or "E", an optional sign and one to four
// digits), and optionally a carriage return at the end. Returns false, reading
// nothing, for any other field, and for the rare number whose sign the text
// alone does not decide (one right at the edge of underflowing to zero).
//
// The field must be one the record loop hands on: maxNumberSize readable bytes
// from its start and 16 before it; the byte before it is its comma, and the
// one after it a comma or the end of the record (so an empty field is never
// taken for a minus sign or a carriage return).
template <typename Runs = RunsFastest>
[[gnu::always_inline]] inline bool readNumber(
    std::string_view field, const ByteClasses& classes, NumberReading& reading)
{
    const auto size = static_cast<unsigned>(field.size());
    if (size > maxNumberSize)
        return false;
    const char* const text = field.data();
    const auto bit = [](unsigned index) { return std::uint64_t { 1 } << index; };

    // The number ends before a carriage return that ends the field; the
    // mantissa ends at an exponent, and holds digits and at most one point.
    const unsigned minus = unsigned { text[0] == '-' };
    const unsigned end = size - unsigned { text[static_cast<int>(size) - 1] == '\r' };
    const std::uint32_t inNumber = lowBits(end) & ~std::uint32_t { minus };
    const std::uint32_t exponents = classes.exponents & inNumber;
    // (The bits below the lowest exponent bit: all of them when there is none.)
    const std::uint32_t mantissa = inNumber & ((exponents & (0U - exponents)) - 1);
    const std::uint32_t points = classes.points & mantissa;
    const std::uint32_t digits = classes.digits & mantissa;
    if ((mantissa ^ digits ^ points) != 0 || (points & (points - 1)) != 0)
        return false;
    const unsigned exponent = lowestBit(exponents | bit(end));
    // Where each part's first digit that is not zero is: at its end when
    // there is none. Without a point, the fraction is empty.
    const unsigned point = lowestBit(points | bit(exponent));
    const std::uint32_t nonZero = digits & ~classes.zeros;
    const unsigned integerFirst = lowestBit((nonZero & lowBits(point)) | bit(point));
    const unsigned fractionFirst = lowestBit((nonZero & ~lowBits(point)) | bit(exponent));

    // The sign: the value is below zero when a minus sign comes before a digit
    // that is not zero, unless an exponent takes it below the smallest double,
    // where it becomes zero. (Numbers with an exponent are seldom mixed with
    // those without.)
    bool underflows = false;
    if (exponents != 0) {
        // A sign, then one to four digits up to the end.
        const char sign = text[exponent + 1];
        const unsigned digitsBegin = exponent + 1 + unsigned { sign == '-' || sign == '+' };
        const std::uint32_t exponentDigits = lowBits(end) & ~lowBits(digitsBegin);
        if (exponentDigits == 0 || end - digitsBegin > 4 || (exponentDigits & ~classes.digits) != 0)
            return false;
        // The mantissa's digits move the value by at most 10^32, so only an
        // exponent of three or four digits can bring it near zero.
        if (end - digitsBegin > 2 && nonZero != 0) {
            const auto magnitude = static_cast<int>(shortRunValue(text, digitsBegin, end));
            // The leading digit is worth 10^leading.
            const unsigned lead = integerFirst != point ? integerFirst : fractionFirst;
            const int leading = static_cast<int>(point) - static_cast<int>(lead)
                - int { lead < point } + (sign == '-' ? -magnitude : magnitude);
            // 10^-323 is twice the smallest double; below 10^-324 the value
            // rounds to zero; in between, only the library can tell.
            if (leading == -324)
                return false;
            underflows = leading < -324;
        }
    }
    reading.negative = (minus & unsigned { nonZero != 0 } & unsigned { !underflows }) != 0;

    // The parts, as atoi reads the text before the point and the digits after
    // it. (Without a point neither is used.) Without a sign of its own, the
    // integer text keeps the minus sign.
    reading.hasPoint = points != 0;
    reading.integerBelowZero = (minus & unsigned { !reading.negative }) != 0;
    if ((unsigned { point - integerFirst <= 8 } & unsigned { exponent - fractionFirst <= 8 })
        != 0) {
        // Neither part reaches the int range's ends: both read at once.
        const TwoRuns parts = Runs::values(text, integerFirst, point, fractionFirst, exponent);
        reading.integerMagnitude = parts.first;
        reading.fraction = parts.second;
    } else {
        const std::uint32_t limit = reading.integerBelowZero ? std::uint32_t { 1 } << 31 : INT_MAX;
        reading.integerMagnitude = partValue(text, integerFirst, point, limit);
        reading.fraction = partValue(text, fractionFirst, exponent, INT_MAX);
    }
    reading.integerLeadingBits = leadingBits<integerCodeWidth>(reading.integerMagnitude);
    reading.fractionLeadingBits = leadingBits<fractionCodeWidth>(reading.fraction);
    return true;
}

// Short numbers: decimals and integers of up to twelve characters without an
// exponent, such as -12.625, 7.5, -7 and -0.00141987, the commonest numbers
// after pixel values. Their parts are read without any branch on where the
// sign, the point and the digits fall: one road for the long and the short
// ones, which files mix at random.

// %g, the commonest tool form with short fields, writes at most twelve
// characters (-1.23457e-05, -0.000123457); the longer numbers that tools write
// nearly all have more digits in a part than this reader takes, so it is not
// tried on them.
inline constexpr unsigned maxShortSize = 12;
// The bytes one scan classifies: a whole vector.
inline constexpr unsigned shortScanSize = 16;
static_assert(maxShortSize <= shortScanSize);
// At most nine digits on either side of the point, as many as %g writes
// (-0.000276316): a part is then below 10^9, inside the int range, so nothing
// saturates.
inline constexpr unsigned maxShortPartDigits = 9;
// Without a point, at most four characters after a minus sign: the whole text
// is then the integer code, with no cut to make.
inline constexpr unsigned maxShortTextSize = 4;

// The digits and points among a field's first bytes, bit i for byte i (the
// bits from the field's end on may be anything).
struct ShortScan {
    std::uint32_t digits;
    std::uint32_t points;
};

// The parts of a short number, each with its leading bits for the code.
struct ShortParts {
    std::uint32_t integer;
    std::uint32_t fraction;
    std::uint32_t integerLeadingBits;
    std::uint32_t fractionLeadingBits;
};

// What the short-number reader looks up for a number of size bytes with its
// point at byte point (at size when there is none). The vector form reads
// both parts with one multiply-add: each byte's digit (0 for the minus sign
// and the point) times its weight, summed in neighbouring pairs.
//
//   weights        what each byte's digit is worth in its part, 10^j for the
//                  digit j places before the part's end, 0 elsewhere (a minus
//                  sign is weighed as a digit, but its digit is 0); only up to
//                  10^4, since a weight has 16 bits;
//   scaledWeights  for a digit worth 10^5 to 10^8: its worth divided by
//                  shortDigitScale (32 to 32000), to be multiplied by the
//                  digit times shortDigitScale (a multiplication that is the
//                  same for every layout, so it runs while the layout is
//                  found); such a digit lies six places or more before the
//                  end of a field of at most twelve bytes, so among its first
//                  eight;
//   integerPairs   all bits set for the pairs of bytes (0 and 1, 2 and 3, ...)
//                  before the point: the pairs of the integer part. A pair
//                  never holds digits of both parts, which the point keeps
//                  apart, so one set of weights serves both;
//   partsTooLong   bit 0 set when a part has more digits than the reader takes
//                  (or, without a point, the text more characters), counted
//                  without a minus sign; bit 1, with one.
//
// For -12.625 (size 7, point 3):
//
//   byte           -   1   2   .   6   2   5
//   weights      100  10   1   0 100  10   1   0 ...
//   digits         0   1   2   0   6   2   5   0 ...
//   pair sums        10       2     620       5
//   integerPairs     -1      -1       0       0
//
// so the integer part is 10 + 2 = 12, the sum of all pairs 637, and the
// fraction their difference, 625. In -0.000276316 the 2 is worth 10^5: its
// scaled weight is 32, and 2 * 3125 * 32 = 200000.
//
// (Whole cache lines, so that a layout is never split across two; in rows of
// 16 by size, which is known early, so that once the point is found the
// layout is a shift and an add away.)
inline constexpr std::int16_t shortDigitScale = 3125;
static_assert(maxShortSize - 6 < 8);
struct alignas(64) ShortLayout {
    std::array<std::int16_t, shortScanSize> weights;
    std::array<std::int16_t, 8> scaledWeights;
    std::array<std::int32_t, shortScanSize / 2> integerPairs;
    std::uint8_t partsTooLong;
};

inline constexpr auto shortLayouts = [] {
    std::array<std::array<ShortLayout, 16>, maxShortSize + 1> table {};
    // The digits of [begin, end), as far as maxShortPartDigits of them.
    const auto weigh = [](ShortLayout& layout, unsigned begin, unsigned end) {
        int worth = 1;
        for (unsigned power = 0; power < maxShortPartDigits && end - power > begin; ++power) {
            const unsigned byte = end - power - 1;
            if (power < 5)
                layout.weights[byte] = static_cast<std::int16_t>(worth);
            else
                layout.scaledWeights[byte] = static_cast<std::int16_t>(worth / shortDigitScale);
            worth *= 10;
        }
    };
    for (unsigned point = 0; point <= maxShortSize; ++point) {
        for (unsigned size = point; size <= maxShortSize; ++size) {
            ShortLayout& layout = table[size][point];
            const unsigned fractionBegin = std::min(point + 1, size);
            // (A minus sign before the integer digits is worth 0 whatever
            // its weight.)
            weigh(layout, 0, point);
            weigh(layout, fractionBegin, size);
            for (unsigned pair = 0; 2 * pair < point && pair < layout.integerPairs.size(); ++pair)
                layout.integerPairs[pair] = -1;
            const unsigned integerLimit = point == size ? maxShortTextSize : maxShortPartDigits;
            for (unsigned minus = 0; minus < 2 && minus <= point; ++minus) {
                if (point - minus > integerLimit || size - fractionBegin > maxShortPartDigits)
                    layout.partsTooLong |= static_cast<std::uint8_t>(1U << minus);
            }
        }
    }
    return table;
}();

// What the short-number reader needs of a form: scan, which classifies the
// bytes of a field of size bytes at text (of the first sixteen at most);
// digits, the digits among at least its first four bytes, all that the test
// for plain digits needs (for the vector forms, the same comparison as the
// scan's, which the compiler does once); and parts, the parts of a number
// whose integer digits are [minus, point) and whose fraction digits are
// [point + 1, size) (empty without a point), each of at most
// maxShortPartDigits.

// The plain form: the field's bytes with plain integer arithmetic (one word
// for a pixel value), and each part read as the number reader reads a long
// one.
struct ShortByWords {
    static ShortScan scan(const char* text, std::size_t size)
    {
        const ByteClasses classes = classifyWords(text, std::min<std::size_t>(size, shortScanSize));
        return { classes.digits, classes.points };
    }
    static std::uint32_t digits(const char* text)
    {
        return gatherTopBits(digitBytes(wordAt(text)));
    }
    static ShortParts parts(const char* text, unsigned minus, unsigned point, unsigned size)
    {
        const std::uint32_t integer = partValue(text, minus, point, INT_MAX);
        const std::uint32_t fraction = partValue(text, std::min(point + 1, size), size, INT_MAX);
        return { integer, fraction, leadingBits<integerCodeWidth>(integer),
            leadingBits<fractionCodeWidth>(fraction) };
    }
};

#if defined(BINCONV_SSE2)
// The leading bits of the two parts of a number, for the code.
struct LeadingBitsOfParts {
    std::uint32_t integer;
    std::uint32_t fraction;
};

// leadingBits of two parts below 2^31 at once, integerCodeWidth of the part
// in the lowest 32-bit lane and fractionCodeWidth of the one in the next:
// each part >> max(0, exponent - (width - 1)), where exponent is the exponent
// of the part as a double (its highest set bit). Where the exponent is above
// width - 1, lowering it to that divides the value by 2^(exponent - (width -
// 1)) exactly, and truncating it back to an integer drops the bits below the
// point. So 625 (1.22 times 2^9) keeps its exponent at width 11 and stays
// 625; 5000 (1.22 times 2^12) has its exponent lowered by 2 to 10 and becomes
// 1250, 5000 >> 2. (No trip through the integer registers and back, and no
// table.)
inline LeadingBitsOfParts leadingBitsOfParts(__m128i parts)
{
    // Each double's exponent lies in its top 16-bit lane, above its 4 highest
    // mantissa bits: (bias + exponent) << 4 | mantissa bits. A saturating
    // subtraction of (bias + width - 1) << 4 leaves the excess (or 0) above
    // them, which the mask keeps.
    constexpr unsigned exponentShift = doubleMantissaBits - 48;
    const auto highestExponent = [](unsigned width) {
        return static_cast<short>((doubleExponentBias + width - 1) << exponentShift);
    };
    constexpr auto exponentMask = static_cast<short>(0xFFFFU << exponentShift);
    // The 16-bit lanes of the two doubles in memory order: the integer part's
    // in lanes 0 to 3, the fraction's in lanes 4 to 7.
    const __m128i highest = _mm_setr_epi16(
        0, 0, 0, highestExponent(integerCodeWidth), 0, 0, 0, highestExponent(fractionCodeWidth));
    const __m128i inExponents = _mm_setr_epi16(0, 0, 0, exponentMask, 0, 0, 0, exponentMask);
    const __m128i doubles = _mm_castpd_si128(_mm_cvtepi32_pd(parts));
    const __m128i excess = _mm_and_si128(_mm_subs_epu16(doubles, highest), inExponents);
    const __m128i leading = _mm_cvttpd_epi32(_mm_castsi128_pd(_mm_sub_epi16(doubles, excess)));
    // (Both are below 2^11, so the second is one 16-bit lane.)
    static_assert(fractionCodeWidth <= 16);
    return { static_cast<std::uint32_t>(_mm_cvtsi128_si32(leading)),
        static_cast<std::uint32_t>(_mm_extract_epi16(leading, 2)) };
}

// The vector form: the sixteen bytes compared at once, and the digits weighed
// by the layout (above) and summed where they are; the leading bits are found
// there too.
struct ShortBySse2 {
    static __m128i bytes(const char* text)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    }
    static ShortScan scan(const char* text, std::size_t /*size*/)
    {
        const __m128i values = _mm_sub_epi8(bytes(text), _mm_set1_epi8('0'));
        const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
        const __m128i points = _mm_cmpeq_epi8(bytes(text), _mm_set1_epi8('.'));
        return { static_cast<std::uint32_t>(_mm_movemask_epi8(digits)),
            static_cast<std::uint32_t>(_mm_movemask_epi8(points)) };
    }
    static std::uint32_t digits(const char* text) { return scan(text, shortScanSize).digits; }
    static ShortParts parts(const char* text, unsigned /*minus*/, unsigned point, unsigned size)
    {
        const ShortLayout& layout = shortLayouts[size][point];
        const auto lanes = [](const auto& array, unsigned offset) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(array.data() + offset));
        };
        // Each byte's digit in a 16-bit lane, bytes 0 to 7 and 8 to 15 (bytes
        // below "0", such as the minus sign, are 0: the subtraction saturates),
        // and those of bytes 0 to 7 times shortDigitScale.
        const __m128i digits = _mm_subs_epu8(bytes(text), _mm_set1_epi8('0'));
        const __m128i digits0to7 = _mm_unpacklo_epi8(digits, _mm_setzero_si128());
        const __m128i digits8to15 = _mm_unpackhi_epi8(digits, _mm_setzero_si128());
        const __m128i scaled0to7 = _mm_mullo_epi16(digits0to7, _mm_set1_epi16(shortDigitScale));
        // 32-bit lane i: the weighed digits of bytes 2i and 2i + 1 (of pairs 0
        // to 3, then 4 to 7), and those of them that are in the integer part.
        const __m128i pairs0to3
            = _mm_add_epi32(_mm_madd_epi16(digits0to7, lanes(layout.weights, 0)),
                _mm_madd_epi16(scaled0to7, lanes(layout.scaledWeights, 0)));
        const __m128i pairs4to7 = _mm_madd_epi16(digits8to15, lanes(layout.weights, 8));
        const __m128i integerPairs
            = _mm_add_epi32(_mm_and_si128(pairs0to3, lanes(layout.integerPairs, 0)),
                _mm_and_si128(pairs4to7, lanes(layout.integerPairs, 4)));
        const __m128i allPairs = _mm_add_epi32(pairs0to3, pairs4to7);
        // Summed across: lanes integer, all, integer, all of pairs (0 and 2, 1
        // and 3), then the integer part and all in lanes 0 and 1, then the
        // integer part and the fraction, all less the integer part.
        __m128i sums = _mm_add_epi32(
            _mm_unpacklo_epi32(integerPairs, allPairs), _mm_unpackhi_epi32(integerPairs, allPairs));
        sums = _mm_add_epi32(sums, _mm_unpackhi_epi64(sums, sums));
        const __m128i parts = _mm_sub_epi32(sums, _mm_slli_si128(sums, 4));
        const TwoRuns integerAndFraction = lowestLanes(parts);
        const LeadingBitsOfParts leading = leadingBitsOfParts(parts);
        return { integerAndFraction.first, integerAndFraction.second, leading.integer,
            leading.fraction };
    }
};
#endif

#if defined(BINCONV_NEON)
// The NEON form: as the SSE2 one, but NEON multiplies 16-bit lanes into 32-bit
// ones (vmull) and adds products where they are (vmlal), so each byte's
// weighed digit gets a 32-bit lane of its own before the pairs are summed
// (vpadd); the leading bits come from the parts as leadingBits finds them
// (clz is one instruction on ARM).
struct ShortByNeon {
    static uint8x16_t bytes(const char* text)
    {
        return vld1q_u8(reinterpret_cast<const std::uint8_t*>(text));
    }
    static ShortScan scan(const char* text, std::size_t /*size*/)
    {
        const uint8x16_t digits = vcleq_u8(vsubq_u8(bytes(text), vdupq_n_u8('0')), vdupq_n_u8(9));
        const uint8x16_t points = vceqq_u8(bytes(text), vdupq_n_u8('.'));
        const std::uint32_t masks = bitsOfTwo(digits, points);
        return { masks & 0xFFFF, masks >> 16 };
    }
    static std::uint32_t digits(const char* text) { return scan(text, shortScanSize).digits; }
    static ShortParts parts(const char* text, unsigned /*minus*/, unsigned point, unsigned size)
    {
        const ShortLayout& layout = shortLayouts[size][point];
        // Each byte's digit in a 16-bit lane, bytes 0 to 7 and 8 to 15 (the
        // minus sign and the point are 0: the subtraction saturates), and
        // those of bytes 0 to 7 times shortDigitScale.
        const uint8x16_t digits = vqsubq_u8(bytes(text), vdupq_n_u8('0'));
        const int16x8_t digits0to7 = vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(digits)));
        const int16x8_t digits8to15 = vreinterpretq_s16_u16(vmovl_high_u8(digits));
        const int16x8_t scaled0to7 = vmulq_n_s16(digits0to7, shortDigitScale);
        const int16x8_t weights0to7 = vld1q_s16(layout.weights.data());
        const int16x8_t weights8to15 = vld1q_s16(layout.weights.data() + 8);
        const int16x8_t scaledWeights = vld1q_s16(layout.scaledWeights.data());
        // 32-bit lane i: the weighed digit of byte i, of bytes 0 to 3, 4 to 7
        // and 8 to 11 (no short number reaches byte 12).
        static_assert(maxShortSize <= 12);
        const int32x4_t bytes0to3
            = vmlal_s16(vmull_s16(vget_low_s16(digits0to7), vget_low_s16(weights0to7)),
                vget_low_s16(scaled0to7), vget_low_s16(scaledWeights));
        const int32x4_t bytes4to7
            = vmlal_high_s16(vmull_high_s16(digits0to7, weights0to7), scaled0to7, scaledWeights);
        const int32x4_t bytes8to11
            = vmull_s16(vget_low_s16(digits8to15), vget_low_s16(weights8to15));
        // Lane i: the weighed digits of bytes 2i and 2i + 1, of pairs 0 to 3
        // and 4 and 5; summed across, those of the integer part, and all.
        const int32x4_t pairs0to3 = vpaddq_s32(bytes0to3, bytes4to7);
        const int32x2_t pairs4to5 = vpadd_s32(vget_low_s32(bytes8to11), vget_high_s32(bytes8to11));
        const int32x4_t integerPairs0to3
            = vandq_s32(pairs0to3, vld1q_s32(layout.integerPairs.data()));
        const int32x2_t integerPairs4to5
            = vand_s32(pairs4to5, vld1_s32(layout.integerPairs.data() + 4));
        const auto integer = static_cast<std::uint32_t>(
            vaddvq_s32(integerPairs0to3) + vaddv_s32(integerPairs4to5));
        const auto all = static_cast<std::uint32_t>(vaddvq_s32(pairs0to3) + vaddv_s32(pairs4to5));
        const std::uint32_t fraction = all - integer;
        return { integer, fraction, leadingBits<integerCodeWidth>(integer),
            leadingBits<fractionCodeWidth>(fraction) };
    }
};
#endif

#if defined(BINCONV_SSE2)
using ShortFastest = ShortBySse2;
#elif defined(BINCONV_NEON)
using ShortFastest = ShortByNeon;
#else
using ShortFastest = ShortByWords;
#endif

// Reads a short number: a field of one to maxShortSize characters, an
// optional minus sign, then digits with at most one point among them, at most
// maxShortPartDigits on either side of it (without a point, at most
// maxShortTextSize characters in the whole field after the minus sign). Fills
// reading as readNumber does; returns false, reading nothing, for any other
// field. Form is one of the forms above, and scan its scan of the field; the
// field needs readNumber's readable bytes around it.
template <typename Form = ShortFastest>
[[gnu::always_inline]] inline bool readShortNumber(
    std::string_view field, const ShortScan& scan, NumberReading& reading)
{
    const auto size = static_cast<unsigned>(field.size());
    if (size - 1 >= maxShortSize)
        return false;
    const char* const text = field.data();
    const unsigned minus = unsigned { text[0] == '-' };
    const std::uint32_t inNumber = lowBits(size) & ~std::uint32_t { minus };
    const std::uint32_t points = scan.points & inNumber;
    if (((inNumber & ~scan.digits & ~points) | (points & (points - 1))) != 0)
        return false;
    // (Without a point, the point's place is the field's end.)
    const unsigned point = lowestBit(points | std::uint32_t { 1 } << size);
    if (shortLayouts[size][point].partsTooLong >> minus & 1)
        return false;
    const ShortParts parts = Form::parts(text, minus, point, size);
    // Every digit is read, so the value is zero exactly when both parts are,
    // and a part is zero exactly when its leading bits are (which the code
    // needs anyway).
    reading.negative
        = (minus & unsigned { (parts.integerLeadingBits | parts.fractionLeadingBits) != 0 }) != 0;
    reading.hasPoint = points != 0;
    reading.integerBelowZero = (minus & unsigned { !reading.negative }) != 0;
    reading.integerMagnitude = parts.integer;
    reading.fraction = parts.fraction;
    reading.integerLeadingBits = parts.integerLeadingBits;
    reading.fractionLeadingBits = parts.fractionLeadingBits;
    return true;
}

// The same, scanning the field itself with the same form.
template <typename Form = ShortFastest>
bool scanShortNumber(std::string_view field, NumberReading& reading)
{
    return readShortNumber<Form>(field, Form::scan(field.data(), field.size()), reading);
}

} // namespace numberscan
