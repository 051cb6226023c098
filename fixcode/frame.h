#pragma once

// The frame around a field's body: what strtod and atoi read past before a
// number, and the quotes that spreadsheets put around values. One rule, over
// one table of byte classes, for every reader:
//
//   white space  strtod and atoi skip it (space, "\t", "\n", "\v", "\f", "\r");
//   a sign       "+" or "-"; only a minus here can make the value below zero;
//   a quote      after it strtod and atoi read nothing: the sign digit is 0
//                and the integer part 0, whatever the quotes hold; inside
//                them, white space and a sign are passed over too, so that
//                the readers find the number whose fraction the code shows.
//
// The body starts after the frame, and the readers read its number as far as
// strtod and atoi do, whatever follows it (white space, a closing quote, a
// carriage return, "%", " kg", "D+00"). What follows changes nothing in the
// code but a field's own text, which the code writer takes from the field
// itself, and the fraction where the field's first point comes after a body
// without digits ("$12.50"). So " -3.5 " is read as the -3.5 after a space:
// its sign digit is 1 and, since the definition takes a negative field's
// first character for its sign, its integer text keeps the minus ("-3");
// "\"-3.5\"" reads no value, and shows only the fraction 5.

#include <array>
#include <cstddef>
#include <cstdint>

#include "fixcode/reading.h"

