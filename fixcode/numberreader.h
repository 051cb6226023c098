#pragma once

// The number reader, readNumber: fields of up to 32 bytes written as tools
// write numbers (-9.071283832200887218e+02, 1.5e-05, -2.5 before a carriage
// return), read over a classification of the field's bytes into digits,
// zeros, points and exponents, without a library call. Two kernels have a
// form for each vector set (recordloop/vectors.h) and a plain one, chosen by
// one line each: classifyField (classify16BySse2, classify16ByNeon,
// classifyFieldByWords) and RunsFastest (RunsBySse2, RunsByWords); the plain
// forms are compiled beside the others, and the tests hold each to the rest.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "fixcode/reading.h"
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
            const Rounding rounding = roundingOfDecimal(leading);
            if (rounding == Rounding::undecided)
                return false;
            underflows = rounding == Rounding::zero;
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

} // namespace numberscan
