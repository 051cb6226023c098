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
// chooses among five field operations for each record (fixcode/dec2bin.h);
// convertRecords does the same for any two operations. On 32-bit ARM, main chooses between two
// copies of its builder, plain and for NEON (neonchoice.h). The reading, the
// records and the writes are in recordloop.cpp (convertFile), through the
// system's file calls in systemfile.cpp; the fields are found in fieldscan.h
// (forEachField), a block of 64 bytes at a time.

#include <cstddef>
#include <string_view>

#include "recordloop/operations.h"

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
