#pragma once

// The file loop inside convertRecords, open to the tests and the fuzz targets:
// the same reads, records and writes on any pair of open files, with a read
// size of the caller's choosing, so that short reads can split records
// anywhere.

#include <cstddef>

#include "recordloop/recordloop.h"
#include "recordloop/systemfile.h"

// How the loop ended, and the system's reason when it failed.
struct FileLoopEnd {
    enum class Kind { inputEnded, readFailed, writeFailed } kind;
    int error;
};

// The read size of a run: a mebibyte (see recordloop.cpp).
extern const std::size_t defaultReadSize;

// Converts every record of input (the text up to each line feed, and the text
// after the last one) into one line of output, writing each line with one
// write before the next record is converted. Reads take at most readSize
// bytes. Stops at once on a failed read or write. Throws std::bad_alloc when
// a record does not fit in memory.
FileLoopEnd convertFile(
    systemfile::File input, systemfile::File output, std::size_t readSize, LineBuilder buildLine);
