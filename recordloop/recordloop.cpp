#include "recordloop/recordloop.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "recordloop/convertfile.h"
#include "recordloop/systemfile.h"

// Reads are this large: few system calls on files of hundreds of megabytes,
// still small next to the memory a long record takes anyway.
const std::size_t defaultReadSize = std::size_t { 1 } << 20;

namespace {

constexpr const char* inputName = "data.txt";
constexpr const char* outputName = "bin.dat";

constexpr std::size_t pageSize = 4096;

// A record that does not lie whole in one read is gathered in a buffer this
// large to start with; it doubles for longer records.
constexpr std::size_t recordBufferSize = std::size_t { 1 } << 16;

constexpr std::size_t wholePages(std::size_t size)
{
    return (size + pageSize - 1) / pageSize * pageSize;
}

// Memory aligned to a page.
struct PageAlignedDelete {
    void operator()(char* memory) const
    {
        ::operator delete[](memory, std::align_val_t { pageSize });
    }
};
using PageAligned = std::unique_ptr<char[], PageAlignedDelete>;

// The input, read into a page-aligned buffer whose text the loop converts where
// it lies: a record that is whole in one read is never copied. Reads of whole
// pages into whole pages of memory are copied by the system several times
// faster than reads that straddle pages. The page before the text and the one
// after it hold the slack around the first and the last record of a piece.
class ReadBuffer {
public:
    ReadBuffer(systemfile::File file, std::size_t readSize)
        : file_(file)
        , readSize_(readSize)
        , memory_(static_cast<char*>(::operator new[](
              pageSize + wholePages(readSize) + pageSize, std::align_val_t { pageSize })))
    {
        std::memset(text() - recordSlack, 0, recordSlack);
    }

    // Reads the next piece: empty at the end of the input, false with errno
    // set when the read fails. A piece stays valid until the next read.
    bool next(std::string_view& piece)
    {
        const long long count = systemfile::readSome(file_, text(), readSize_);
        if (count < 0)
            return false;
        const auto size = static_cast<std::size_t>(count);
        std::memset(text() + size, 0, recordSlack);
        piece = std::string_view(text(), size);
        return true;
    }

private:
    char* text() const { return memory_.get() + pageSize; }

    systemfile::File file_;
    std::size_t readSize_;
    PageAligned memory_;
};

// A record gathered from several pieces, with recordSlack bytes on either side.
class RecordBuffer {
public:
    RecordBuffer() { reserve(recordBufferSize); }

    std::string_view text() const { return { buffer_.get() + recordSlack, size_ }; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }

