#pragma once

// Splitting a record into its value fields and handing each to the field
// operation: the loop's hot path. Commas are found a block of 64 bytes at a
// time, as a mask with bit i for byte i, and the fields are walked from mask
// bit to mask bit.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "recordloop/operations.h"
#include "recordloop/vectors.h"
#include "recordloop/words.h"

// The bytes equal to one of bytes (commas, say) among 64 bytes, bit i for
// byte i: a machine word at a time with plain integer arithmetic. Every
// processor can do this.
template <char... bytes> std::uint64_t byteMaskByWords(const char* text)
{
    static_assert(sizeof...(bytes) > 0);
    std::uint64_t mask = 0;
    for (std::size_t word = 0; word < 64 / wordSize; ++word) {
        const Word words = wordAt(text + wordSize * word);
        const Word equal = (bytesEqual(words, static_cast<std::uint8_t>(bytes)) | ...);
        mask |= std::uint64_t { gatherTopBits(equal) } << (wordSize * word);
    }
    return mask;
}

#if defined(BINCONV_SSE2)
// The same, sixteen bytes at a time with vector comparisons (every x86-64
// processor has them): far fewer instructions. (The comparisons of several
// bytes are joined before their one movemask.)
template <char... bytes> std::uint64_t byteMaskBySse2(const char* text)
{
    static_assert(sizeof...(bytes) > 0);
    std::uint64_t mask = 0;
    for (unsigned part = 0; part < 4; ++part) {
        const __m128i block
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + std::size_t { 16 } * part));
        const __m128i equal = [&] {
            __m128i any = _mm_setzero_si128();
            ((any = _mm_or_si128(any, _mm_cmpeq_epi8(block, _mm_set1_epi8(bytes)))), ...);
            return any;
        }();
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(equal));
        mask |= std::uint64_t { bits } << (16 * part);
    }
    return mask;
}
#endif

#if defined(BINCONV_NEON)
// The same with NEON's comparisons, the four masks of sixteen bytes gathered
// at once.
template <char... bytes> std::uint64_t byteMaskByNeon(const char* text)
{
    static_assert(sizeof...(bytes) > 0);
    const auto equal = [&](std::size_t part) {
        const uint8x16_t block = vld1q_u8(reinterpret_cast<const std::uint8_t*>(text) + 16 * part);
        uint8x16_t any = vdupq_n_u8(0);
        ((any = vorrq_u8(any, vceqq_u8(block, vdupq_n_u8(static_cast<std::uint8_t>(bytes))))), ...);
        return any;
    };
    return bitsOfFour(equal(0), equal(1), equal(2), equal(3));
}
#endif

// The bytes equal to one of bytes among 64 bytes, in the fastest form the
// processor has.
template <char... bytes> std::uint64_t byteMask(const char* text)
{
#if defined(BINCONV_SSE2)
    return byteMaskBySse2<bytes...>(text);
#elif defined(BINCONV_NEON)
    return byteMaskByNeon<bytes...>(text);
#else
    return byteMaskByWords<bytes...>(text);
#endif
}

inline std::uint64_t commaMask(const char* bytes) { return byteMask<','>(bytes); }

#if defined(BINCONV_NEON)
// The number of bits set in mask with NEON: each byte's count at once
// (vcnt), then their sum. 32-bit ARM has no instruction of its own for it,
// and countBitsByWords takes 32 instructions there, on the two halves; this
// takes 7. (GCC compiles countBitsByWords into AArch64's count itself.)
inline unsigned countBitsByNeon(std::uint64_t mask)
{
    const uint8x8_t counts = vcnt_u8(vcreate_u8(mask));
#if defined(__aarch64__)
    return vaddv_u8(counts);
#else
    const uint16x4_t pairs = vpaddl_u8(counts);
    const uint16x4_t fours = vpadd_u16(pairs, pairs);
    return vget_lane_u16(vpadd_u16(fours, fours), 0);
#endif
}
#endif

// The number of bits set in mask, in the fastest form the processor has.
inline unsigned countBits(std::uint64_t mask)
{
#if defined(BINCONV_NEON)
    return countBitsByNeon(mask);
#else
    return countBitsByWords(mask);
#endif
}

// The commas among the left bytes at bytes, fewer than 64, as if the record's
// end that follows them were one more. (Out of line: once a record, and
// compiled into the scan's loop it has made the compiler pass every block
// through memory.)
[[gnu::noinline]] inline std::uint64_t commaMaskOfTail(const char* bytes, std::size_t left)
{
    char tail[64] = {};
    std::memcpy(tail, bytes, left);
    return commaMask(tail) | std::uint64_t { 1 } << left;
}

// Hands the value fields of record to fieldOperation, at most
// maxFieldsPerRecord of them, and returns how many it handed. Flattened: the
// operation is compiled into the scan (but for what it keeps out of line on
// purpose), so that the cursor stays in a register.
template <FieldOperation fieldOperation>
[[gnu::flatten]] unsigned forEachField(std::string_view record, LineCursor& out)
{
    // Every comma introduces one value field, so the text before the first
    // comma (the leading field) is never handed on.
    const auto* comma = static_cast<const char*>(std::memchr(record.data(), ',', record.size()));
    if (comma == nullptr)
        return 0;
    const char* const end = record.data() + record.size();
    const char* field = comma + 1;
    unsigned fieldCount = 0;
    // A local cursor, which the compiler keeps in a register: through a
    // reference, every character written would make it reload the cursor.
    LineCursor cursor = out;
    // (Flattened itself too: clang flattens only the calls written in a
    // flattened function, not those of the lambdas it calls.)
    const auto handField = [&](const char* fieldEnd) __attribute__((flatten))
    {
        fieldOperation(std::string_view(field, static_cast<std::size_t>(fieldEnd - field)), cursor);
        field = fieldEnd + 1;
    };
    // The record's end counts as the comma after its last field, so that every
    // field is handed at one place. A block's fields are handed without testing
    // the cap unless the block can reach it; the cap stops the scan, and the
    // rest of the record is never read.
    for (const char* block = field;; block += 64) {
        const auto left = static_cast<std::size_t>(end - block);
        const bool last = left < 64;
        std::uint64_t mask = last ? commaMaskOfTail(block, left) : commaMask(block);
        if (fieldCount + 64 < maxFieldsPerRecord) {
            fieldCount += countBits(mask);
            if constexpr (wordSize < 8) {
                // (A machine word of the mask at a time: on a 32-bit
                // processor, each step over all 64 bits takes two
                // instructions or more.)
                for (const char* half = block; mask != 0; mask >>= 32, half += 32)
                    for (auto bits = static_cast<std::uint32_t>(mask); bits != 0; bits &= bits - 1)
                        handField(half + lowestBit(bits));
            } else {
                for (; mask != 0; mask &= mask - 1)
                    handField(block + lowestBit(mask));
            }
        } else {
            for (; mask != 0; mask &= mask - 1) {
                handField(block + lowestBit(mask));
                if (++fieldCount == maxFieldsPerRecord) {
                    out = cursor;
                    return fieldCount;
                }
            }
        }
        if (last)
            break;
    }
    out = cursor;
    return fieldCount;
}

template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
void recordLine(std::string_view record, LineCursor& out)
{
    const unsigned fieldCount = forEachField<fieldOperation>(record, out);
    recordEndOperation(fieldCount, out);
}
