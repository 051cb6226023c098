#pragma once

// Which vector set a build uses, decided here once for every kernel:
//
//   BINCONV_SSE2  SSE2, which every x86-64 processor has;
//   BINCONV_NEON  Advanced SIMD (NEON), which every 64-bit ARM processor has
//                 (little-endian, as all the systems that run on them are),
//                 and in the copy of the programs' code for NEON that a
//                 32-bit ARM build makes (BINCONV_NEON_TARGET: see
//                 neonchoice.h), which a run takes where the processor has it.
//
// Elsewhere (32-bit ARM's plain code; 32-bit x86 without SSE2; s390x; any
// other processor) neither is set, and every kernel runs its plain form. A
// kernel has a form for each set where one pays, named after it
// (classify16BySse2, classify16ByNeon, classify16ByWords), and a short #if on
// these two names picks one (ShortFastest, classifyField, byteMask,
// countBits). Other macros that the code tests choose single instructions,
// not sets: lzcnt for highestBit (fixcode/reading.h), and the NEON helpers'
// forms for AArch64 below. What runs where:
//
//   kernel (file)                    x86-64  aarch64  armhf with  armhf without,
//                                                     NEON        i686, s390x
//   byteMask (fieldscan.h)           SSE2    NEON     NEON        words
//   countBits (fieldscan.h)          words   NEON     NEON        words
//   classifyField (numberreader.h)   SSE2    NEON     NEON        (general reader)
//   ShortFastest (shortreader.h)     SSE2    NEON     NEON        words
//
// (The general reader, anyreader.h, is plain on every target; without a
// vector set it takes the fields longer than twelve bytes at once, in place
// of classifyField and the number reader, whose plain form
// (classifyFieldByWords) only the tests run, against the others.)

#include <cstdint>

#if defined(__SSE2__)
#define BINCONV_SSE2 1
#include <emmintrin.h>
#elif (defined(__ARM_NEON) || defined(BINCONV_NEON_TARGET)) && !defined(__ARM_BIG_ENDIAN)
#define BINCONV_NEON 1
#include <arm_neon.h>
#endif

// Whether the build has a vector set at all.
#if defined(BINCONV_SSE2) || defined(BINCONV_NEON)
inline constexpr bool vectorSet = true;
#else
inline constexpr bool vectorSet = false;
#endif

#if defined(BINCONV_NEON)
// AArch64's NEON adds instructions that 32-bit ARM's lacks: pairwise sums of
// whole vectors, sums across a vector, widening the high half in one step.
// The kernels use them through these helpers, which on 32-bit ARM take the
// halves (its 64-bit registers) one at a time.
namespace neon {

// Sums of neighbouring lanes: those of a, then those of b (vpaddq).
inline uint8x16_t pairSums(uint8x16_t a, uint8x16_t b)
{
#if defined(__aarch64__)
    return vpaddq_u8(a, b);
#else
    return vcombine_u8(
        vpadd_u8(vget_low_u8(a), vget_high_u8(a)), vpadd_u8(vget_low_u8(b), vget_high_u8(b)));
#endif
}

inline int32x4_t pairSums(int32x4_t a, int32x4_t b)
{
#if defined(__aarch64__)
    return vpaddq_s32(a, b);
#else
    return vcombine_s32(
        vpadd_s32(vget_low_s32(a), vget_high_s32(a)), vpadd_s32(vget_low_s32(b), vget_high_s32(b)));
#endif
}

// The sum of the lanes (vaddv).
inline std::int32_t laneSum(int32x2_t lanes)
{
#if defined(__aarch64__)
    return vaddv_s32(lanes);
#else
    return vget_lane_s32(vpadd_s32(lanes, lanes), 0);
#endif
}

inline std::int32_t laneSum(int32x4_t lanes)
{
#if defined(__aarch64__)
    return vaddvq_s32(lanes);
#else
    return laneSum(vadd_s32(vget_low_s32(lanes), vget_high_s32(lanes)));
#endif
}

// Bytes 8 to 15 widened to 16 bits (vmovl_high).
inline uint16x8_t widenHigh(uint8x16_t bytes)
{
#if defined(__aarch64__)
    return vmovl_high_u8(bytes);
#else
    return vmovl_u8(vget_high_u8(bytes));
#endif
}

// Lanes 4 to 7 of a and b multiplied into 32 bits (vmull_high), and added to
// sums (vmlal_high).
inline int32x4_t multiplyHigh(int16x8_t a, int16x8_t b)
{
#if defined(__aarch64__)
    return vmull_high_s16(a, b);
#else
    return vmull_s16(vget_high_s16(a), vget_high_s16(b));
#endif
}

inline int32x4_t multiplyAddHigh(int32x4_t sums, int16x8_t a, int16x8_t b)
{
#if defined(__aarch64__)
    return vmlal_high_s16(sums, a, b);
#else
    return vmlal_s16(sums, vget_high_s16(a), vget_high_s16(b));
#endif
}

// Lanes 0 and 1, as two words. (AArch64 moves both out at once: taken one
// at a time, lane 0 was moved out again for each of its uses. 32-bit ARM
// keeps its registers better with a move of each.)
struct LanePair {
    std::uint32_t first;
    std::uint32_t second;
};
inline LanePair firstTwoLanes(int32x4_t lanes)
{
#if defined(__aarch64__)
    const std::uint64_t both = vgetq_lane_u64(vreinterpretq_u64_s32(lanes), 0);
    return { static_cast<std::uint32_t>(both), static_cast<std::uint32_t>(both >> 32) };
#else
    return { static_cast<std::uint32_t>(vgetq_lane_s32(lanes, 0)),
        static_cast<std::uint32_t>(vgetq_lane_s32(lanes, 1)) };
#endif
}

} // namespace neon

