#pragma once

#include <random>
#include <string>
#include <vector>

namespace testsupport {

// The value fields of one record, split the plain way: every comma introduces
// a field running to the next comma or the end; at most 783 are kept.
std::vector<std::string> referenceFields(const std::string& record);

// The records of an input: the text before each line feed, and after the last.
std::vector<std::string> referenceRecords(const std::string& input);

// flagrow's line for one record, without its line feed.
std::string referenceFlagLine(const std::string& record);

// A record of random fields from bytes that stress the converters: digits,
// points, signs, white space, carriage returns, NUL and bytes above 0x7F.
std::string randomRecord(std::mt19937& random, std::size_t maxFields);

// One random field of the same bytes, sometimes a long run of digits.
std::string randomField(std::mt19937& random);

} // namespace testsupport
