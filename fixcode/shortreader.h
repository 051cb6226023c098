#pragma once

// The short reader, readShortNumber: the number in a field of up to twelve
// bytes (or a minus sign and twelve), after its frame (frame.h), as far as
// strtod and atoi read it. One kernel, the form (the scan of a field's bytes
// and the values of its parts), comes as ShortBySse2, ShortByNeon and
// ShortByWords, of which ShortFastest names the build's; the plain form is
// compiled beside the others, and the tests hold each to the rest.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fixcode/frame.h"
#include "fixcode/reading.h"
#include "recordloop/vectors.h"
#include "recordloop/words.h"

namespace numberscan {

// Short numbers: decimals of up to twelve characters, such as -12.625, 7.5,
// -0.00141987 and the mantissa of 1.5e-05, the commonest numbers after pixel
// values. Their parts are read without any branch on where the sign, the
// point and the digits fall: one road for the long and the short ones, which
// files mix at random. (A field without a point is its own text, which
// encodeOwnText writes, except in records that mix integers with such
// numbers: see readShortNumber.)

// %g, the commonest tool form with short fields, writes at most twelve
// characters (-1.23457e-05, -0.000123457); the longer numbers that tools write
// nearly all have more digits in a part than this reader takes, so it is not
// tried on them, but for a minus sign before twelve bytes (below).
inline constexpr unsigned maxShortSize = 12;
// With a reader of a minus sign at most, which the operations of judged
// records compile in, the field may be that sign and a body of maxShortSize
// bytes, as %e writes numbers below zero (-1.234567e-01: 131 instructions a
// field beyond the floor on x86-64 through the number reader, 63 so). (Not
// in encodeField, whose records mix longer numbers: there the test cost
// numbers as numpy writes them 17. Such a field with a part of ten digits,
// which the reader declines, goes on to the number reader: -0.1234567890
// takes 202 in place of 155.) The test is written out at both places that
// ask it, readShortNumber and encodeFieldIn (codeline.cpp): through one
// function, the judged records' code was laid out so that decimals took 16 %
// more time on AMD EPYC.
template <Frames frames> inline constexpr bool takesMinusAndLongestBody = frames == Frames::minus;
// The bytes one scan classifies: a whole vector.
inline constexpr unsigned shortScanSize = 16;
static_assert(maxShortSize <= shortScanSize);
// At most nine digits on either side of the point, as many as %g writes
// (-0.000276316): a part is then below 10^9, inside the int range, so nothing
// saturates.
inline constexpr unsigned maxShortPartDigits = 9;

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

// What the short-number reader looks up for a number that ends at byte size
// with its point at byte point (at size when there is none). The vector form
// reads both parts with one multiply-add: each byte's digit (0 for the
// frame's bytes and the point) times its weight, summed in neighbouring pairs.
//
//   weights        what each byte's digit is worth in its part, 10^j for the
//                  digit j places before the part's end, 0 elsewhere (the
//                  frame's bytes are weighed as digits, but their digits are
//                  0); only up to 10^4, since a weight has 16 bits;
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
//                  apart, so one set of weights serves both. (Pairs 6 and 7,
//                  which no short number reaches, are all set too: the NEON
//                  form keeps its sum of all pairs 4 and 5 in their lanes);
//   tooLong        set when a part has more digits than the reader takes.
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
// (A layout's 81 bytes start a cache line and take two, padded to 128. Packed
// into one line of 64, the integer pairs found from the point by two
// comparisons in place of their masks, a short number took 6 to 8 more
// instructions on x86-64 and 3 % more time in memory: the layouts a file
// uses stay in the first-level cache either way. In rows of 16 by size,
// which is known early, so that once the point is found the layout is a
// shift and an add away.)
inline constexpr std::int16_t shortDigitScale = 3125;
static_assert(maxShortSize - 6 < 8);
struct alignas(64) ShortLayout {
    std::array<std::int16_t, shortScanSize> weights;
    std::array<std::int16_t, 8> scaledWeights;
    std::array<std::int32_t, shortScanSize / 2> integerPairs;
    bool tooLong;
};

constexpr auto shortLayouts = [] {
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
            // (The frame before the integer digits is worth 0 whatever its
            // weight.)
            weigh(layout, 0, point);
            weigh(layout, fractionBegin, size);
            for (unsigned pair = 0; pair < layout.integerPairs.size(); ++pair)
                layout.integerPairs[pair] = 2 * pair < point || 2 * pair >= maxShortSize ? -1 : 0;
            layout.tooLong
                = point > maxShortPartDigits || size - fractionBegin > maxShortPartDigits;
        }
    }
    return table;
}();

