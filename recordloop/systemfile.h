#pragma once

// The operating system's own file calls, in one small layer with a form for
// each platform. The loop uses them rather than the C++ streams because a
// stream cannot be relied on to report a failed read: the standard leaves it
// to each library whether a read error throws, sets a flag or looks like the
// end of the file. Every failure here sets errno.

#include <cstddef>

namespace systemfile {

// An open file; negative when none is open.
using File = int;

// Opens name for reading, bytes as they are. Returns a negative File when it
// does not open.
File openForReading(const char* name);

// Creates name, or truncates it, for writing bytes as they are. Returns a
// negative File when it does not open.
File openForWriting(const char* name);

// Reads at most size bytes into buffer, waiting only until some are there (a
// pipe or a slow writer delivers what it has). Returns how many were read, 0
// at the end of the file and a negative number when the read fails.
long long readSome(File file, char* buffer, std::size_t size);

// Writes all size bytes; false when a write fails.
bool writeAll(File file, const char* bytes, std::size_t size);

// Closes the file; false when that fails (some file systems report a failed
// write only then).
bool close(File file);

} // namespace systemfile
