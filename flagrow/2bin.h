#pragma once

#include <string_view>

#include "recordloop/recordloop.h"

// Every output line holds exactly this many flags.
inline constexpr unsigned flagRowLength = 1024;

// Writes "0," for a field whose whole text is exactly "0", and "1," otherwise.
void flagField(std::string_view field, LineCursor& out);

// Fills the line up to flagRowLength flags with "0" flags after the record's
// fieldCount flags; the last flag has no comma after it.
void padFlagRow(unsigned fieldCount, LineCursor& out);

// flagrow's line of one record, compiled once, beside flagField, so that the
// tests and the benchmark use the very code the program runs.
extern template void recordLine<flagField, padFlagRow>(std::string_view record, LineCursor& out);

// flagrow's line of one record.
void flagLine(std::string_view record, LineCursor& out);

#if defined(BINCONV_NEON_COPY)
// The same compiled for NEON, on 32-bit ARM (recordloop/neonchoice.h).
namespace withneon {
void flagLine(std::string_view record, LineCursor& out);
}
#endif
