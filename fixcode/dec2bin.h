#pragma once

// fixcode: every value field becomes a 16-character code and a space.
//
// The definition comes first: fieldCode builds a field's code the plain way,
// with dec2binStr and leadingInt, and every path below writes exactly what it
// writes (the tests and the fuzz targets hold each one to it by name).
//
// The road of a record. codeLine judges it by its first 64 bytes (judgeRecord)
// and hands its fields to one of five operations, which try the same paths in
// different orders: encodeField for most records, encodeFieldNumbersFirst for
// records of mostly short decimals (the integers among them, -7 among -12.625,
// would make the test for plain digits go either way at random, and the
// processor would guess it wrong), encodeFieldExponentsFirst for those of
// mostly short numbers with exponents (-1.234e+05, as %e and %g write them),
// encodeFieldPadded for records of mostly padded numbers (" -3.5", "+2",
// "\"0.25\""), and encodeFieldSpacedAfter for those whose padding is only white
// space after the numbers ("2.5 "). The first path that takes a field writes
// its code:
//
//   fields of up to twelve bytes:
//     encodeDigits       up to four plain digits (pixel values, and empty
//                        fields): the text itself is the integer code;
//     encodeShortNumber  an optional minus sign and up to nine digits on
//                        either side of a point (-12.625, -0.000276316: all
//                        that %g writes but its exponents), or at most four
//                        characters without one (-7), read by multiply-adds
//                        with no branch on where the sign, the point and the
//                        digits fall (skipped in most records for a field
//                        with neither a digit nor a point in its first two
//                        bytes, or on the plain form that starts with a byte
//                        after the digits: a text, or "-" for a gap);
//     then, out of line (encodeOtherShortField):
//     encodeShortText    a text without a point whose first bytes tell its
//                        sign (NA, words, dates, counters, nan, -inf): the
//                        sign digit and its own text;
//     encodeShortNumberWithTail
//                        a short number followed by an exponent of at most
//                        two digits or a final carriage return (1.5e-05,
//                        -2.5 at the end of a CR LF line): the short reader,
//                        up to the tail, which changes nothing in the code
//                        (in records of exponents the first path of all);
//     encodeNumber       what is left that starts as a number does, below;
//     encodeAnyField     anything else;
//   longer fields:
//     encodeNumber       an optional minus sign, digits with at most one
//                        point, an optional exponent of one to four digits
//                        and a final carriage return, up to 32 bytes
//                        (1.5e-05, -9.071283832200887218e+02, -2.5 at the end
//                        of a CR LF line), read over a classification of its
//                        bytes; it declines the rare number on the edge of
//                        underflowing to zero;
//     encodeAnyField     anything else: the general reader, a byte at a time,
//                        with strtod only for that edge (and, on a processor
//                        without a vector set, every longer field at once);
//   in a record of padded numbers, a field with padding:
//     encodePaddedNumber a short number after one byte of white space or a
//                        plus sign, or in quotes, by the short reader; any
//                        other number inside the padding through the readers
//                        above; then encodeAnyField. A field without padding
//                        takes encodeFieldNumbersFirst's paths;
//   in a record of numbers with white space after them, any field:
//                        encodeFieldNumbersFirst's paths for the text before
//                        its white space, and the whole field's text for the
//                        integer code of one without a point.
//
// The two short paths each ask for the field's bytes (Form::digits and
// Form::scan): on the vector forms both are one comparison, which the
// compiler makes once; the plain form's digit test reads one word. The
// operations run each path compiled into them (encodeDigitsHere and the
// like); the names above are the same paths as entry points for the tests.
//
// The readers have a file each: shortreader.h, numberreader.h and
// anyreader.h, over reading.h, which they share. The kernels of the first two
// come in an SSE2, a NEON and a plain form, chosen by one line each (not every
// kernel has all three: recordloop/vectors.h has the table). On 32-bit ARM
// this code is compiled twice, plain and for NEON, and a run takes one copy
// (recordloop/neonchoice.h).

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
// after it a comma or what follows the record (its line feed, or zeros). So
// for an empty field, whose first and last bytes are read all the same,
// neither can be a minus sign or a carriage return, and a run of digits,
// points or letters ends at the field's end unasked.

// Takes fields of up to four digits, such as pixel values.
bool encodeDigits(std::string_view field, char* code);

