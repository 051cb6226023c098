#pragma once

#include <memory>
#include <string>

#include "recordloop/recordloop.h"

namespace testsupport {

// What write(out) writes at an output line with the room the record loop keeps.
template <typename Write> std::string written(Write write)
{
    const auto line = std::make_unique<char[]>(maxLineSize);
    OutputLine out = line.get();
    write(out);
    return std::string(line.get(), out);
}

} // namespace testsupport
