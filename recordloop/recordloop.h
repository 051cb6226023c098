#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where the output line of the record being converted ends: an operation
// writes its text there and moves it past what it wrote. The loop keeps room
// for the longest line (see below), ends it with a line feed and hands it to
// the operating system whole. A plain pointer rather than a string, so that
// writing a character does not make the compiler reload the string's state.
using OutputLine = char*;

// What one call of an operation writes at the most.
inline constexpr std::size_t maxFieldOutput = 32;
inline constexpr std::size_t maxRecordEndOutput = 4096;

// Every record handed on has this many bytes on either side of it that can be
// read (their values are unspecified: neighbouring text or zeros), so that an
// operation can load a few bytes around a field at once instead of testing its
// length byte by byte.
inline constexpr std::size_t recordSlack = 8;

// Called once per value field, with the field's text (possibly empty), which
// has recordSlack readable bytes on either side.
using FieldOperation = void (*)(std::string_view field, OutputLine& out);

// Called once per record, after its fields, with the number of fields handled.
using RecordEndOperation = void (*)(unsigned fieldCount, OutputLine& out);

// Converts one record (without its line feed), appending to out.
using RecordOperation = void (*)(std::string_view record, OutputLine& out);

// At most this many value fields of a record are handled; the rest are skipped.
inline constexpr unsigned maxFieldsPerRecord = 783;

// The longest output line, its line feed included.
inline constexpr std::size_t maxLineSize
    = maxFieldsPerRecord * maxFieldOutput + maxRecordEndOutput + 1;

// Where convertLines stopped.
enum class LinesEnd { inputEnded, readFailed, writeFailed };

// Converts every record of input (the text up to each line feed, and the text
// after the last one) into one line of output, writing and flushing each line
// with a single write before the next record is read. On a failed read or
// write it stops at once and sets error to the system's reason.
LinesEnd convertLines(
    std::istream& input, std::ostream& output, RecordOperation convertRecord, int& error);

// Reads data.txt in the working directory record by record, has each converted
// and writes the lines to bin.dat; returns the process exit status: 0 when the
// run completes, 1 when a file does not open or a read or write fails.
// programName prefixes the diagnostics on standard error.
int runRecordLoop(const char* programName, RecordOperation convertRecord);

// Eight bytes from bytes (which the slack keeps readable around a field) as one
// word, byte i of the text as byte i of the word counted from the low end.
inline std::uint64_t wordAt(const char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t reversed = 0;
        for (unsigned i = 0; i < 8; ++i, word >>= 8)
            reversed = reversed << 8 | (word & 0xFF);
        word = reversed;
    }
    return word;
}

// The top bit of every byte of word that is zero, and no other bit (the exact
// form of the zero-byte test).
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    return ~(((word & low7) + low7) | word | low7);
}

namespace recordloop_detail {

// The commas among eight bytes of a record: the top bit of each byte that is one.
inline std::uint64_t commaBits(const char* bytes)
{
    return zeroBytes(wordAt(bytes) ^ 0x2C2C2C2C2C2C2C2CULL);
}

// The commas among 64 bytes of a record, bit i for byte i, eight bytes at a
// time with plain integer arithmetic.
inline std::uint64_t commaMaskOfWords(const char* bytes)
{
    // Multiplying gathers the high bits of the eight bytes into one byte.
    constexpr std::uint64_t gather = 0x0102040810204080ULL;
    std::uint64_t mask = 0;
    for (unsigned word = 0; word < 8; ++word)
        mask |= (((commaBits(bytes + std::size_t { 8 } * word) >> 7) * gather) >> 56) << (8 * word);
    return mask;
}

// The same, sixteen bytes at a time where the processor has vector
// comparisons (every x86-64 one does): a fifth of the instructions. Gathering
// a whole block before walking it keeps the walk's branch predictable: it ends
// once per block rather than once per word.
inline std::uint64_t commaMask(const char* bytes)
{
#if defined(__SSE2__)
    const __m128i commas = _mm_set1_epi8(',');
    std::uint64_t mask = 0;
    for (unsigned part = 0; part < 4; ++part) {
        const __m128i text
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + std::size_t { 16 } * part));
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, commas)));
        mask |= std::uint64_t { bits } << (16 * part);
    }
    return mask;
