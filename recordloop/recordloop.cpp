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
    std::string record;
    const auto line = std::make_unique_for_overwrite<char[]>(maxLineSize);
    // The end of input is tested before each read, not after: an input ending in
    // a line feed has one more, empty, record, and every record gets a line.
    while (!input.eof()) {
        errno = 0;
        std::getline(input, record);
        // A hard read error sets no end-of-file, so without this the loop would
        // hand the same record on for ever.
        if (input.bad()) {
            error = errno;
            return LinesEnd::readFailed;
        }
        OutputLine lineEnd = line.get();
        convertRecord(record, lineEnd);
        *lineEnd++ = '\n';
        if (!writeLine(output, line.get(), static_cast<std::size_t>(lineEnd - line.get()))) {
            error = errno;
            return LinesEnd::writeFailed;
        }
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