// NEON has no movemask, which gathers the top bits of a vector's bytes into an
// integer. Its replacement here: each byte of a comparison (0xFF or 0) keeps
// the bit of its place among eight (1, 2, 4, ... 128), and pairwise additions
// sum neighbouring bytes, which hold different bits, until each group of
// eight bytes is one byte of the mask (simdjson's to_bitmask).
inline uint8x16_t placeBits(uint8x16_t bytesSet)
{
    constexpr uint8x16_t places = { 1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128 };
    return vandq_u8(bytesSet, places);
}

// The masks of four comparisons of sixteen bytes, bit i of each for its byte
// i: the first's in bits 0 to 15, the second's in bits 16 to 31, and so on.
// Three additions: pairs of bytes, then fours of the first two and of the last
// two, then eights of all four.
inline std::uint64_t bitsOfFour(
    uint8x16_t first, uint8x16_t second, uint8x16_t third, uint8x16_t fourth)
{
    const uint8x16_t firstTwo = neon::pairSums(placeBits(first), placeBits(second));
    const uint8x16_t lastTwo = neon::pairSums(placeBits(third), placeBits(fourth));
    const uint8x16_t fours = neon::pairSums(firstTwo, lastTwo);
#if defined(__aarch64__)
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(fours, fours)), 0);
#else
    // (The last sums of one half's lanes: a 64-bit register, two words.)
    return vget_lane_u64(vreinterpret_u64_u8(vpadd_u8(vget_low_u8(fours), vget_high_u8(fours))), 0);
#endif
}

// The masks of two comparisons of sixteen bytes, the first's in bits 0 to 15
// and the second's in bits 16 to 31.
inline std::uint32_t bitsOfTwo(uint8x16_t first, uint8x16_t second)
{
    const uint8x16_t pairs = neon::pairSums(placeBits(first), placeBits(second));
#if defined(__aarch64__)
    const uint8x16_t fours = vpaddq_u8(pairs, pairs);
    return vgetq_lane_u32(vreinterpretq_u32_u8(vpaddq_u8(fours, fours)), 0);
#else
    const uint8x8_t fours = vpadd_u8(vget_low_u8(pairs), vget_high_u8(pairs));
    return vget_lane_u32(vreinterpret_u32_u8(vpadd_u8(fours, fours)), 0);
#endif
}
#endif
