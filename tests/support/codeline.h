#pragma once

#include <optional>
#include <string>

#include "fixcode/dec2bin.h"
#include "support/reference.h"
#include "support/written.h"

namespace testsupport {

// fixcode's line for one record, without its line feed: the plain code of
// every field the plain split finds.
inline std::string referenceCodeLine(const std::string& record)
{
    std::string line;
    for (const std::string& field : referenceFields(record))
        line += fieldCode(field);
    return line;
}

// What a fast path of encodeField writes for field: its code and space, or
// nothing when it declines. The field has the record loop's slack around it,
// and the code the room that the loop keeps for one field.
template <typename Encode>
std::optional<std::string> fastCode(const std::string& field, Encode encode)
{
    const SlackedText text(field);
    char code[maxFieldOutput] = {};
    if (!encode(text.view(), code))
        return std::nullopt;
    return std::string(code, 17);
}

} // namespace testsupport