#else
    return commaMaskOfWords(bytes);
#endif
}

// The number of bits set in mask, by halves, quarters and so on (a library
// call on processors without an instruction for it).
constexpr unsigned countBits(std::uint64_t mask)
{
    mask -= (mask >> 1) & 0x5555555555555555ULL;
    mask = (mask & 0x3333333333333333ULL) + ((mask >> 2) & 0x3333333333333333ULL);
    mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<unsigned>((mask * 0x0101010101010101ULL) >> 56);
}

// Hands the value fields of record to fieldOperation, at most
// maxFieldsPerRecord of them, and returns how many it handed. Flattened: the
// operation and what it calls are compiled into the scan (but for a rare path
// an operation keeps out of line on purpose), so the cursor stays in a register.
template <FieldOperation fieldOperation>
[[gnu::flatten]] unsigned handFields(std::string_view record, OutputLine& out)
{
    // Every comma introduces one value field, so the text before the first
    // comma (the leading field) is never handed on.
    const auto* comma = static_cast<const char*>(std::memchr(record.data(), ',', record.size()));
    if (comma == nullptr)
        return 0;
    const char* const end = record.data() + record.size();
    const char* field = comma + 1;
    unsigned fieldCount = 0;
    // A local cursor, which the compiler keeps in a register: through a
    // reference, every character written would make it reload the cursor.
    OutputLine cursor = out;
    const auto handField = [&](const char* fieldEnd) {
        fieldOperation(std::string_view(field, static_cast<std::size_t>(fieldEnd - field)), cursor);
        field = fieldEnd + 1;
    };
    // Fields are short, so commas are found 64 bytes at a time rather than with
    // a library call each. The record's end counts as the comma after its last
    // field, so that every field is handed at one place; the cap stops the
    // scan, the rest of the record is not read.
    const auto scan = [&] {
        for (const char* block = field;; block += 64) {
            const auto left = static_cast<std::size_t>(end - block);
            const bool last = left < 64;
            std::uint64_t mask = 0;
            if (last) {
                char tail[64] = {};
                std::memcpy(tail, block, left);
                mask = commaMask(tail) | std::uint64_t { 1 } << left;
            } else {
                mask = commaMask(block);
            }
            const auto fieldEndAt = [&] { return block + std::countr_zero(mask); };
            // Only a block that can reach the cap needs it tested field by field.
            if (fieldCount + 64 < maxFieldsPerRecord) {
                fieldCount += countBits(mask);
                for (; mask != 0; mask &= mask - 1)
                    handField(fieldEndAt());
            } else {
                for (; mask != 0; mask &= mask - 1) {
                    handField(fieldEndAt());
                    if (++fieldCount == maxFieldsPerRecord)
                        return;
                }
            }
            if (last)
                return;
        }
    };
    scan();
    out = cursor;
    return fieldCount;
}

} // namespace recordloop_detail

// Splits one record (without its line feed) into its value fields, hands each
// to fieldOperation, then the field count to recordEndOperation. The operations
// are template arguments so that they are compiled into the scan. The record
// must have recordSlack readable bytes on either side.
template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
void convertRecord(std::string_view record, OutputLine& out)
{
    const unsigned fieldCount = recordloop_detail::handFields<fieldOperation>(record, out);
    recordEndOperation(fieldCount, out);
}

// The whole run of a converter: data.txt to bin.dat through the two operations.
template <FieldOperation fieldOperation, RecordEndOperation recordEndOperation>
int convertRecords(const char* programName)
{
    return runRecordLoop(programName, convertRecord<fieldOperation, recordEndOperation>);
}
