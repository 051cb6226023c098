#pragma once

#include <string>
#include <string_view>

// The output line of the record being converted. Operations only append to it;
// the loop ends it with a line feed and hands it to the operating system whole.
using OutputLine = std::string;

// Called once per value field, with the field's text (possibly empty).
using FieldOperation = void (*)(std::string_view field, OutputLine& out);

// Called once per record, after its fields, with the number of fields handled.
using RecordEndOperation = void (*)(unsigned fieldCount, OutputLine& out);

// At most this many value fields of a record are handled; the rest are skipped.
inline constexpr unsigned maxFieldsPerRecord = 783;

// Converts data.txt in the working directory into bin.dat, one output line per
// record, and returns the process exit status: 0 when the run completes, 1 when a
// file does not open or a read or write fails. programName prefixes diagnostics.
int convertRecords(const char* programName, FieldOperation fieldOperation,
                   RecordEndOperation recordEndOperation);

// Splits one record (without its line feed) into value fields and hands them to
// the two operations, appending to out. The whole of the loop's per-record work
// short of writing the line.
void convertRecord(std::string_view record, FieldOperation fieldOperation,
                   RecordEndOperation recordEndOperation, OutputLine& out);
