#include "recordloop/recordloop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string_view>

namespace {

constexpr const char* inputName = "data.txt";
constexpr const char* outputName = "bin.dat";

// Reads of the input are this large: few system calls on files of hundreds of
// megabytes, still small next to the memory a long record takes anyway.
constexpr std::size_t readSize = std::size_t { 1 } << 20;

// A record that does not lie whole in one read is gathered in a buffer this
// large to start with; it grows for longer records.
constexpr std::size_t recordBufferSize = std::size_t { 1 } << 16;

constexpr std::size_t pageSize = 4096;

// Memory aligned to a page.
struct PageAlignedDelete {
    void operator()(char* memory) const
    {
        ::operator delete (memory, std::align_val_t { pageSize });
    }
};
using PageAligned = std::unique_ptr<char, PageAlignedDelete>;

PageAligned allocatePages(std::size_t size)
{
    return PageAligned(static_cast<char*>(::operator new (size, std::align_val_t { pageSize })));
}

// Where the loop gets its text: one piece at a time, as much as one read
// brings, with recordSlack readable bytes on either side. A piece stays valid
// until the next one is asked for.
class TextSource {
public:
    TextSource() = default;
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;
    virtual ~TextSource() = default;

    // Reads the next piece, empty at the end of the input. Returns false, with
    // the system's reason in error, when the read fails.
    virtual bool next(std::string_view& piece, int& error) = 0;
};

// The input file, read into a buffer of our own whose text the loop converts
// where it lies: a record that is whole in one read is never copied.
class InputFile final : public std::filebuf, public TextSource {
public:
    InputFile()
        : buffer_(allocatePages(pageSize + readSize + pageSize))
    {
        // The stream reads one byte less than its buffer holds: one more makes
        // every read a whole number of pages at a page boundary of the file and
        // of the memory, which the system copies several times faster than a
        // read that straddles pages. The page before is the slack before a piece.
        char* const text = buffer_.get() + pageSize;
        std::memset(text - recordSlack, 0, recordSlack);
        pubsetbuf(text, static_cast<std::streamsize>(readSize + 1));
    }

    bool next(std::string_view& piece, int& error) override
    {
        // What was handed out last is used up, so the buffer is read into anew.
        gbump(static_cast<int>(egptr() - gptr()));
        try {
            errno = 0;
            if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
                piece = {};
                return true;
            }
        } catch (const std::ios_base::failure&) {
            error = errno;
            return false;
        }
        // The text is converted in place only if it is in our buffer, where the
        // slack around it is ours too (a stream is free to read elsewhere).
        const char* const text = buffer_.get() + pageSize;
        if (gptr() < text || egptr() > text + readSize + 1) {
            error = EIO;
            return false;
        }
        std::memset(egptr(), 0, recordSlack);
        piece = std::string_view(gptr(), static_cast<std::size_t>(egptr() - gptr()));
        return true;
    }

private:
    PageAligned buffer_;
};

// Any input stream, read into a buffer of our own.
class StreamSource final : public TextSource {
public:
    explicit StreamSource(std::istream& input)
        : input_(input)
        , buffer_(std::make_unique_for_overwrite<char[]>(readSize + 2 * recordSlack))
    {
        std::memset(buffer_.get(), 0, recordSlack);
    }

    bool next(std::string_view& piece, int& error) override
    {
        // peek waits for input, as much as one read brings, without asking for
        // more: a record is converted as soon as its line feed arrives.
        errno = 0;
        if (traits_type::eq_int_type(input_.peek(), traits_type::eof())) {
            // A hard read error sets no end-of-file: it must end the run.
            if (input_.bad()) {
                error = errno;
                return false;
            }
            piece = {};
            return true;
        }
        char* const text = buffer_.get() + recordSlack;
        const auto size = static_cast<std::size_t>(
            input_.readsome(text, static_cast<std::streamsize>(readSize)));
        std::memset(text + size, 0, recordSlack);
        piece = std::string_view(text, size);
        return true;
    }

private:
    using traits_type = std::istream::traits_type;
    std::istream& input_;
    std::unique_ptr<char[]> buffer_;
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
        if (size_ + more.size() > capacity_)
            reserve(std::max(2 * capacity_, size_ + more.size()));
        std::memcpy(buffer_.get() + recordSlack + size_, more.data(), more.size());
        size_ += more.size();
        std::memset(buffer_.get() + recordSlack + size_, 0, recordSlack);
    }