// What the short-number reader needs of a form: scan, which classifies the
// bytes of a field of size bytes at text (of the first sixteen at most);
// digits, the digits among at least its first four bytes, all that the test
// for plain digits needs (for the vector forms, the same comparison as the
// scan's, which the compiler does once); and parts, the parts of a number
// whose integer digits are [begin, point) and whose fraction digits are
// [point + 1, size) (empty without a point), each of at most
// maxShortPartDigits. (The frame's bytes before begin read as zeros.)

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
    static ShortParts parts(const char* text, unsigned begin, unsigned point, unsigned size)
    {
        const std::uint32_t integer = partValue(text, begin, point, INT_MAX);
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
    static ShortParts parts(const char* text, unsigned /*begin*/, unsigned point, unsigned size)
    {
        const ShortLayout& layout = shortLayouts[size][point];
        const auto lanes = [](const auto& array, unsigned offset) {
            return _mm_load_si128(reinterpret_cast<const __m128i*>(array.data() + offset));
        };
        // Each byte's digit in a 16-bit lane, bytes 0 to 7 and 8 to 15 (bytes
        // below "0", such as the frame's, are 0: the subtraction saturates),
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
        const LeadingBitsOfParts leading = leadingBitsOfParts(parts);
        return { static_cast<std::uint32_t>(_mm_cvtsi128_si32(parts)),
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(parts, 4))),
            leading.integer, leading.fraction };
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
    static ShortParts parts(const char* text, unsigned /*begin*/, unsigned point, unsigned size)
    {
        const ShortLayout& layout = shortLayouts[size][point];
        // Each byte's digit in a 16-bit lane, bytes 0 to 7 and 8 to 15 (the
        // frame's bytes and the point are 0: the subtraction saturates), and
        // those of bytes 0 to 7 times shortDigitScale.
        const uint8x16_t digits = vqsubq_u8(bytes(text), vdupq_n_u8('0'));
        const int16x8_t digits0to7 = vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(digits)));
        const int16x8_t digits8to15 = vreinterpretq_s16_u16(neon::widenHigh(digits));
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
        const int32x4_t bytes4to7 = neon::multiplyAddHigh(
            neon::multiplyHigh(digits0to7, weights0to7), scaled0to7, scaledWeights);
        const int32x4_t bytes8to11
            = vmull_s16(vget_low_s16(digits8to15), vget_low_s16(weights8to15));
        // The pairs' sums (of bytes 2i and 2i + 1) and those of the integer
        // part, in lanes that one more pairwise sum adds up: integer pairs 0
        // and 1, 2 and 3, all pairs 0 and 1, 2 and 3; plus integer pairs 4,
        // 5, all pairs 4, 5; then the integer part and all in lanes 0 and 1.
        const int32x4_t pairs0to3 = neon::pairSums(bytes0to3, bytes4to7);
        const int32x4_t firstFour = neon::pairSums(
            vandq_s32(pairs0to3, vld1q_s32(layout.integerPairs.data())), pairs0to3);
        const int32x4_t lastTwo = vandq_s32(
            neon::pairSums(bytes8to11, bytes8to11), vld1q_s32(layout.integerPairs.data() + 4));
        const int32x4_t sums = vaddq_s32(firstFour, lastTwo);
        const int32x4_t parts = neon::pairSums(sums, sums);
        const neon::LanePair integerAndAll = neon::firstTwoLanes(parts);
        const std::uint32_t integer = integerAndAll.first;
        const std::uint32_t fraction = integerAndAll.second - integer;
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

// What a reader does with a number that does not fill its body: reads it as
// far as strtod and atoi do (stop), or leaves the field to another (bare:
// records of bare numbers, which the judge tells, keep the code compiled into
// their scan small). encodeField, whose records the judge does not tell,
// reads them: times ("12:30:00.123"), "12%" and "1.5 " in aligned columns
// would otherwise go out of line, 180 instructions a field on x86-64 in
// place of 100.
enum class Tails { stop, bare };

