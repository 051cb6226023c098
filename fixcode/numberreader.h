#pragma once

// The number reader, readNumber: the number in a field of up to 32 bytes,
// after its frame (frame.h), as far as strtod and atoi read it, over a
// classification of the field's bytes into digits, zeros and points, without
// a library call: -9.071283832200887218e+02, "$12.50", " 1.2345e-100 ". Its
// kernel, classifyField, comes in several forms, the build's picked by a
// short #if (classifyFieldBySse2, classifyFieldByNeon, classifyFieldByWords);
// the plain form is compiled beside the others, and the tests hold each to
// the rest.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "fixcode/frame.h"
#include "fixcode/reading.h"
#include "recordloop/operations.h"
#include "recordloop/vectors.h"
#include "recordloop/words.h"

namespace numberscan {

// The longest field readNumber reads: 32 bytes, or one less where its masks,
// machine words, have 32 bits (the field's end has a bit of its own); the
// record loop's slack keeps this many bytes readable from the start of any
// field.
inline constexpr std::size_t maxNumberSize = wordSize >= 8 ? 32 : 31;
static_assert(maxNumberSize <= recordSlack);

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
    };
}
#endif

#if defined(BINCONV_NEON)
// The three comparisons of the 16 bytes at bytes, from each byte's distance
// above "0": "0" is then the one byte at 0, which NEON compares without a
// constant, and "." wraps around to 0xFE.
struct NeonComparisons {
    uint8x16_t digits;
    uint8x16_t zeros;
    uint8x16_t points;
};
inline NeonComparisons compareByNeon(const char* bytes)
{
    const uint8x16_t aboveZero
        = vsubq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(bytes)), vdupq_n_u8('0'));
    return { .digits = vcleq_u8(aboveZero, vdupq_n_u8(9)),
        .zeros = vceqq_u8(aboveZero, vdupq_n_u8(0)),
        .points = vceqq_u8(aboveZero, vdupq_n_u8(static_cast<std::uint8_t>('.' - '0'))) };
}

// The classes of the 16 bytes at bytes with NEON, the masks gathered at once
// (a fourth of nothing).
inline ByteClasses classify16ByNeon(const char* bytes)
{
    const NeonComparisons set = compareByNeon(bytes);
    const std::uint64_t masks = bitsOfFour(set.digits, set.zeros, set.points, vdupq_n_u8(0));
    const auto mask = [&](unsigned index) {
        return static_cast<std::uint32_t>(masks >> (16 * index) & 0xFFFF);
    };
    return { .digits = mask(0), .zeros = mask(1), .points = mask(2) };
}

// The classes of the 32 bytes at bytes: the six comparisons gathered by
// bitsOfFour's additions of neighbouring lanes, but each class's two halves
// first, so that one register ends with the three masks of 32 bits each. (Two
// calls of classify16ByNeon and the merge of their masks took about 16
// instructions more on aarch64 on a number of numpy's.)
//
//   pairs of each class's halves  digits: low 8 sums, high 8 (and so the rest)
//   fours of two classes          digits low 4, high 4, zeros low 4, high 4;
//                                 points low 4, high 4, twice
//   eights                        digits low 2, high 2, zeros ..., points twice
//
// so that lane i of 32 bits holds class i's mask (lane 3 points again), bytes
// 0 to 15 in its low half.
inline ByteClasses classify32ByNeon(const char* bytes)
{
    const NeonComparisons low = compareByNeon(bytes);
    const NeonComparisons high = compareByNeon(bytes + 16);
    const auto halves = [](uint8x16_t lowSet, uint8x16_t highSet) {
        return neon::pairSums(placeBits(lowSet), placeBits(highSet));
    };
    const uint8x16_t fours
        = neon::pairSums(halves(low.digits, high.digits), halves(low.zeros, high.zeros));
    const uint8x16_t points = halves(low.points, high.points);
    const uint32x4_t masks
        = vreinterpretq_u32_u8(neon::pairSums(fours, neon::pairSums(points, points)));
    return { .digits = vgetq_lane_u32(masks, 0),
        .zeros = vgetq_lane_u32(masks, 1),
        .points = vgetq_lane_u32(masks, 2) };
}
#endif

