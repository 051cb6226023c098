#pragma once

// Which vector instructions a build uses, decided here once for every kernel:
//
//   BINCONV_SSE2  SSE2, which every x86-64 processor has;
//   BINCONV_NEON  Advanced SIMD (NEON), which every 64-bit ARM processor has
//                 (little-endian, as all the systems that run on them are).
//
// Elsewhere (32-bit ARM, where Debian does not promise NEON; 32-bit x86
// without SSE2; s390x; any other processor) neither is set, and every kernel
// runs its plain form. A kernel has a form for each set where one pays, named
// after it (classify16BySse2, classify16ByNeon, classify16ByWords), and
// chooses among them by one line on these names. What runs where:
//
//   kernel (file)                        x86-64   aarch64   armhf, i686, s390x
//   byteMask (fieldscan.h)               SSE2     NEON      words
//   classifyField (numberreader.h)       SSE2     NEON      words
//   RunsFastest (numberreader.h)         SSE2     words     words
//   ShortFastest (shortreader.h)         SSE2     NEON      words
//
// (RunsFastest has no NEON form: on 64-bit ARM the plain one takes as few
// instructions. The general reader, anyreader.h, is plain on every target;
// without a vector set it takes the fields longer than twelve bytes at once,
// in place of classifyField and the number reader: see encodeFieldIn.)

#include <cstdint>

#if defined(__SSE2__)
#define BINCONV_SSE2 1
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON) && !defined(__ARM_BIG_ENDIAN)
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
// NEON has no movemask, which gathers the top bits of a vector's bytes into an
// integer. Its replacement here: each byte of a comparison (0xFF or 0) keeps
// the bit of its place among eight (1, 2, 4, ... 128), and pairwise additions
// (vpaddq_u8) sum neighbouring bytes, which hold different bits, until each
// group of eight bytes is one byte of the mask (simdjson's to_bitmask).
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
    const uint8x16_t firstTwo = vpaddq_u8(placeBits(first), placeBits(second));
    const uint8x16_t lastTwo = vpaddq_u8(placeBits(third), placeBits(fourth));
    const uint8x16_t fours = vpaddq_u8(firstTwo, lastTwo);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(fours, fours)), 0);
}

// The masks of two comparisons of sixteen bytes, the first's in bits 0 to 15
// and the second's in bits 16 to 31.
inline std::uint32_t bitsOfTwo(uint8x16_t first, uint8x16_t second)
{
    const uint8x16_t pairs = vpaddq_u8(placeBits(first), placeBits(second));
    const uint8x16_t fours = vpaddq_u8(pairs, pairs);
    return vgetq_lane_u32(vreinterpretq_u32_u8(vpaddq_u8(fours, fours)), 0);
}
#endif