// Reads the number of a field of one to maxShortSize bytes with a point (or
// of a minus sign and maxShortSize, by takesMinusAndLongestBody, or, with a
// frame given, of a body of one to maxShortSize bytes after it), after its
// frame, as far as strtod and atoi read it: digits, then a point and more
// digits where the field's first point follows them (an exponent after them
// is passed over unless it could take the value to zero), at most
// maxShortPartDigits on either side of the point; and where the first point
// comes after the number ("12:30:00.123", "10:15.5"), or in a body without a
// number ("$12.50", "\"0.25\""), the fraction after that point. Fills
// reading as readNumber does; returns false, having read nothing, for a
// field without a point (its own text), one whose parts are longer, or whose
// sign or fraction only the other readers can tell: a minus sign before a
// hexadecimal number, an exponent below -299 or of five digits or more, or a
// number of zeros followed by a point elsewhere ("-0 .5"), or a sign or
// white space after the point; and for the frames and tails it does not
// take. With integers, it reads a field without a point too, an integer or a
// body without a number ("NA", "-inf"), whose code the writer then takes
// from its own text: in records that mix such fields with decimals at
// random, leaving them to encodeOwnText would have the processor guess that
// branch wrong at every change (a mix of 30 % integers took 5 % more time
// so, with 0.44 mispredicted branches more a field).
// Form is one of the forms above, and fieldScan its scan of the field, if the
// caller has made one (or else the body is scanned); with Frames::any,
// frameFound is the field's frame where the caller has found it. The field
// needs readNumber's readable bytes around it.
//
// The body's bytes are those of the field's scan from its start on, and most
// bodies are bare numbers:
// digits and at most one point, to the field's end. Only the others are
// searched for where their number ends. For " -12.5e+03 " the body is
// "12.5e+03 ": its digits run to 2, the point there is its first, and the
// fraction's digits run to 4, where the number ends; the layout of a number
// of 4 bytes with its point at 2 reads 12 and 5. The exponent has two
// digits, and nothing after the number counts.
template <typename Form = ShortFastest, Frames frames = Frames::any, Tails tails = Tails::stop,
    bool integers = false>