#if defined(BINCONV_SSE2)
// The classes of a field of size bytes, of its first maxNumberSize at most
// (the bits from the field's end on may be anything) through SSE2: of its
// first 16 bytes, and of the next 16 only for a longer field (most numbers
// are shorter).
inline ByteClasses classifyFieldBySse2(const char* bytes, std::size_t size)
{
    ByteClasses classes = classify16BySse2(bytes);
    if (size > 16) {
        const ByteClasses more = classify16BySse2(bytes + 16);
        classes.digits |= more.digits << 16;
        classes.zeros |= more.zeros << 16;
        classes.points |= more.points << 16;
    }
    return classes;
}
#endif

// The same with plain integer arithmetic, a word at a time as far as the
// field reaches.
inline ByteClasses classifyFieldByWords(const char* bytes, std::size_t size)
{
    return classifyWords(bytes, std::min(size, maxNumberSize));
}

#if defined(BINCONV_NEON)
// The classes of a field through NEON: a longer one's 32 bytes at once.
inline ByteClasses classifyFieldByNeon(const char* bytes, std::size_t size)
{
    return size > 16 ? classify32ByNeon(bytes) : classify16ByNeon(bytes);
}
#endif

// The classes of a field, in the fastest form the processor has.
inline ByteClasses classifyField(const char* bytes, std::size_t size)
{
#if defined(BINCONV_SSE2)
    return classifyFieldBySse2(bytes, size);
#elif defined(BINCONV_NEON)
    return classifyFieldByNeon(bytes, size);
#else
    return classifyFieldByWords(bytes, size);
#endif
}

