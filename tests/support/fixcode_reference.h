#pragma once

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "fixcode/dec2bin.h"
#include "support/reference.h"

namespace testsupport {

// atoi with the saturation the converter promises for digits beyond the range.
inline int saturatedAtoi(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

// The field code built the plain way: atof for the sign, atoi on either side of
// the point, strings concatenated.
inline std::string referenceCode(const std::string& field)
{
    const double value = std::atof(field.c_str());
    std::string integerCode = "0000";
    std::string fractionCode = "00000000000";
    const std::size_t point = field.find('.');
    if (point == std::string::npos) {
        std::string text = field.substr(!field.empty() && field[0] == '-' ? 1 : 0, 4);
        integerCode = std::string(4 - text.size(), '0') + text;
    } else {
        const std::string integerText
            = value < 0 ? field.substr(1, point - 1) : field.substr(0, point);
        integerCode = alignDigits(dec2bin(saturatedAtoi(integerText)), 4);
        fractionCode = alignDigits(dec2bin(saturatedAtoi(field.substr(point + 1))), 11);
    }
    return (value < 0 ? "1" : "0") + integerCode + fractionCode + " ";
}

// fixcode's line for one record, without its line feed.
inline std::string referenceCodeLine(const std::string& record)
{
    std::string line;
    for (const std::string& field : referenceFields(record))
        line += referenceCode(field);
    return line;
}

} // namespace testsupport
