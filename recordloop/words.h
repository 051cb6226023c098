#pragma once

// Several bytes of text as one integer, for code that tests them at once with
// plain integer arithmetic (the "SWAR" tricks: SIMD within a register). Byte i
// of the text is always byte i of the word counted from its low end, whatever
// the machine's byte order. The plain forms of the kernels work a machine word
// at a time: eight bytes on a 64-bit processor, four on a 32-bit one, where
// every operation on 64 bits takes two instructions or more.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The machine's own word.
using Word = std::conditional_t<(sizeof(void*) >= 8), std::uint64_t, std::uint32_t>;
inline constexpr std::size_t wordSize = sizeof(Word);

// The sizeof(W) bytes at bytes as one word, byte i of the text in bits 8i to
// 8i+7.
template <typename W = Word> W wordAt(const char* bytes)
{
    W word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        W reversed = 0;
        for (unsigned i = 0; i < sizeof word; ++i, word >>= 8)
            reversed = static_cast<W>(reversed << 8 | (word & 0xFF));
        word = reversed;
    }
    return word;
}

// Every byte of a word set to byte.
template <typename W = Word> constexpr W everyByte(std::uint8_t byte)
{
    return static_cast<W>(W { ~W { 0 } / 0xFF } * byte);
}

// The top bit of every byte of word that is zero, and no other bit: the exact
// form of the zero-byte test (Hacker's Delight, 6-1; the common shorter one,
// (word - 0x01..) & ~word & 0x80.., can also flag a 0x01 byte above a zero).
template <typename W> constexpr W zeroBytes(W word)
{
    constexpr W low7 = everyByte<W>(0x7F);
    return static_cast<W>(~(((word & low7) + low7) | word | low7));
}

// The top bit of every byte of word that equals byte.
template <typename W> constexpr W bytesEqual(W word, std::uint8_t byte)
{
    return zeroBytes<W>(word ^ everyByte<W>(byte));
}

// The top bits of the bytes of a word gathered into its low bits, bit i for
// byte i: shifted to the bottom of each byte, one multiplication by 2^7 +
// 2^14 + ... moves byte i's bit up by 7 (n - i) places, into the top n bits of
// a word of n bytes, where they land side by side without carries.
template <typename W> constexpr unsigned gatherTopBits(W topBits)
{
    constexpr unsigned bytes = sizeof(W);
    constexpr W gather = [] {
        W sum = 0;
        for (unsigned k = 1; k <= bytes; ++k)
            sum |= W { 1 } << (7 * k);
        return sum;
    }();
    return static_cast<unsigned>(static_cast<W>((topBits >> 7) * gather) >> (7 * bytes));
}

// The index of the lowest set bit of a mask that is not zero. (std::countr_zero
// also handles zero, with a test the callers here never need.)
constexpr unsigned lowestBit(std::uint32_t mask)
{
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctz(mask));
#else
    return static_cast<unsigned>(std::countr_zero(mask));
#endif
}

constexpr unsigned lowestBit(std::uint64_t mask)
{
    // (On a 32-bit processor the compiler's own form is a library call.)
    if constexpr (wordSize < 8) {
        const auto low = static_cast<std::uint32_t>(mask);
        return low != 0 ? lowestBit(low) : 32 + lowestBit(static_cast<std::uint32_t>(mask >> 32));
    }
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_ctzll(mask));
#else
    return static_cast<unsigned>(std::countr_zero(mask));
#endif
}

// The number of bits set in mask, summed in pairs, fours and eights of bits
// and then all bytes at once by a multiplication (Hacker's Delight, 5-1), a
// word at a time: std::popcount is a library call on processors without an
// instruction for it, x86-64 among them.
template <typename W> constexpr unsigned countWordBits(W mask)
{
    mask -= (mask >> 1) & everyByte<W>(0x55);
    mask = (mask & everyByte<W>(0x33)) + ((mask >> 2) & everyByte<W>(0x33));
    mask = (mask + (mask >> 4)) & everyByte<W>(0x0F);
    return static_cast<unsigned>(static_cast<W>(mask * everyByte<W>(1)) >> (8 * sizeof(W) - 8));
}

constexpr unsigned countBitsByWords(std::uint64_t mask)
{
    if constexpr (wordSize < 8)
        return countWordBits(static_cast<std::uint32_t>(mask))
            + countWordBits(static_cast<std::uint32_t>(mask >> 32));
    return countWordBits(mask);
}