[[gnu::always_inline]] inline bool readShortNumber(std::string_view field,
    const ShortScan* fieldScan, NumberReading& reading, const Frame* frameFound = nullptr)
{
    // (An empty field is left to the own text. The sign and body tested
    // second, so that the short fields' road does not change. With a frame
    // given, the caller has seen how long the body is.)
    if constexpr (frames == Frames::any) {
        if (frameFound == nullptr && field.size() - 1 >= maxShortSize)
            return false;
    } else if (field.size() - 1 >= maxShortSize
        && !(takesMinusAndLongestBody<frames> && field.size() == maxShortSize + 1
            && field[0] == '-')) {
        return false;
    }
    return readInFrame<frames>(
        field.data(),
        [&](const Frame& frame, bool whole) __attribute__((always_inline)) {
            const char* const text = field.data() + frame.body;
            const auto size = static_cast<unsigned>(field.size() - frame.body);
            // (The field's scan reaches 16 bytes, so past the body's end.)
            const ShortScan scan = fieldScan != nullptr
                ? ShortScan { fieldScan->digits >> frame.body, fieldScan->points >> frame.body }
                : Form::scan(text, size);
            // (Conditions on a field are combined as the integers 0 and 1, by & and
            // |, here and in the other readers, not by && and ||: those branch, and
            // a file whose fields mix the outcomes would mispredict the branch field
            // after field.)
            const std::uint32_t inBody = lowBits(size);
            const std::uint32_t digits = scan.digits & inBody;
            const std::uint32_t points = scan.points & inBody;
            unsigned point = lowestBit(points | 1U << size);
            // (A field without a point is its own text.)
            if constexpr (!integers) {
                if (points == 0)
                    return false;
            }
            unsigned end = size;
            // Where the body's first point comes after its number's end, the
            // fraction's digits after it run to detachedEnd, and the parts are
            // read from the number joined to them.
            unsigned detachedEnd = 0;
            // (With the eight bytes before the number, which the plain form's
            // words of digits reach back into.)
            constexpr unsigned joinedAt = 8;
            char joined[joinedAt + 2 * shortScanSize];
            const char* partsText = text;
            if constexpr (tails == Tails::bare) {
                const std::uint32_t strays = (inBody & ~digits & ~points) | (points & (points - 1));
                if (strays != 0)
                    return false;
            } else {
                // The number ends at the first byte that is neither a digit nor the
                // body's first point.
                end = lowestBit(~(digits | (points & (0U - points))));
                if (end < size) {
                    // A point after the number's end ("12 .5", "10:15.5", "1e5.5")
                    // is not the number's, but the fraction's digits follow it;
                    // and a point without digits after it has atoi skip white
                    // space and read a sign. (One test first for both, which a
                    // body without a number passes too: the first point at the
                    // number's end or after it.)
                    if (point + 1 >= end) {
                        if (end == 0) {
                            // No number: after a frame this reader does not take, the
                            // others read the field; the digits after the point are
                            // the fraction ("\"0.25\"", "$12.50"), by the layout of a
                            // number that starts there (the other readers tell a sign
                            // or white space after the point, and more digits); and
                            // after a minus sign, an infinity is below zero ("-inf.5").
                            // (Read to the end here, so that nothing of it stays live
                            // on the numbers' road.)
                            if (!whole && !frameIsAll<frames>(field.data(), frame))
                                return false;
                            const bool infinity = frame.minus != 0 && startsInfinity(text);
                            if (points == 0) {
                                reading = NumberReading {};
                                applyFrame(frame, infinity, false, reading);
                                return true;
                            }
                            const unsigned fractionEnd = lowestBit(~digits & ~lowBits(point + 1));
                            if (shortLayouts[fractionEnd - point][0].tooLong
                                || (fractionEnd == point + 1 && isSpaceOrSign(text[fractionEnd])))
                                return false;
                            const ShortParts parts
                                = Form::parts(text + point, 0, 0, fractionEnd - point);
                            reading.hasPoint = true;
                            reading.fractionBelowZero = false;
                            reading.integerMagnitude = 0;
                            reading.integerLeadingBits = 0;
                            reading.fraction = parts.fraction;
                            reading.fractionLeadingBits = parts.fractionLeadingBits;
                            applyFrame(frame, infinity, false, reading);
                            return true;
                        }
                        if (points != 0 && point >= end) {
                            const unsigned fractionEnd = lowestBit(~digits & ~lowBits(point + 1));
                            if (fractionEnd == point + 1 && isSpaceOrSign(text[fractionEnd]))
                                return false;
                            // (After a minus sign, a number of zeros is left to
                            // the other readers, so that the fraction's digits
                            // can count in the test of zero below: "-0 .5" is not
                            // below zero.)
                            if (frame.minus != 0 && allZeros(text, end))
                                return false;
                            detachedEnd = fractionEnd;
                        } else if (points != 0 && isSpaceOrSign(text[end])) {
                            return false;
                        }
                    }
                    // After a minus sign, a zero may start a hexadecimal number
                    // ("-0x1a"), and an exponent below zero may take the number
                    // to zero: a short number's leading digit is worth 10^-11 to
                    // 10^11, so only one below -299 can ("-1.5e-100" is read;
                    // "-1.5e-300" is left to the other readers, as is one of four
                    // digits or more, "-1.5e-0100").
                    if (frame.minus != 0) {
                        if ((text[end] | 0x20) == 'e' && text[end + 1] == '-'
                            && isDigit(text[end + 4])
                            && (isDigit(text[end + 5]) || text[end + 2] > '2'))
                            return false;
                        if (startsHexadecimal(text, end))
                            return false;
                    }
                    // The number's bytes, then the point's and those after it
                    // from the number's end on, where the point then is:
                    // "12:30:00.123" is read as "12.123", by the layout of a
                    // number of six bytes with its point at 2.
                    if (detachedEnd != 0) {
                        std::memcpy(joined, text - joinedAt, joinedAt + shortScanSize);
                        std::memcpy(joined + joinedAt + end, text + point, shortScanSize);
                        partsText = joined + joinedAt;
                        const unsigned numberEnd = end;
                        end += detachedEnd - point;
                        point = numberEnd;
                    }
                }
            }
            // (A bare number ends at the body's end, never before its point.)
            const unsigned split = tails == Tails::bare || point < end ? point : end;
            if (shortLayouts[end][split].tooLong)
                return false;
            const ShortParts parts = Form::parts(partsText, 0, split, end);
            // Every digit is read, so the number is zero exactly when both parts
            // are, and a part is zero exactly when its leading bits are (which the
            // code needs anyway).
            const bool nonZero = (parts.integerLeadingBits | parts.fractionLeadingBits) != 0;
            reading.hasPoint = points != 0;
            reading.fractionBelowZero = false;
            reading.integerMagnitude = parts.integer;
            reading.fraction = parts.fraction;
            reading.integerLeadingBits = parts.integerLeadingBits;
            reading.fractionLeadingBits = parts.fractionLeadingBits;
            // (No short number rounds to zero: its exponents, if any, are above
            // -300.)
            applyFrame(frame, nonZero, false, reading);
            return true;
        },
        frameFound);
}

// The same, scanning the field itself with the same form.
template <typename Form = ShortFastest>
bool scanShortNumber(std::string_view field, NumberReading& reading)
{
    return readShortNumber<Form>(field, nullptr, reading);
}

} // namespace numberscan
