#include "recordloop/systemfile.h"

#include <cerrno>
#include <climits>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace systemfile {

#if defined(_WIN32)

// The C runtime's own descriptors, in binary mode: no line-end translation.
File openForReading(const char* name) { return _open(name, _O_RDONLY | _O_BINARY); }

File openForWriting(const char* name)
{
    return _open(name, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
}

long long readSome(File file, char* buffer, std::size_t size)
{
    return _read(file, buffer, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
}

namespace {

    // One write of as much of size bytes as the system takes.
    long long writeSome(File file, const char* bytes, std::size_t size)
    {
        return _write(file, bytes, static_cast<unsigned>(size < INT_MAX ? size : INT_MAX));
    }

} // namespace

bool close(File file) { return _close(file) == 0; }

#else

// (Large files on 32-bit systems: the build defines _FILE_OFFSET_BITS=64, so
// that open and write use 64-bit offsets.)
File openForReading(const char* name) { return ::open(name, O_RDONLY | O_CLOEXEC); }

File openForWriting(const char* name)
{
    return ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

long long readSome(File file, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::read(file, buffer, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

namespace {

    // One write of as much of size bytes as the system takes (again when a
    // signal interrupts it).
    long long writeSome(File file, const char* bytes, std::size_t size)
    {
        for (;;) {
            const ssize_t written = ::write(file, bytes, size);
            if (written >= 0 || errno != EINTR)
                return written;
        }
    }

} // namespace

bool close(File file) { return ::close(file) == 0; }

#endif

bool writeAll(File file, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const long long written = writeSome(file, bytes, size);
        if (written <= 0) {
            // A write that takes nothing without an error would repeat forever.
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace systemfile
