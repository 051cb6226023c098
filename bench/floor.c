/*
 * The floor the converters are measured against: the file work that any
 * converter of data.txt into bin.dat must do, and nothing else. It reads
 * data.txt a mebibyte at a time, finds every line feed, and writes each
 * output line with one write() of its real length, as the per-line flush of
 * the programs asks; the bytes it writes are made up front, nothing is
 * converted. The length of a line:
 *   fixcode   17 bytes a value field (a record's commas, at most 783), and
 *             the line feed;
 *   flagrow   2048 bytes a record (1024 flags, 1023 commas, the line feed).
 *
 *   floor fixcode|flagrow [buffered]
 *
 * buffered gathers the lines in 1 MiB and writes that instead: what the
 * per-line write costs. Plain C and POSIX calls, so that it builds alike for
 * every processor the benchmark counts; it is no part of the programs.
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum {
    readSize = 1 << 20,
    gatherSize = 1 << 20,
    maxFields = 783,
    codeSize = 17,
    longestCodeLine = maxFields * codeSize + 1,
    flagLineSize = 2048
};

static char input[readSize];
static char codeLine[longestCodeLine];
static char flagLine[flagLineSize];
static char gathered[gatherSize];
static size_t gatheredSize;
static int output;
static int buffered;

static void writeAll(const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(output, bytes, size);
        if (written <= 0)
            exit(1);
        bytes += written;
        size -= (size_t)written;
    }
}

/* One output line: to the file at once, or into the gathered mebibyte. */
static void putLine(const char* line, size_t size)
{
    if (!buffered) {
        writeAll(line, size);
        return;
    }
    if (gatheredSize + size > gatherSize) {
        writeAll(gathered, gatheredSize);
        gatheredSize = 0;
    }
    memcpy(gathered + gatheredSize, line, size);
    gatheredSize += size;
}

/* The commas in [begin, end), a byte at a time, as a plain scan counts them. */
static size_t commasIn(const char* begin, const char* end)
{
    size_t commas = 0;
    for (const char* p = begin; p < end; ++p)
        commas += *p == ',';
    return commas;
}

/* fixcode's line of a record with this many commas: the tail of the longest. */
static void putCodeLine(size_t commas)
{
    const size_t fields = commas < maxFields ? commas : maxFields;
    const size_t size = codeSize * fields + 1;
    putLine(codeLine + longestCodeLine - size, size);
}

int main(int argc, char** argv)
{
    const int fixcode = argc > 1 && strcmp(argv[1], "fixcode") == 0;
    if (argc < 2 || (!fixcode && strcmp(argv[1], "flagrow") != 0)) {
        fputs("usage: floor fixcode|flagrow [buffered]\n", stderr);
        return 2;
    }
    buffered = argc > 2 && strcmp(argv[2], "buffered") == 0;
    for (int i = 0; i < longestCodeLine; ++i)
        codeLine[i] = i % codeSize == codeSize - 1 ? ' ' : '0';
    codeLine[longestCodeLine - 1] = '\n';
    for (int i = 0; i < flagLineSize; ++i)
        flagLine[i] = i % 2 == 0 ? '0' : ',';
    flagLine[flagLineSize - 1] = '\n';

    const int data = open("data.txt", O_RDONLY);
    output = open("bin.dat", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (data < 0 || output < 0) {
        fputs("File open failed.\n", stdout);
        return 0;
    }
    /* The commas of the record read so far, which may span reads. */
    size_t commas = 0;
    for (;;) {
        const ssize_t size = read(data, input, readSize);
        if (size < 0)
            return 1;
        if (size == 0)
            break;
        const char* record = input;
        const char* const end = input + size;
        for (;;) {
            const char* lineFeed = memchr(record, '\n', (size_t)(end - record));
            if (lineFeed == NULL) {
                if (fixcode)
                    commas += commasIn(record, end);
                break;
            }
            if (fixcode) {
                putCodeLine(commas + commasIn(record, lineFeed));
                commas = 0;
            } else {
                putLine(flagLine, flagLineSize);
            }
            record = lineFeed + 1;
        }
    }
    /* One more record follows the last line feed, perhaps empty. */
    if (fixcode)
        putCodeLine(commas);
    else
        putLine(flagLine, flagLineSize);
    if (buffered)
        writeAll(gathered, gatheredSize);
    close(data);
    close(output);
    fputs("Over!\n", stdout);
    return 0;
}
