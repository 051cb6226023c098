#pragma once

// fixcode: every value field becomes a 16-character code and a space.
//
// The definition comes first: fieldCode (dec2bin.cpp), the plain way
// (dec2binStr, leadingInt); the tests and fuzz targets hold every path to it.
//
// A field's road. The frame (frame.h: white space, a sign, quotes) is found
// by one rule over one table of byte classes; the body after it goes to the
// readers, which read its number as far as strtod and atoi do; one writer
// puts the code (codewriter.h). codeLine (codeline.cpp) judges a record by
// its first 64 bytes and hands its fields to encodeField; where they are
// mostly short decimals, to encodeFieldNumbersFirst, which tries the short
// reader first (the own text after it) with the frames and tails the judge
// saw compiled in; and where white space pads them beyond twelve bytes, to
// encodeFieldPadded, which picks the reader by the body's size after the
// frame. The first path that takes a field writes its code:
//
//   encodeDigits       up to four plain digits (pixels, empty fields): the
//                      text itself is the integer code;
//   encodeOwnText      no point, and after a minus sign no digit or an
//                      integer (-42, -1e+05, NA, words, dates, -nan): the own
//                      text, and the sign digit 1 only for -inf and a negative
//                      integer that is not zero;
//   encodeShortNumber  up to twelve bytes with a point (a minus sign or
//                      padding and twelve in judged records, and integers
//                      where they mix them): the short reader (shortreader.h);
//   encodeNumber       up to 32 bytes: the number reader (numberreader.h),
//                      over a classification of the body's bytes;
//   encodeAnyField     any field: the general reader (anyreader.h), a byte at
//                      a time, with strtod only where rounding at the bottom
//                      of the double range decides the sign.
//
// The operations compile in the commonest frames only (a minus sign; white
// space and a sign, where the judge saw frames) and the judged ones no tail
// unless the judge saw tails; the rest goes out of line (encodeOtherField) to
// the same readers with any frame. A reader declines only what a later one
// must tell: a hexadecimal number or an exponent that may reach zero after a
// minus sign, a sign after the point, and (the short reader) a point after a
// minus sign's zeros. Without a vector set, longer fields go to the general
// reader. The kernels have SSE2, NEON and plain forms (recordloop/vectors.h);
// 32-bit ARM builds it twice, plain and for NEON (recordloop/neonchoice.h).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "recordloop/recordloop.h"

namespace numberscan {
struct ByteClasses;
}

// The binary digits of n, most significant first, without leading zeros; a
// negative n gives "0" followed by the digits of its magnitude (-5 gives "0101").
std::string dec2bin(int n);

// The binary digits of value aligned to the left of exactly width characters:
// its leading digits, then zeros (5 gives "1010" at width 4).
std::string dec2binStr(int value, int width);

// The leading decimal integer of text as atoi reads it (white space, a sign,
// digits), except that values beyond the int range saturate to its ends.
int leadingInt(std::string_view text);

// The 16-character code of one value field and the space after it, the plain
// way: the definition that encodeField's paths are held to.
std::string fieldCode(std::string_view field);

// The paths. Each writes fieldCode(field) at code and returns true for the
// fields it takes (and may write scratch bytes after the code, up to
// maxFieldOutput bytes from code in all), and writes nothing and returns false
// for the others. The field must be one the record loop hands on: recordSlack
// readable bytes on either side, the byte before it its comma and the one
// after it a comma or what follows the record (its line feed, or zeros).

// Takes the fields of up to four digits, such as pixel values.
bool encodeDigits(std::string_view field, char* code);

// Takes the fields without a point whose frame has no minus sign, or whose
// body does not start with a digit, or (in a field of up to 16 bytes) starts
// with an integer, decimal or hexadecimal, whose exponent, if any, leaves it
// clearly zero or not: not on the edge of the smallest double, of up to four
// digits after "e-", and no binary one.
bool encodeOwnText(std::string_view field, char* code);

// Takes the fields of up to twelve bytes with a point that
// numberscan::readShortNumber reads.
bool encodeShortNumber(std::string_view field, char* code);

// Takes the fields of up to 32 bytes that numberscan::readNumber reads, given
// the classes of the field's bytes (numberscan::classifyField).
bool encodeNumber(std::string_view field, const numberscan::ByteClasses& classes, char* code);