    void append(std::string_view more)
    {
        // (On a 32-bit system the sizes could pass the largest size_t: such a
        // record cannot be held, as memory for any other cannot be had.)
        constexpr std::size_t largest
            = std::numeric_limits<std::size_t>::max() / 2 - 2 * recordSlack;
        if (more.size() > largest - size_)
            throw std::bad_alloc();
        if (size_ + more.size() > capacity_)
            reserve(std::max(std::min(2 * capacity_, largest), size_ + more.size()));
        std::memcpy(buffer_.get() + recordSlack + size_, more.data(), more.size());
        size_ += more.size();
        std::memset(buffer_.get() + recordSlack + size_, 0, recordSlack);
    }

private:
    void reserve(std::size_t capacity)
    {
        // Not cleared: only what is copied and appended is ever touched, so a
        // long record costs no more memory than it has text.
        std::unique_ptr<char[]> larger(new char[capacity + 2 * recordSlack]);
        if (buffer_)
            std::memcpy(larger.get(), buffer_.get(), recordSlack + size_);
        else
            std::memset(larger.get(), 0, 2 * recordSlack);
        buffer_ = std::move(larger);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// Reports a failure on standard error in the usual "program: file: reason" form.
void warn(const char* programName, const char* what, int error)
{
    std::cerr << programName << ": " << what << ": "
              << (error != 0 ? std::strerror(error) : "Input/output error") << '\n';
}

// A file that is closed at the end of its scope unless closed before.
class OpenFile {
public:
    explicit OpenFile(systemfile::File file)
        : file_(file)
    {
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (file_ >= 0)
            systemfile::close(file_);
    }

    systemfile::File get() const { return file_; }
    bool isOpen() const { return file_ >= 0; }
    bool close() { return systemfile::close(std::exchange(file_, -1)); }

private:
    systemfile::File file_;
};

int run(const char* programName, LineBuilder buildLine)
{
    // Both files are opened before either is tested, so a missing input still
    // leaves an empty (truncated) output behind.
    errno = 0;
    OpenFile input(systemfile::openForReading(inputName));
    const int inputError = errno;
    errno = 0;
    OpenFile output(systemfile::openForWriting(outputName));
    const int outputError = errno;
    if (!input.isOpen() || !output.isOpen()) {
        std::cout << "File open failed.\n" << std::flush;
        if (!input.isOpen())
            warn(programName, inputName, inputError);
        else
            warn(programName, outputName, outputError);
        return 1;
    }

    const FileLoopEnd end = convertFile(input.get(), output.get(), defaultReadSize, buildLine);
    switch (end.kind) {
    case FileLoopEnd::Kind::readFailed:
        warn(programName, inputName, end.error);
        return 1;
    case FileLoopEnd::Kind::writeFailed:
        warn(programName, outputName, end.error);
        return 1;
    case FileLoopEnd::Kind::inputEnded:
        break;
    }

    input.close();
    errno = 0;
    if (!output.close()) {
        warn(programName, outputName, errno);
        return 1;
    }

    // (A stream whose flush fails sets badbit: the standard defines flush so.)
    std::cout << "Over!\n" << std::flush;
    if (!std::cout) {
        warn(programName, "standard output", errno);
        return 1;
    }
    return 0;
}

} // namespace

FileLoopEnd convertFile(
    systemfile::File input, systemfile::File output, std::size_t readSize, LineBuilder buildLine)
{
    ReadBuffer source(input, readSize);
    const std::unique_ptr<char[]> line(new char[maxLineSize]);
    int error = 0;
    // Builds the line of one record and writes it with its line feed.
    const auto convert = [&](std::string_view record) {
        LineCursor lineEnd = line.get();
        buildLine(record, lineEnd);
        *lineEnd++ = '\n';
        errno = 0;
        if (systemfile::writeAll(
                output, line.get(), static_cast<std::size_t>(lineEnd - line.get())))
            return true;
        error = errno;
        return false;
    };
    const auto failed = [&](FileLoopEnd::Kind kind) { return FileLoopEnd { kind, error }; };

    // The start of a record that the last piece ended inside.
    RecordBuffer started;
    for (;;) {
        std::string_view piece;
        errno = 0;
        if (!source.next(piece)) {
            error = errno;
            return failed(FileLoopEnd::Kind::readFailed);
        }
        if (piece.empty())
            break;
        const char* text = piece.data();
        const char* const end = text + piece.size();
        const auto nextFeed = [&] {
            return static_cast<const char*>(
                std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        };
        const char* feed = nextFeed();
        if (feed != nullptr && !started.empty()) {
            started.append(std::string_view(text, static_cast<std::size_t>(feed - text)));
            if (!convert(started.text()))
                return failed(FileLoopEnd::Kind::writeFailed);
            started.clear();
            text = feed + 1;
            feed = nextFeed();
        }
        // Every record that lies whole in the piece is converted where it is.
        for (; feed != nullptr; feed = nextFeed()) {
            if (!convert(std::string_view(text, static_cast<std::size_t>(feed - text))))
                return failed(FileLoopEnd::Kind::writeFailed);
            text = feed + 1;
        }
        started.append(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    // What follows the last line feed is one more record, possibly empty: every
    // line feed ends a line of output, and the end of the input ends one more.
    if (!convert(started.text()))
        return failed(FileLoopEnd::Kind::writeFailed);
    return { FileLoopEnd::Kind::inputEnded, 0 };
}

int runConversion(const char* programName, LineBuilder buildLine)
{
    // Whatever the loop cannot go on from ends the run like any other failure,
    // never as a crash: a record too long for the memory there is above all
    // (new reports it with std::bad_alloc, by the standard's definition).
    try {
        return run(programName, buildLine);
    } catch (const std::bad_alloc&) {
        warn(programName, inputName, ENOMEM);
    } catch (const std::exception& failure) {
        std::cerr << programName << ": " << failure.what() << '\n';
    } catch (...) {
        std::cerr << programName << ": unexpected failure\n";
    }
    return 1;
}
