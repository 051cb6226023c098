#include "fixcode/fieldpaths.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixcode/anyreader.h"
#include "fixcode/dec2bin.h"

// The paths as entry points, each framing and scanning its field itself.

bool encodeDigits(std::string_view field, char* code)
{
    return fieldpaths::encodeDigitsHere(
        field, numberscan::ShortFastest::digits(field.data()), code);
}

bool encodeOwnText(std::string_view field, char* code)
{
    return fieldpaths::encodeOwnTextHere(field, field.find('.') != std::string_view::npos, code);
}

bool encodeShortNumber(std::string_view field, char* code)
{
    return field.size() <= numberscan::maxShortSize
        && fieldpaths::encodeShortNumberHere(field, nullptr, code);
}

bool encodeNumber(std::string_view field, const numberscan::ByteClasses& classes, char* code)
{
    return fieldpaths::encodeNumberHere(field, classes, code);
}

namespace {

// Whether strtod reads field as a value below zero, for the fields whose sign
// the general reader leaves to it. (Out of line: they are rare.) strtod needs
// the text terminated: a copy on the stack, on the heap only for a field
// longer than it.
[[gnu::noinline]] bool belowZeroByStrtod(std::string_view field)
{
    char shortCopy[64];
    std::string longCopy;
    const char* text = shortCopy;
    if (field.size() < sizeof shortCopy) {
        std::memcpy(shortCopy, field.data(), field.size());
        shortCopy[field.size()] = '\0';
    } else {
        longCopy = field;
        text = longCopy.c_str();
    }
    return std::strtod(text, nullptr) < 0;
}

} // namespace

bool encodeAnyField(std::string_view field, char* code)
{
    numberscan::NumberReading reading;
    numberscan::readAnyField<belowZeroByStrtod>(field, reading);
    codewriter::putCode(field, reading, code);
    return true;
}
