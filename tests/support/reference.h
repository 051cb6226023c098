#pragma once

#include <random>
#include <string>
#include <string_view>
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

// Calls check with every text of up to maxSize characters of alphabet, the
// shorter first, until check returns false.
template <typename Check>
void forEveryArrangement(std::string_view alphabet, std::size_t maxSize, Check check)
{
    std::string text;
    for (std::size_t size = 0; size <= maxSize; ++size) {
        text.assign(size, alphabet[0]);
        for (;;) {
            if (!check(text))
                return;
            // The next arrangement, counting in base alphabet.size().
            std::size_t digit = 0;
            while (digit < size && text[digit] == alphabet.back())
                text[digit++] = alphabet[0];
            if (digit == size)
                break;
            text[digit] = alphabet[alphabet.find(text[digit]) + 1];
        }
    }
}

} // namespace testsupport