// Takes any field: the general path (numberscan::readAnyField). Without a
// heap allocation for fields of up to 63 bytes. Kept out of line, so that the
// other paths stay small enough to be compiled into the record scan.
[[gnu::noinline]] bool encodeAnyField(std::string_view field, char* code);

// Writes the code of one value field and one space (what fieldCode gives),
// through the paths in the order above.
void encodeField(std::string_view field, LineCursor& out);

// The same, trying encodeShortNumber first (then encodeOwnText), with the
// short and the number reader compiled in for the shape of a record that
// judgeRecord finds, numbersFirstShape(shape) of the operations below: for a
// frame of a minus sign at most (or framed, of white space and a sign), for
// bare numbers (or tailed, for numbers followed by more), and for numbers
// with a point (or with integers, for integers too); any other field takes
// the readers out of line.
inline constexpr std::size_t numbersFirstShapes = 8;
extern const std::array<FieldOperation, numbersFirstShapes> encodeFieldNumbersFirst;

// The same for records of padded numbers (judgeRecord's framed shape without
// short decimals), which fixed-width columns have: after white space and a
// sign, a body of up to twelve bytes goes to the own text or the short
// reader, a longer one to the own text or the number reader.
void encodeFieldPadded(std::string_view field, LineCursor& out);

// fixcode ends a record with nothing: the loop's line feed follows the last code.
void endCodeRecord(unsigned fieldCount, LineCursor& out);

// fixcode's line of one record through each field operation, each compiled
// once, beside them, so that the tests and the benchmark use the very code the
// program runs.
extern template void recordLine<encodeField, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern const std::array<LineBuilder, numbersFirstShapes> numbersFirstLines;
extern template void recordLine<encodeFieldPadded, endCodeRecord>(
    std::string_view record, LineCursor& out);

// What the first judgedBytes of a record show of its fields, for their paths:
// whether they are padded numbers (framed only, not short decimals: the first
// value field is longer than twelve bytes, but its body after white space or
// a plus sign, and a sign, is not); whether they are mostly short decimals
// (five points or more, and a point for at least every other field that
// begins there), and among those, whether at least every other field has a
// frame (white space or a plus sign after its comma), whether any has a tail
// (a byte but a digit, a point or a comma right after a digit or a point: an
// exponent, a closing quote, "%", " kg", white space after a number; or a
// second point), and whether any between two commas has no point (an integer,
// "NA"). A record shorter than half of judgedBytes is not judged (it has a
// few fields at most), and no byte after a record's end counts. (A file's
// records are alike, and a wrong guess costs only time.)
inline constexpr std::size_t judgedBytes = 64;
struct RecordShape {
    bool shortDecimals = false;
    bool framed = false;
    bool tailed = false;
    bool integers = false;
    friend bool operator==(const RecordShape&, const RecordShape&) = default;
};
RecordShape judgeRecord(std::string_view record);

// The index of a shape's operation in encodeFieldNumbersFirst and
// numbersFirstLines, and the shape of an index.
constexpr std::size_t numbersFirstShape(const RecordShape& shape)
{
    return std::size_t { shape.framed } + 2 * std::size_t { shape.tailed }
    + 4 * std::size_t { shape.integers };
}
constexpr RecordShape numbersFirstShapeAt(std::size_t index)
{
    return { .shortDecimals = true,
        .framed = (index & 1) != 0,
        .tailed = (index & 2) != 0,
        .integers = (index & 4) != 0 };
}
static_assert([] {
    for (std::size_t index = 0; index < numbersFirstShapes; ++index)
        if (numbersFirstShape(numbersFirstShapeAt(index)) != index)
            return false;
    return true;
}());

// fixcode's line of one record: its fields through encodeFieldPadded when
// they are padded numbers, through encodeFieldNumbersFirst when it has mostly
// short decimals, as framed and tailed as they are, and through encodeField
// otherwise.
void codeLine(std::string_view record, LineCursor& out);

#if defined(BINCONV_NEON_COPY)
// The same compiled for NEON, on 32-bit ARM (recordloop/neonchoice.h).
namespace withneon {
void codeLine(std::string_view record, LineCursor& out);
}
#endif
