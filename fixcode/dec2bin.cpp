#include "fixcode/dec2bin.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

// What a field code is. A sign digit ("1" when the field, read as a floating-
// point number, is below zero), then a 4-character integer code and an
// 11-character fraction code, then a space. With a point, the codes are the
// binary digits of the integers on either side of it, aligned to the left;
// without one, the integer code is the field's own text.

std::string dec2bin(int n)
{
    if (n == 0)
        return "0";
    if (n == 1)
        return "1";
    // Division truncates toward zero, so a negative n ends at 0 from below and
    // its digits start with "0".
    return dec2bin(n / 2) + (n % 2 != 0 ? '1' : '0');
}

std::string dec2binStr(int value, int width)
{
    // Cut to width, or followed by "0"s up to it.
    std::string digits = dec2bin(value);
    digits.resize(static_cast<std::size_t>(width), '0');
    return digits;
}

int leadingInt(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::int64_t limit = negative ? -std::int64_t { INT_MIN } : INT_MAX;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i] - '0'), limit);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

std::string fieldCode(std::string_view field)
{
    // strtod is atof by the C standard's definition, and unlike some
    // platforms' atof it reads inf, nan and hex forms everywhere. It needs the
    // text terminated.
    const bool negative = std::strtod(std::string(field).c_str(), nullptr) < 0;
    std::string integerCode = "0000";
    std::string fractionCode = "00000000000";
    const std::size_t point = field.find('.');
    if (point == std::string_view::npos) {
        // The text itself, padded on the left: its minus sign is dropped (the
        // sign digit carries it) and a longer text keeps its first characters.
        std::string_view text = field;
        if (text.starts_with('-'))
            text.remove_prefix(1);
        text = text.substr(0, integerCode.size());
        integerCode.replace(integerCode.size() - text.size(), text.size(), text);
    } else {
        // The first character of a negative field is taken to be its minus
        // sign, even when white space comes first: " -3.5" keeps its "-3".
        const std::string_view integerText
            = negative && point > 0 ? field.substr(1, point - 1) : field.substr(0, point);
        integerCode = dec2binStr(leadingInt(integerText), 4);
        fractionCode = dec2binStr(leadingInt(field.substr(point + 1)), 11);
    }
    return (negative ? "1" : "0") + integerCode + fractionCode + " ";
}