private:
    void reserve(std::size_t capacity)
    {
        // Not cleared: only what is copied and appended is ever touched, so a
        // long record costs no more memory than it has text.
        auto larger = std::make_unique_for_overwrite<char[]>(capacity + 2 * recordSlack);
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
// A stream can fail without the system giving a reason; that is still an error.
void warn(const char* programName, const char* what, int error)
{
    std::cerr << programName << ": " << what << ": "
              << (error != 0 ? std::strerror(error) : "Input/output error") << '\n';
}

// Ends a run that failed after the files opened: the lines already written stay.
int failRun(const char* programName, const char* what, int error)
{
    warn(programName, what, error);
    return 1;
}

// Where the loop puts its lines.
class LineSink {
public:
    LineSink() = default;
    LineSink(const LineSink&) = delete;
    LineSink& operator=(const LineSink&) = delete;
    virtual ~LineSink() = default;

    // Writes one finished line with a single write and hands it to the system
    // now, so a reader of the output sees whole lines as soon as each record is
    // done. Returns false, with errno set, when the write fails.
    virtual bool write(const char* line, std::size_t size) = 0;
};

// Any output stream.
class StreamSink final : public LineSink {
public:
    explicit StreamSink(std::ostream& output)
        : output_(output)
    {
    }

    bool write(const char* line, std::size_t size) override
    {
        output_.write(line, static_cast<std::streamsize>(size));
        output_.flush();
        return output_.good();
    }

private:
    std::ostream& output_;
};

// The output file, written without a buffer of its own: every line is one
// plain write of the line where it was built.
class OutputFile final : public LineSink {
public:
    // Opens (and truncates) the file; false, with errno set, when it does not open.
    bool open(const char* name)
    {
        file_.reset(std::fopen(name, "wb"));
        return file_ != nullptr && std::setvbuf(file_.get(), nullptr, _IONBF, 0) == 0;
    }

    bool write(const char* line, std::size_t size) override
    {
        return std::fwrite(line, 1, size, file_.get()) == size;
    }

    // Closes the file; false, with errno set, when that fails.
    bool close() { return std::fclose(file_.release()) == 0; }

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
};

// Converts every record of source into one line of output (see convertLines).
LinesEnd convertPieces(
    TextSource& source, LineSink& output, RecordOperation convertRecord, int& error)
{
    const auto line = std::make_unique_for_overwrite<char[]>(maxLineSize);
    const auto convert = [&](std::string_view record) {
        OutputLine lineEnd = line.get();
        convertRecord(record, lineEnd);
        *lineEnd++ = '\n';
        if (output.write(line.get(), static_cast<std::size_t>(lineEnd - line.get())))
            return true;
        error = errno;
        return false;
    };

    // The start of a record that the last piece ended inside.
    RecordBuffer started;
    for (;;) {
        std::string_view piece;
        if (!source.next(piece, error))
            return LinesEnd::readFailed;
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
                return LinesEnd::writeFailed;
            started.clear();
            text = feed + 1;
            feed = nextFeed();
        }
        // Every record that lies whole in the piece is converted where it is.
        for (; feed != nullptr; feed = nextFeed()) {
            if (!convert(std::string_view(text, static_cast<std::size_t>(feed - text))))
                return LinesEnd::writeFailed;
            text = feed + 1;
        }
        started.append(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    // What follows the last line feed is one more record, possibly empty: every
    // line feed ends a line of output, and the end of the input ends one more.
    if (!convert(started.text()))
        return LinesEnd::writeFailed;
    return LinesEnd::inputEnded;
}

} // namespace

LinesEnd convertLines(
    std::istream& input, std::ostream& output, RecordOperation convertRecord, int& error)
{
    StreamSource source(input);
    StreamSink sink(output);
    return convertPieces(source, sink, convertRecord, error);
}

int runRecordLoop(const char* programName, RecordOperation convertRecord)
{
    InputFile input;

    // Both files are opened before either is tested, so a missing input still
    // leaves an empty (truncated) output behind.
    errno = 0;
    input.open(inputName, std::ios::in | std::ios::binary);
    const int inputError = errno;
    errno = 0;
    OutputFile output;
    const bool outputOpen = output.open(outputName);
    const int outputError = errno;
    if (!input.is_open() || !outputOpen) {
        std::cout << "File open failed.\n" << std::flush;
        if (!input.is_open())
            warn(programName, inputName, inputError);
        else
            warn(programName, outputName, outputError);
        return 1;
    }

    int error = 0;
    switch (convertPieces(input, output, convertRecord, error)) {
    case LinesEnd::readFailed:
        return failRun(programName, inputName, error);
    case LinesEnd::writeFailed:
        return failRun(programName, outputName, error);
    case LinesEnd::inputEnded:
        break;
    }

    input.close();
    // Some file systems report a failed write only at the close.
    errno = 0;
    if (!output.close())
        return failRun(programName, outputName, errno);

    std::cout << "Over!\n" << std::flush;
    if (!std::cout)
        return failRun(programName, "standard output", errno);
    return 0;
}