// Reads the number of a field of at most maxNumberSize bytes after its
// frame, as far as strtod and atoi read it: digits, a point and digits, an
// exponent ("e" or "E", an optional sign and digits). Fills reading; returns
// false, having read nothing, for the fields whose sign or fraction only the
// general reader can tell: a minus sign before a hexadecimal number, a
// negative exponent of more than four digits, or a number on the very edge
// of underflowing to zero; a sign or white space after the point;
// and a field whose frame is not one of the frames given (with Frames::any,
// frameFound is the field's frame where the caller has found it).
//
// The field must be one the record loop hands on: maxNumberSize readable bytes
// from its start and 16 before it; the byte before it is its comma, and the
// one after it a comma or the end of the record (never a digit or a point, so
// a run of them ends at the field's end unasked).
template <Frames frames = Frames::any>
[[gnu::always_inline]] inline bool readNumber(std::string_view field, const ByteClasses& classes,
    NumberReading& reading, const Frame* frameFound = nullptr)
{
    const auto size = static_cast<unsigned>(field.size());
    if (size > maxNumberSize)
        return false;
    const char* const text = field.data();
    return readInFrame<frames>(
        text,
        [&](const Frame& frame, bool whole) __attribute__((always_inline)) {
            if (!whole && !frameIsAll<frames>(text, frame))
                return false;
            // (Masks of a machine word: on a 32-bit processor each operation
            // on 64 bits takes two instructions or more.)
            const auto bit = [](unsigned index) { return Word { 1 } << index; };
            const auto from = [&](unsigned index) { return ~(bit(index) - 1); };
            const Word inField = bit(size) - 1;
            const Word digits = classes.digits & inField;
            const Word points = classes.points & inField;

            // The integer's digits from the body on; the field's first point, and the
            // fraction's digits after it, which the number holds where the point
            // follows its integer digits.
            const unsigned body = frame.body;
            const unsigned integerEnd = lowestBit(~digits & from(body));
            const unsigned point = lowestBit(points | bit(size));
            const bool pointed = points != 0;
            // (Without a point, the fraction is empty, at the field's end.)
            const unsigned fractionEnd = pointed ? lowestBit(~digits & from(point + 1)) : point;
            const bool inNumber = pointed && point == integerEnd;
            const unsigned end = inNumber ? fractionEnd : integerEnd;
            // Where each part's first digit that is not zero is: at its end when
            // there is none.
            const Word nonZero = digits & ~Word { classes.zeros };
            const unsigned integerFirst = lowestBit((nonZero & from(body)) | bit(integerEnd));
            const unsigned fractionFirst
                = pointed ? lowestBit((nonZero & from(point + 1)) | bit(fractionEnd)) : point;
            // After a point without digits, atoi skips white space and reads a sign.
            if (fractionEnd == point + 1 && pointed && point + 1 < size
                && isSpaceOrSign(text[point + 1]))
                return false;

            // The sign: the value is below zero when the frame's minus sign comes
            // before a digit of the number that is not zero, unless an exponent takes
            // it below the smallest double, where it becomes zero; or before an
            // infinity.
            bool nonZeroValue
                = (unsigned { integerFirst != integerEnd }
                      | (unsigned { inNumber } & unsigned { fractionFirst != fractionEnd }))
                != 0;
            bool roundedToZero = false;
            if (frame.minus != 0) {
                // (startsHexadecimal, from what is known here: through it, with
                // a look at the digit, numbers as numpy writes them took 7
                // instructions more.)
                if (!nonZeroValue) {
                    if (end == body)
                        nonZeroValue = startsInfinity(text + body);
                    else if (integerEnd == body + 1 && (text[integerEnd] | 0x20) == 'x')
                        return false;
                } else if ((wordAt<std::uint16_t>(text + end) | 0x20) == ('e' | '-' << 8)
                    && isDigit(text[end + 4])) {
                    // Only an exponent below zero of three digits or more can
                    // take the value near zero. ("e-" or "E-" by one comparison
                    // of the two bytes as a word in text order, "e" and "E" told
                    // apart by the bit 0x20 only: aarch64's numpy numbers took 4
                    // instructions fewer than by two of bytes, x86-64's 0.6.)
                    // The leading digit is worth 10^leading.
                    const int leading = integerFirst != integerEnd
                        ? static_cast<int>(integerEnd - integerFirst) - 1
                        : -static_cast<int>(fractionFirst - point);
                    const Rounding rounding = roundingBelowExponent(
                        text, end + 2, lowestBit(~digits & from(end + 2)), leading);
                    if (rounding == Rounding::undecided)
                        return false;
                    roundedToZero = rounding == Rounding::zero;
                    nonZeroValue = !roundedToZero;
                }
            }

            // The parts, as atoi reads the integer text and the digits after the
            // point, saturated to the int range (a magnitude of 2^31 where the
            // integer part is below zero, as NumberReading says): by one word
            // of digits each where neither has more than eight digits, which
            // no saturation reaches.
            reading.hasPoint = pointed;
            reading.fractionBelowZero = false;
            if ((unsigned { integerEnd - integerFirst <= 8 }
                    & unsigned { fractionEnd - fractionFirst <= 8 })
                != 0) [[likely]] {
                reading.integerMagnitude = shortRunValue(text, integerFirst, integerEnd);
                reading.fraction = shortRunValue(text, fractionFirst, fractionEnd);
            } else {
                const bool integerBelowZero
                    = frame.minus != 0 && (frame.spaced != 0 || roundedToZero);
                const std::uint32_t limit = integerBelowZero ? std::uint32_t { 1 } << 31 : INT_MAX;
                reading.integerMagnitude = partValue(text, integerFirst, integerEnd, limit);
                reading.fraction = partValue(text, fractionFirst, fractionEnd, INT_MAX);
            }
            reading.integerLeadingBits = leadingBits<integerCodeWidth>(reading.integerMagnitude);
            reading.fractionLeadingBits = leadingBits<fractionCodeWidth>(reading.fraction);
            applyFrame(frame, nonZeroValue, roundedToZero, reading);
            return true;
        },
        frameFound);
}

} // namespace numberscan
