#pragma once

#include <string>
#include <string_view>

#include "recordloop/recordloop.h"

// The binary digits of n, most significant first, without leading zeros; a
// negative n gives "0" followed by the digits of its magnitude (-5 gives "0101").
std::string dec2bin(int n);

// digits cut to their first width characters, or followed by "0"s up to width.
std::string alignDigits(std::string digits, int width);

// The binary digits of value aligned to the left of exactly width characters:
// its leading digits, then zeros (5 gives "1010" at width 4).
std::string dec2binStr(int value, int width);

// Writes the 16-character field code of one value field and one space: a sign
// digit, a 4-character integer code and an 11-character fraction code.
void encodeField(std::string_view field, OutputLine& out);

// fixcode ends a record with nothing: the loop's line feed follows the last code.
void endCodeRecord(unsigned fieldCount, OutputLine& out);
