#pragma once

// fixcode: every value field becomes a 16-character code and a space.
//
// The definition comes first: fieldCode builds a field's code the plain way,
// with dec2binStr and leadingInt, and every path below writes exactly what it
// writes (the tests and the fuzz targets hold each one to it by name).
//
// The road of a field. The record loop hands it to encodeField, which tries
// these paths in this order; the first that takes the field writes its code:
//
//   encodeDigits        up to four plain digits (pixel values, and empty
//                       fields): the text itself is the integer code;
//   encodeShortNumber   a number of up to twelve characters without an
//                       exponent, up to nine digits a part (-12.625, -7,
//                       -0.000276316: all that %g writes but its exponents),
//                       read by vector multiply-adds with no branch on where
//                       the sign, the point and the digits fall;
//   encodeNumber        a number of up to 32 characters, with or without an
//                       exponent or a final carriage return (1.5e-05,
//                       -9.071283832200887218e+02, -2.5 at the end of a CR LF
//                       line), read over a classification of its bytes;
//   encodeAnyField      anything else (NA, hex and inf forms, leading white
//                       space): the definition's steps, with strtod.
//
// The first two share one scan of the field's first 16 bytes and see only
// fields of up to twelve. codeLine judges each record by its first 64 bytes:
// a record of mostly short decimals goes through encodeFieldNumbersFirst,
// which swaps the first two, since the integers among its decimals (-7 among
// -12.625) would make the test for plain digits go either way at random, and
// the processor would guess it wrong.
//
// numberscan.h reads the numbers; its kernels come in a vector and a plain
// form, chosen by one line each.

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
// after it a comma or the record's end (so that for an empty field, whose
// first and last bytes are read all the same, neither can be a minus sign or
// a carriage return).

// Takes fields of up to four digits, such as pixel values.
bool encodeDigits(std::string_view field, char* code);

// Takes the short numbers that numberscan::readShortNumber reads.
bool encodeShortNumber(std::string_view field, char* code);

// Takes the numbers that numberscan::readNumber reads, given the classes of the
// field's bytes (numberscan::classifyField).
bool encodeNumber(std::string_view field, const numberscan::ByteClasses& classes, char* code);

// Takes any field: the general path, for the fields that no other takes.
// Without a heap allocation for fields of up to 63 bytes. Kept out of line by
// encodeField, so that the other paths stay small enough to be compiled into
// the record scan.
[[gnu::noinline]] bool encodeAnyField(std::string_view field, char* code);

// Writes the code of one value field and one space (what fieldCode gives),
// through the paths in the order above.
void encodeField(std::string_view field, LineCursor& out);

// The same, trying encodeShortNumber before encodeDigits (it takes their
// integers too).
void encodeFieldNumbersFirst(std::string_view field, LineCursor& out);

// Takes the numbers that the number readers take with white space on either
// side, a plus sign before or quotes around them (" -3.5", "2.5 ", "+1",
// "\"0.25\"").
bool encodePaddedNumber(std::string_view field, char* code);

// The same for a record of mostly padded numbers: encodePaddedNumber, then
// encodeAnyField, for a field with padding; encodeFieldNumbersFirst's paths
// for one without.
void encodeFieldPadded(std::string_view field, LineCursor& out);

// fixcode ends a record with nothing: the loop's line feed follows the last code.
void endCodeRecord(unsigned fieldCount, LineCursor& out);

// fixcode's line of one record through either field operation, each compiled
// once, beside them, so that the tests and the benchmark use the very code the
// program runs.
extern template void recordLine<encodeField, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern template void recordLine<encodeFieldNumbersFirst, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern template void recordLine<encodeFieldPadded, endCodeRecord>(
    std::string_view record, LineCursor& out);

// What the first judgedBytes of a record show of its fields, for the order of
// their paths: mostly padded numbers (white space, a plus sign or quotes on
// either side of the commas of at least half of the fields, where the first
// has them); mostly short decimals (enough points, of fields of twelve
// characters or less on average, and a point in at least half of the fields
// that begin there); or neither. A record shorter than half of judgedBytes is
// not judged (it has a few fields at most), and no byte after a record's end
// counts. (A file's records are alike, and a wrong guess costs only time.)
inline constexpr std::size_t judgedBytes = 64;
enum class RecordShape { plain, shortDecimals, padded };
RecordShape judgeRecord(std::string_view record);

// fixcode's line of one record: its fields through encodeFieldNumbersFirst
// when it has mostly short decimals, through encodeFieldPadded when they are
// mostly padded, through encodeField otherwise.
void codeLine(std::string_view record, LineCursor& out);
