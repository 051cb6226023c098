#pragma once

#include <string>
#include <string_view>

#include "fixcode/numberscan.h"
#include "recordloop/recordloop.h"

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
// way: the definition that encodeField's fast paths are held to.
std::string fieldCode(std::string_view field);

// Writes the code of one value field and one space (what fieldCode gives).
void encodeField(std::string_view field, LineCursor& out);

// The same, trying the short-number reader before the test for plain digits
// (which it takes too): faster on short decimals with integers mixed among
// them (-7 among -12.625), on which that test would go either way at random
// and the processor would guess it wrong.
void encodeFieldNumbersFirst(std::string_view field, LineCursor& out);

// fixcode ends a record with nothing: the loop's line feed follows the last code.
void endCodeRecord(unsigned fieldCount, LineCursor& out);

// fixcode's line of one record through either field operation, each compiled
// once, beside them, so that the tests and the benchmark use the very code the
// program runs.
extern template void recordLine<encodeField, endCodeRecord>(
    std::string_view record, LineCursor& out);
extern template void recordLine<encodeFieldNumbersFirst, endCodeRecord>(
    std::string_view record, LineCursor& out);

// Whether the first judgedBytes of a record show mostly short decimals:
// minJudgedDecimals points or more (so numbers of twelve characters or less
// on average, whatever integers come between them), and a point in at least
// half of the fields that begin there. (A file's records are alike, and a
// wrong guess costs only time.)
inline constexpr std::size_t judgedBytes = 64;
inline constexpr unsigned minJudgedDecimals = 5;
bool mostlyShortDecimals(std::string_view record);

// fixcode's line of one record: its fields through encodeFieldNumbersFirst
// when it has mostly short decimals, through encodeField otherwise.
void codeLine(std::string_view record, LineCursor& out);

// encodeField's fast paths. Each writes fieldCode(field) at code and returns
// true for the fields it takes (and may write scratch bytes after the code, up
// to maxFieldOutput bytes from code in all), and writes nothing and returns
// false for the others. The field must have recordSlack readable bytes on either side.

// Takes any field: the general path, for the fields that no other takes (text
// such as NA, hex and inf forms, leading white space). Without a heap
// allocation for fields of up to 63 bytes. Kept out of line by encodeField, so
// that the other paths stay small enough to be compiled into the record scan.
[[gnu::noinline]] bool encodeAnyField(std::string_view field, char* code);

// Takes fields of up to four digits, such as pixel values.
bool encodeDigits(std::string_view field, char* code);

// Takes the short numbers that numberscan::readShortNumber reads.
bool encodeShortNumber(std::string_view field, char* code);

// Takes the short numbers with a tail after the mantissa, an exponent or a
// carriage return (8.33121e-05, -2.5 at the end of a CR LF line), that the
// early form of numberscan::readShortNumber reads. Kept out of line by
// encodeField: a second try, for the fields that encodeShortNumber declines,
// which would otherwise make the first one's code worse.
[[gnu::noinline]] bool encodeShortNumberWithTail(std::string_view field, char* code);

// Takes the numbers that numberscan::readNumber reads, given the classes of the
// field's bytes (numberscan::classifyField).
bool encodeNumber(std::string_view field, const numberscan::ByteClasses& classes, char* code);