// Takes the short numbers that numberscan::readShortNumber reads.
bool encodeShortNumber(std::string_view field, char* code);

// Takes the fields of up to twelve bytes that are a short number, as
// numberscan::readShortNumber reads it, followed by an exponent of at most two
// digits or by a carriage return that is the field's last byte.
bool encodeShortNumberWithTail(std::string_view field, char* code);

// Takes the fields of up to twelve bytes without a point whose first bytes
// tell how strtod reads their sign (see the road above).
bool encodeShortText(std::string_view field, char* code);

// Takes the numbers that numberscan::readNumber reads, given the classes of the
// field's bytes (numberscan::classifyField).
bool encodeNumber(std::string_view field, const numberscan::ByteClasses& classes, char* code);

// Takes the numbers that the number readers take with white space on either
// side, a plus sign before or quotes around them (" -3.5", "2.5 ", "+1",
// "\"0.25\"").
bool encodePaddedNumber(std::string_view field, char* code);

// Takes any field: the general path, for the fields that no other takes
// (numberscan::readAnyField). Without a heap allocation for fields of up to 63
// bytes. Kept out of line, so that the other paths stay small enough to be
// compiled into the record scan.
[[gnu::noinline]] bool encodeAnyField(std::string_view field, char* code);

// Writes the code of one value field and one space (what fieldCode gives),
// through the paths in the order above.
void encodeField(std::string_view field, LineCursor& out);

// The same, trying encodeShortNumber before encodeDigits (it takes their
// integers too).
void encodeFieldNumbersFirst(std::string_view field, LineCursor& out);

// The same, trying encodeShortNumberWithTail first, then encodeShortNumber
// and encodeDigits.
void encodeFieldExponentsFirst(std::string_view field, LineCursor& out);

// The same for a record of mostly padded numbers: encodePaddedNumber, then
// encodeAnyField, for a field with padding; encodeFieldNumbersFirst's paths
// for one without.
void encodeFieldPadded(std::string_view field, LineCursor& out);

// The same for a record of numbers with white space after them and none
// before (a column aligned on the left): every field takes
// encodeFieldNumbersFirst's paths without the white space after it, and a
// field without a point keeps its whole text for its integer code.
void encodeFieldSpacedAfter(std::string_view field, LineCursor& out);

// fixcode ends a record with nothing: the loop's line feed follows the last code.
void endCodeRecord(unsigned fieldCount, LineCursor& out);

// fixcode's line of one record through each field operation, each compiled
// once, beside them, so that the tests and the benchmark use the very code the
// program runs.
extern template void recordLine<encodeField, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern template void recordLine<encodeFieldNumbersFirst, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern template void recordLine<encodeFieldExponentsFirst, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern template void recordLine<encodeFieldPadded, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern template void recordLine<encodeFieldSpacedAfter, endCodeRecord>(
    std::string_view record, LineCursor& out);

// What the first judgedBytes of a record show of its fields, for the order of
// their paths: mostly padded numbers (white space, a plus sign or quotes on
// either side of the commas of at least half of the fields, where the first has
// them), and among those, numbers with only white space after them (no padding
// after a comma, nor a quote or a plus sign before one); mostly short decimals
// (enough points, of fields of twelve characters or less on average, and a
// point in at least half of the fields that begin there), and among those,
// short numbers with exponents (an e or an E in at least half of the fields as
// well); or neither. A record shorter than half of judgedBytes is not judged
// (it has a few fields at most), and no byte after a record's end counts. (A
// file's records are alike, and a wrong guess costs only time.)
inline constexpr std::size_t judgedBytes = 64;
enum class RecordShape { plain, shortDecimals, shortExponents, padded, spacedAfter };
RecordShape judgeRecord(std::string_view record);

// fixcode's line of one record: its fields through encodeFieldNumbersFirst
// when it has mostly short decimals, through encodeFieldExponentsFirst when
// those have exponents, through encodeFieldPadded when they are
// mostly padded, through encodeFieldSpacedAfter when that padding is only
// white space after them, through encodeField otherwise.
void codeLine(std::string_view record, LineCursor& out);

#if defined(BINCONV_NEON_COPY)
// The same compiled for NEON, on 32-bit ARM (recordloop/neonchoice.h).
namespace withneon {
void codeLine(std::string_view record, LineCursor& out);
}
#endif
