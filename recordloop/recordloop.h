#pragma once

// The record loop that fixcode and flagrow share. The road of one record:
//
//   read      data.txt is read a mebibyte at a time into one page-aligned
//             buffer (a record split between two reads is gathered whole in a
//             buffer of its own);
//   record    the text up to each line feed, and the text after the last one;
//   fields    every comma introduces one value field, up to the next comma or
//             the record's end; the text before the first comma is never handed
//             on, and at most maxFieldsPerRecord fields are;
//   operations  the program's field operation writes each field's output at the
//             line cursor, then its record-end operation closes the line;
//   line      the loop adds the line feed and hands the line to the system in
//             one write, before the next record is converted.
//
// A program enters through runConversion, called once from main with its line
// builder: flagrow's (flagLine) runs its two operations, fixcode's (codeLine)
// chooses among three field operations for each record; convertRecords does
// the same for any two operations. On 32-bit ARM, main chooses between two
// copies of its builder, plain and for NEON (neonchoice.h). The reading, the
// records and the writes are in recordloop.cpp (convertFile), through the
// system's file calls in systemfile.cpp; the fields are found in fieldscan.h
// (forEachField), a block of 64 bytes at a time.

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

// Builds the output line of one record (without its line feed) at out: the
// fields handed to a field operation, then the record's end.
using LineBuilder = void (*)(std::string_view record, LineCursor& out);

// The whole run of a converter: data.txt to bin.dat in the working directory,
// each record's line built by buildLine. Returns the exit status: 0 when the
// run completes, 1 when a file does not open or reading, writing or memory
// fails (with one line on standard error, prefixed by programName).
int runConversion(const char* programName, LineBuilder buildLine);

// The line of one record through the two operations (defined with the scan).
template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
void recordLine(std::string_view record, LineCursor& out);

// The whole run with the line builder of two operations: what flagrow runs.
template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
int convertRecords(const char* programName)
{
    return runConversion(programName, recordLine<fieldOperation, recordEndOperation>);
}

// The scan that the operations are compiled into.
#include "recordloop/fieldscan.h"
