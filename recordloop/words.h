#pragma once

// Eight bytes of text as one integer, for code that tests several bytes at
// once with plain integer arithmetic (the "SWAR" tricks: SIMD within a
// register). Byte i of the text is always byte i of the word counted from its
// low end, whatever the machine's byte order.

#include <bit>
#include <cstdint>
#include <cstring>

// The eight bytes at bytes as one word, byte i of the text in bits 8i to 8i+7.
inline std::uint64_t wordAt(const char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t reversed = 0;
        for (unsigned i = 0; i < 8; ++i, word >>= 8)
            reversed = reversed << 8 | (word & 0xFF);
        word = reversed;
    }
    return word;
}

// Every byte of a word set to byte.
constexpr std::uint64_t everyByte(std::uint8_t byte) { return 0x0101010101010101ULL * byte; }

// The top bit of every byte of word that is zero, and no other bit: the exact
// form of the zero-byte test (Hacker's Delight, 6-1; the common shorter one,
// (word - 0x01..) & ~word & 0x80.., can also flag a 0x01 byte above a zero).
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & low7) + low7) | word | low7);
}

// The top bit of every byte of word that equals byte.
constexpr std::uint64_t bytesEqual(std::uint64_t word, std::uint8_t byte)
{
    return zeroBytes(word ^ everyByte(byte));
}

// The top bits of the eight bytes of a word gathered into its low eight bits,
// bit i for byte i: shifted to the bottom of each byte, one multiplication
// moves each into the top byte, where they land side by side without carries.
constexpr unsigned gatherTopBits(std::uint64_t topBits)
{
    constexpr std::uint64_t gather = 0x0102040810204080ULL;
    return static_cast<unsigned>(((topBits >> 7) * gather) >> 56);
}

// The index of the lowest set bit of a mask that is not zero. (std::countr_zero
// also handles zero, with a test the callers here never need.)
constexpr unsigned lowestBit(std::uint64_t mask)
{
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctzll(mask));
#else
    return static_cast<unsigned>(std::countr_zero(mask));
#endif
}

// The number of bits set in mask, summed in pairs, fours and eights of bits
// and then all bytes at once by a multiplication (Hacker's Delight, 5-1):
// std::popcount is a library call on x86-64 processors without the
// instruction for it.
constexpr unsigned countBits(std::uint64_t mask)
{
    mask -= (mask >> 1) & 0x5555555555555555ULL;
    mask = (mask & 0x3333333333333333ULL) + ((mask >> 2) & 0x3333333333333333ULL);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<unsigned>((mask * 0x0101010101010101ULL) >> 56);
}