namespace numberscan {

// The classes of a byte, bits of one table entry (white space and a sign in
// the lowest two, so that a frame's length is their sum).
enum ByteClass : std::uint8_t {
    whiteSpace = 1, // what strtod and atoi skip before a number
    signByte = 2, // "+" and "-"
    quoteByte = 4, // "\""
    digitByte = 8, // "0" to "9"
};

// (strtod skips a line feed too, but a field never holds one: left out, the
// line feed that may follow a field never counts as its white space.)
constexpr std::array<std::uint8_t, 256> byteClasses = [] {
    std::array<std::uint8_t, 256> classes {};
    for (const char c : { ' ', '\t', '\v', '\f', '\r' })
        classes[static_cast<unsigned char>(c)] = whiteSpace;
    classes['+'] = classes['-'] = signByte;
    classes['"'] = quoteByte;
    for (unsigned char c = '0'; c <= '9'; ++c)
        classes[c] = digitByte;
    return classes;
}();

constexpr unsigned classOf(char c) { return byteClasses[static_cast<unsigned char>(c)]; }

constexpr bool isCSpace(char c) { return (classOf(c) & whiteSpace) != 0; }

constexpr bool isDigit(char c) { return (classOf(c) & digitByte) != 0; }

// White space or a sign: what may start a frame with a minus sign, and what
// atoi reads past before the digits of a part after a point without digits
// ("5. 3", "5.-3"), which only the general reader reads.
constexpr bool isSpaceOrSign(char c) { return (classOf(c) & (whiteSpace | signByte)) != 0; }

// "0" to "9", "a" to "f" and "A" to "F" (the bit 0x20 makes "A" "a").
constexpr bool isHexDigit(char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// Every byte of a frame is below "0": a reader that weighs a field's bytes as
// digits reads a frame as zeros.
static_assert([] {
    for (unsigned c = '0'; c < byteClasses.size(); ++c)
        if ((byteClasses[c] & (whiteSpace | signByte | quoteByte)) != 0)
            return false;
    return true;
}());

// What the frame of a field is and what it changes in the code. (Flags as
// words of 0 or 1: bytes would be packed into one register and taken apart
// again at every use.)
struct Frame {
    unsigned body = 0; // where the body starts, after the frame
    unsigned minus = 0; // a minus sign that strtod reads (before no quote)
    unsigned spaced = 0; // white space before that sign
    unsigned quoted = 0; // a quote: nothing is read, the value and the integer are 0
};

// Where the white space from byte at of text ends.
constexpr unsigned pastWhiteSpace(const char* text, unsigned at)
{
    while (isCSpace(text[at]))
        ++at;
    return at;
}

// The frame of the bytes at text, by the rule above. (The byte after a field
// is a comma, a line feed or zero: none of them is white space in the table,
// a sign or a quote, so no test of the size is needed.)
inline Frame frameOf(const char* text)
{
    Frame frame;
    unsigned at = pastWhiteSpace(text, 0);
    frame.spaced = unsigned { at != 0 };
    frame.minus = unsigned { text[at] == '-' };
    at += unsigned { (classOf(text[at]) & signByte) != 0 };
    if (text[at] == '"') {
        frame.quoted = 1;
        frame.minus = 0;
        at = pastWhiteSpace(text, at + 1);
        at += unsigned { (classOf(text[at]) & signByte) != 0 };
    }
    frame.body = at;
    return frame;
}

// Which frames a reader takes, so that the code compiled into the record scan
// stays small and the others are read out of line: a minus sign at most;
// white space and then a sign at most, in records of mostly such frames
// (spaced: found at once) or of a few (simple: a minus sign tested first);
// or any.
enum class Frames { minus, simple, spaced, any };

// The frame of white space and then a sign at most, of the bytes at text.
// (White space of any length, as fixed-width columns have it: with a byte of
// it at most here, "  -9.071283832200887218e+02 " went out of line, 150
// instructions a field on x86-64 in place of 54.)
[[gnu::always_inline]] inline Frame spacedFrameOf(const char* text)
{
    unsigned at = classOf(text[0]) & whiteSpace;
    if ((classOf(text[at]) & whiteSpace) != 0) [[unlikely]]
        at = pastWhiteSpace(text, at);
    const unsigned body = at + ((classOf(text[at]) & signByte) >> 1);
    return Frame {
        .body = body, .minus = unsigned { text[at] == '-' }, .spaced = unsigned { at != 0 }
    };
}

// read(frame, whole) for the field's frame, by the rule for the frames a
// reader takes (with Frames::any, the frame given where the caller has found
// it already): whole tells whether the frame is known to be the field's
// whole frame. A reader of a minus sign or a simple frame checks one that is
// not (frameIsAll) only where its body is not a bare number: a bare number's
// first byte starts no frame, which proves the frame whole. With
// Frames::simple, read is compiled twice: for the frame of a minus sign at
// most (most fields), which one test proves whole, and for the others.
template <Frames frames, typename Read>
[[gnu::always_inline]] inline bool readInFrame(
    const char* text, const Read& read, const Frame* given = nullptr)
{
    const unsigned minus = unsigned { text[0] == '-' };
    constexpr unsigned startsFrame = whiteSpace | signByte | quoteByte;
    if constexpr (frames == Frames::minus) {
        return read(Frame { .body = minus, .minus = minus }, false);
    } else if constexpr (frames == Frames::simple) {
        if ((classOf(text[minus]) & startsFrame) == 0) [[likely]]
            return read(Frame { .body = minus, .minus = minus }, true);
        return read(spacedFrameOf(text), false);
    } else if constexpr (frames == Frames::spaced) {
        return read(spacedFrameOf(text), false);
    } else {
        return read(given != nullptr ? *given : frameOf(text), true);
    }
}

// Whether readInFrame's frame is the field's whole frame: a minus sign at
// most is, unless white space or a plus sign comes first; white space and a
// sign are, unless more white space follows. (Any other byte after them
// starts no number, for strtod either: "- 1", "+-1", "\"-1\"".)
template <Frames frames>
[[gnu::always_inline]] inline bool frameIsAll(const char* text, const Frame& frame)
{
    if constexpr (frames == Frames::minus)
        return (classOf(text[0]) & whiteSpace) == 0 && text[0] != '+';
    else
        return !isCSpace(text[frame.body]);
}

// What the frame makes of a reading of its body, given whether the body's
// number is not zero once rounded (an infinity is not), and whether it is a
// number that rounding made zero: the value is below zero only after the
// frame's minus sign; the integer text keeps that sign where white space
// comes first (" -3.5" gives -3: the definition takes a negative field's
// first character for its sign) or where the value is not below zero
// (-1.5e-400 gives -1; for a number of zeros it does not matter); and in
// quotes the integer is 0.
inline void applyFrame(const Frame& frame, bool nonZero, bool roundedToZero, NumberReading& reading)
{
    reading.negative = (frame.minus & unsigned { nonZero }) != 0;
    reading.integerBelowZero = (frame.minus & (frame.spaced | unsigned { roundedToZero })) != 0;
    const std::uint32_t kept = frame.quoted - 1;
    reading.integerMagnitude &= kept;
    reading.integerLeadingBits &= kept;
}

} // namespace numberscan
