#pragma once

// What the record loop hands the programs' operations: the cursor they write
// at, the kinds of operation, and the limits the loop keeps. Below both the
// loop's header (recordloop.h) and its scan (fieldscan.h).

#include <cstddef>
#include <string_view>

// Where the output line of the record being converted ends: an operation
// writes its text there and moves the cursor past it. A plain pointer rather
// than a string, so that a character written does not make the compiler reload
// the string's state; the loop keeps room for the longest line.
using LineCursor = char*;

// Called once per value field, with the field's text (possibly empty), which
// has recordSlack readable bytes on either side: the byte before it is its
// comma, and the one after it the next comma or what follows the record (its
// line feed, or zeros).
using FieldOperation = void (*)(std::string_view field, LineCursor& out);

// Called once per record, after its fields, with the number of fields handled.
using RecordEndOperation = void (*)(unsigned fieldCount, LineCursor& out);

// At most this many value fields of a record are handled; the rest are skipped.
inline constexpr unsigned maxFieldsPerRecord = 783;

// Every field handed on has this many readable bytes on either side of it
// (neighbouring text or zeros), so that an operation can load a field's bytes
// in blocks instead of testing its length byte by byte.
inline constexpr std::size_t recordSlack = 32;

// What one call of an operation writes at the most.
inline constexpr std::size_t maxFieldOutput = 32;
inline constexpr std::size_t maxRecordEndOutput = 4096;

// The longest output line, its line feed included.
inline constexpr std::size_t maxLineSize
    = maxFieldsPerRecord * maxFieldOutput + maxRecordEndOutput + 1;
