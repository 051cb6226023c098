#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Where the output line of the record being converted ends: an operation
// writes its text there and moves it past what it wrote. The loop keeps room
// for the longest line (see below), ends it with a line feed and hands it to
// the operating system whole. A plain pointer rather than a string, so that
// writing a character does not make the compiler reload the string's state.
using OutputLine = char*;

// What one call of an operation writes at the most.
inline constexpr std::size_t maxFieldOutput = 32;
inline constexpr std::size_t maxRecordEndOutput = 4096;

// Called once per value field, with the field's text (possibly empty).
using FieldOperation = void (*)(std::string_view field, OutputLine& out);

// Called once per record, after its fields, with the number of fields handled.
using RecordEndOperation = void (*)(unsigned fieldCount, OutputLine& out);

// Converts one record (without its line feed), appending to out.
using RecordOperation = void (*)(std::string_view record, OutputLine& out);

// At most this many value fields of a record are handled; the rest are skipped.
inline constexpr unsigned maxFieldsPerRecord = 783;

// The longest output line, its line feed included.
inline constexpr std::size_t maxLineSize =
    maxFieldsPerRecord * maxFieldOutput + maxRecordEndOutput + 1;

// Reads data.txt in the working directory record by record, has each converted
// and writes the lines to bin.dat; returns the process exit status: 0 when the
// run completes, 1 when a file does not open or a read or write fails.
// programName prefixes the diagnostics on standard error.
int runRecordLoop(const char* programName, RecordOperation convertRecord);

namespace recordloop_detail {

// The commas among eight bytes of a record: the high bit of each byte that is
// one, and no other bit (the exact form of the zero-byte test).
inline std::uint64_t commaBits(const char* bytes)
{
    constexpr std::uint64_t commas = 0x2C2C2C2C2C2C2C2CULL;
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    // Byte i of the record is byte i of the word, whatever the machine's byte
    // order; compilers make this one load.
    std::uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    const std::uint64_t x = word ^ commas;
    return ~(((x & low7) + low7) | x | low7);
}

// Hands the value fields of record to fieldOperation, at most
// maxFieldsPerRecord of them, and returns how many it handed.
template <FieldOperation fieldOperation>
unsigned handFields(std::string_view record, OutputLine& out)
{
    // Every comma introduces one value field, so the text before the first
    // comma (the leading field) is never handed on.
    const auto* comma = static_cast<const char*>(std::memchr(record.data(), ',', record.size()));
    if (comma == nullptr)
        return 0;
    const char* const end = record.data() + record.size();
    const char* field = comma + 1;
    unsigned fieldCount = 0;
    const auto handField = [&](const char* fieldEnd) {
        fieldOperation(std::string_view(field, static_cast<std::size_t>(fieldEnd - field)), out);
        field = fieldEnd + 1;
        return ++fieldCount != maxFieldsPerRecord;
    };
    // Fields are short, so commas are found eight bytes at a time rather than
    // with a library call each; the cap stops the scan, the rest is not read.
    const char* word = field;
    for (; end - word >= 8; word += 8) {
        for (std::uint64_t bits = commaBits(word); bits != 0; bits &= bits - 1) {
            if (!handField(word + (std::countr_zero(bits) >> 3)))
                return fieldCount;
        }
    }
    for (; word != end; ++word) {
        if (*word == ',' && !handField(word))
            return fieldCount;
    }
    handField(end);
    return fieldCount;
}

}  // namespace recordloop_detail

// Splits one record (without its line feed) into its value fields, hands each
// to fieldOperation, then the field count to recordEndOperation. The operations
// are template arguments so that they are compiled into the scan.
template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
void convertRecord(std::string_view record, OutputLine& out)
{
    // A local cursor the compiler can keep in a register, written back once.
    OutputLine cursor = out;
    const unsigned fieldCount = recordloop_detail::handFields<fieldOperation>(record, cursor);
    recordEndOperation(fieldCount, cursor);
    out = cursor;
}

// The whole run of a converter: data.txt to bin.dat through the two operations.
template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
int convertRecords(const char* programName)
{
    return runRecordLoop(programName, convertRecord<fieldOperation, recordEndOperation>);
}
