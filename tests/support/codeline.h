#pragma once

#include <string>

#include "fixcode/dec2bin.h"
#include "support/reference.h"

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

} // namespace testsupport
