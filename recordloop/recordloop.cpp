#include "recordloop/recordloop.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

constexpr const char* inputName = "data.txt";
constexpr const char* outputName = "bin.dat";

// Reads of the input are this large: few system calls on files of hundreds of
// megabytes, still small next to the memory a long record takes anyway.
constexpr std::streamsize inputBufferSize = std::streamsize { 1 } << 20;

// The records are converted from a buffer this large to start with (it grows
// for longer records): they are taken from the read buffer a piece at a time.
constexpr std::size_t recordBufferSize = std::size_t { 1 } << 18;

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

// Writes one finished line with a single write and hands it to the system now,
// so a reader of the output sees whole lines as soon as each record is done.
bool writeLine(std::ostream& output, const char* line, std::size_t size)
{
    output.write(line, static_cast<std::streamsize>(size));
    output.flush();
    return output.good();
}

} // namespace

LinesEnd convertLines(
    std::istream& input, std::ostream& output, RecordOperation convertRecord, int& error)
{
    // Records are converted where they were read, in a buffer with recordSlack
    // bytes on either side of its text: zeros, or the neighbouring records.
    std::size_t capacity = recordBufferSize;
    auto buffer = std::make_unique_for_overwrite<char[]>(capacity + 2 * recordSlack);
    std::memset(buffer.get(), 0, 2 * recordSlack);
    char* text = buffer.get() + recordSlack;
    std::size_t begin = 0; // the unconverted text is [begin, end)
    std::size_t end = 0;
    std::size_t scanned = 0; // [begin, scanned) holds no line feed

    const auto line = std::make_unique_for_overwrite<char[]>(maxLineSize);
    const auto convertUpTo = [&](std::size_t recordEnd) {
        OutputLine lineEnd = line.get();
        convertRecord(std::string_view(text + begin, recordEnd - begin), lineEnd);
        *lineEnd++ = '\n';
        return writeLine(output, line.get(), static_cast<std::size_t>(lineEnd - line.get()));
    };

    for (;;) {
        if (const auto* feed
            = static_cast<const char*>(std::memchr(text + scanned, '\n', end - scanned))) {
            const auto recordEnd = static_cast<std::size_t>(feed - text);
            if (!convertUpTo(recordEnd)) {
                error = errno;
                return LinesEnd::writeFailed;
            }
            begin = scanned = recordEnd + 1;
            continue;
        }
        // No whole record is left: keep the start of the next one, make room and
        // read on. A record longer than the buffer doubles it.
        std::memmove(text, text + begin, end - begin);
        end -= begin;
        begin = 0;
        scanned = end;
        if (end == capacity) {
            capacity *= 2;
            auto larger = std::make_unique_for_overwrite<char[]>(capacity + 2 * recordSlack);
            std::memcpy(larger.get(), buffer.get(), recordSlack + end);
            buffer = std::move(larger);
            text = buffer.get() + recordSlack;
        }
        // peek waits for input, as much as one read brings, without asking for
        // more: a record is converted as soon as its line feed arrives.
        errno = 0;
        if (input.peek() == std::istream::traits_type::eof()) {
            // A hard read error sets no end-of-file: it must end the run.
            if (input.bad()) {
                error = errno;
                return LinesEnd::readFailed;
            }
            break;
        }
        end += static_cast<std::size_t>(
            input.readsome(text + end, static_cast<std::streamsize>(capacity - end)));
        std::memset(text + end, 0, recordSlack);
    }
    // What follows the last line feed is one more record, possibly empty: every
    // line feed ends a line of output, and the end of the input ends one more.
    if (!convertUpTo(end)) {
        error = errno;
        return LinesEnd::writeFailed;
    }
    return LinesEnd::inputEnded;
}

int runRecordLoop(const char* programName, RecordOperation convertRecord)
{
    const auto inputBuffer
        = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(inputBufferSize));
    std::ifstream input;
    input.rdbuf()->pubsetbuf(inputBuffer.get(), inputBufferSize);

    // Both files are opened before either is tested, so a missing input still
    // leaves an empty (truncated) output behind.
    errno = 0;
    input.open(inputName, std::ios::binary);
    const int inputError = errno;
    errno = 0;
    std::ofstream output(outputName, std::ios::binary | std::ios::trunc);
    const int outputError = errno;
    if (!input.is_open() || !output.is_open()) {
        std::cout << "File open failed.\n" << std::flush;
        if (!input.is_open())
            warn(programName, inputName, inputError);
        else
            warn(programName, outputName, outputError);
        return 1;
    }

    int error = 0;
    switch (convertLines(input, output, convertRecord, error)) {
    case LinesEnd::readFailed:
        return failRun(programName, inputName, error);
    case LinesEnd::writeFailed:
        return failRun(programName, outputName, error);
    case LinesEnd::inputEnded:
        break;
    }

    input.close();
    // Buffered output can fail as late as the close.
    errno = 0;
    output.close();
    if (output.fail())
        return failRun(programName, outputName, errno);

    std::cout << "Over!\n" << std::flush;
    if (!std::cout)
        return failRun(programName, "standard output", errno);
    return 0;
}
