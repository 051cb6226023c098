#include "fixcode/dec2bin.h"
#include "fixcode/fieldpaths.h"
#include "fixcode/frame.h"
#include "fixcode/numberreader.h"
#include "fixcode/shortreader.h"
#include "recordloop/fieldscan.h"
#include "recordloop/vectors.h"
#include "recordloop/words.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// The record operations: the order in which a field tries the paths
// (fieldpaths.h), and which order a record takes.

namespace {

using codewriter::codeSize;

// The fields that the paths compiled into the operations leave: the readers
// again with any frame, the short one for a short field and, where the build
// has a vector set, the number reader, then the general reader. (Out of
// line, so that the operations stay small enough to be compiled into the
// record scan.)
[[gnu::noinline]] void encodeOtherField(std::string_view field, char* code)
{
    using numberscan::Frames;
    const numberscan::Frame frame = numberscan::frameOf(field.data());
    if (field.size() <= numberscan::maxShortSize
        && fieldpaths::encodeShortNumberHere<Frames::any>(field, nullptr, code, &frame))
        return;
    if constexpr (vectorSet) {
        if (fieldpaths::encodeNumberHere<Frames::any>(
                field, numberscan::classifyField(field.data(), field.size()), code, &frame))
            return;
    }
    encodeAnyField(field, code);
}

// The order in which a field tries the short paths: plain digits and the
// own text first, or the short number first, and the own text after it.
enum class ShortPaths { digitsFirst, numbersFirst };

// encodeField and encodeFieldNumbersFirst: the order of the short paths, the
// frames and tails that the readers compiled in take, and whether the short
// reader takes integers too.
template <ShortPaths order, numberscan::Frames frames, numberscan::Tails tails,
    bool integers = false>
[[gnu::always_inline]] inline void encodeFieldIn(std::string_view field, LineCursor& out)
{
    char* const code = out;
    out += codeSize + 1;
    const char* const text = field.data();
    const std::size_t size = field.size();
    // Short fields first (in judged records, a minus sign before twelve bytes
    // too: takesMinusAndLongestBody), with one scan of their bytes for all of
    // their paths (the compiler merges the digits' comparison with the scan's
    // where they are one vector): the test is taken the same way field after
    // field unless a file mixes numbers of more than twelve characters with
    // shorter ones.
    if (size <= numberscan::maxShortSize
        || (numberscan::takesMinusAndLongestBody<frames> && size == numberscan::maxShortSize + 1
            && text[0] == '-')) {
        using Form = numberscan::ShortFastest;
        if constexpr (order == ShortPaths::digitsFirst) {
            if (fieldpaths::encodeDigitsHere(field, Form::digits(text), code))
                return;
        }
        const auto ownText = [&](const numberscan::ShortScan& scan) {
            const bool pointed
                = (scan.points & numberscan::lowBits(static_cast<unsigned>(size))) != 0;
            return fieldpaths::encodeOwnTextHere(field, pointed, code);
        };
        // (Where the own text comes first, its scan serves the short reader.)
        if constexpr (order == ShortPaths::digitsFirst) {
            const numberscan::ShortScan scan = Form::scan(text, size);
            if (ownText(scan)
                || fieldpaths::encodeShortNumberHere<frames, tails>(field, &scan, code))
                return;
        } else {
            if (fieldpaths::encodeShortNumberHere<frames, tails, integers>(field, nullptr, code))
                return;
        }
        // (The sign and twelve bytes that the short reader leaves, a part of
        // ten digits, go on to the number reader below: sent out of line,
        // they left the decimals' code 1 instruction a field shorter, but
        // laid out so that it took 15 % more time on AMD EPYC.)
        if (!numberscan::takesMinusAndLongestBody<frames> || size <= numberscan::maxShortSize) {
            if constexpr (order == ShortPaths::numbersFirst) {
                if (ownText(Form::scan(text, size)))
                    return;
            }
            encodeOtherField(field, code);
            return;
        }
    }
    // Without a vector set, classifying a longer field's bytes a word at a
    // time costs more than the general reader's one pass over them (32-bit
    // ARM's plain code: numbers as numpy writes them take 281 instructions a
    // field beyond the floor so, 490 through the number reader).
    if constexpr (vectorSet) {
        if (size <= numberscan::maxNumberSize) {
            const numberscan::ByteClasses classes = numberscan::classifyField(text, size);
            const bool pointed
                = (classes.points & numberscan::lowBits(static_cast<unsigned>(size))) != 0;
            if (fieldpaths::encodeOwnTextHere<false>(field, pointed, code)
                || fieldpaths::encodeNumberHere<frames>(field, classes, code))
                return;
            encodeOtherField(field, code);
            return;
        }
    }
    encodeAnyField(field, code);
}

} // namespace

void encodeField(std::string_view field, LineCursor& out)
{
    encodeFieldIn<ShortPaths::digitsFirst, numberscan::Frames::simple, numberscan::Tails::stop>(
        field, out);
}

// encodeFieldNumbersFirst for a record's shape, numbersFirstShape's index.
template <std::size_t shape> void encodeFieldNumbersFirstIn(std::string_view field, LineCursor& out)
{
    using numberscan::Frames;
    using numberscan::Tails;
    constexpr RecordShape of = numbersFirstShapeAt(shape);
    encodeFieldIn<ShortPaths::numbersFirst, of.framed ? Frames::spaced : Frames::minus,
        of.tailed ? Tails::stop : Tails::bare, of.integers>(field, out);
}

// encodeFieldPadded: the frame once, then the reader by the size of the body
// after it. (In encodeField, a field of more than twelve bytes goes to the
// number reader however short its body: "      123.456" took 176
// instructions a field beyond the floor on x86-64, 96 so. Taking such bodies
// there, or sending their frames out of line, cost numbers as numpy writes
// them 11 to 20; an operation of their own costs them 0.7, the judge's test.)
void encodeFieldPadded(std::string_view field, LineCursor& out)
{
    using numberscan::Frames;
    char* const code = out;
    out += codeSize + 1;
    const char* const text = field.data();
    const std::size_t size = field.size();
    if (size <= numberscan::maxNumberSize) {
        const numberscan::Frame frame = numberscan::spacedFrameOf(text);
        if (numberscan::frameIsAll<Frames::spaced>(text, frame)) {
            const auto bodySize = static_cast<unsigned>(size - frame.body);
            if (bodySize <= numberscan::maxShortSize) {
                const numberscan::ShortScan scan
                    = numberscan::ShortFastest::scan(text + frame.body, bodySize);
                const bool pointed = (scan.points & numberscan::lowBits(bodySize)) != 0;
                if (fieldpaths::encodeOwnTextHere(field, pointed, code, &frame)
                    || fieldpaths::encodeShortNumberHere<Frames::any>(field, nullptr, code, &frame))
                    return;
            } else if constexpr (vectorSet) {
                const numberscan::ByteClasses classes = numberscan::classifyField(text, size);
                const bool pointed
                    = (classes.points & numberscan::lowBits(static_cast<unsigned>(size))) != 0;
                if (fieldpaths::encodeOwnTextHere<false>(field, pointed, code, &frame)
                    || fieldpaths::encodeNumberHere<Frames::any>(field, classes, code, &frame))
                    return;
            }
        }
    }
    encodeOtherField(field, code);
}

void endCodeRecord(unsigned /*fieldCount*/, LineCursor& /*out*/) { }

template void recordLine<encodeFieldPadded, endCodeRecord>(
    std::string_view record, LineCursor& out);

template void recordLine<encodeField, endCodeRecord>(std::string_view record, LineCursor& out);

// The operations of every shape, and their record lines, in one list each.
template <std::size_t... shapes>
constexpr std::array<FieldOperation, sizeof...(shapes)> fieldsOf(
    std::index_sequence<shapes...> /*shapes*/)
{
    return { encodeFieldNumbersFirstIn<shapes>... };
}
template <std::size_t... shapes>
constexpr std::array<LineBuilder, sizeof...(shapes)> linesOf(
    std::index_sequence<shapes...> /*shapes*/)
{
    return { recordLine<encodeFieldNumbersFirstIn<shapes>, endCodeRecord>... };
}
constexpr std::array<FieldOperation, numbersFirstShapes> encodeFieldNumbersFirst
    = fieldsOf(std::make_index_sequence<numbersFirstShapes>());
constexpr std::array<LineBuilder, numbersFirstShapes> numbersFirstLines
    = linesOf(std::make_index_sequence<numbersFirstShapes>());

namespace {

// The digits among the 64 bytes at text, bit i for byte i, by the short
// reader's scan.
std::uint64_t digitMask(const char* text)
{
    std::uint64_t mask = 0;
    for (unsigned part = 0; part < 4; ++part)
        mask |= std::uint64_t {
            numberscan::ShortFastest::scan(text + std::size_t { 16 } * part, 16).digits & 0xFFFFU
        } << (16 * part);
    return mask;
}

// judgeRecordHere's answer for a record of encodeFieldPadded.
constexpr std::size_t paddedLine = numbersFirstShapes + 1;

// The size of the frame of white space and a sign at text. (Out of line: the
// judge asks it only where a record's first value field is long and starts
// with white space or a plus sign; compiled into the judge, its loop cost
// numbers as numpy writes them 10 instructions a field.)
[[gnu::noinline]] unsigned frameSize(const char* text)
{
    return numberscan::spacedFrameOf(text).body;
}

// judgeRecord, compiled into codeLine's judged records, as numbersFirstShape
// plus 1 (0 for records of encodeField, paddedLine for those of
// encodeFieldPadded): returned as a struct, the flags were packed into a word
// and taken apart again. Most records of a few fields leave at its first
// test.
[[gnu::always_inline]] inline std::size_t judgeRecordHere(std::string_view record)
{
    // The bytes are read as one block of a byte mask, which the slack after a
    // record allows for one of 32 bytes or more (the bytes after its end
    // masked off).
    static_assert(judgedBytes == 64 && judgedBytes <= 2 * recordSlack);
    if (record.size() + recordSlack < judgedBytes)
        return 0;
    const char* const text = record.data();
    const std::uint64_t inRecord = record.size() >= judgedBytes
        ? ~std::uint64_t { 0 }
        : (std::uint64_t { 1 } << record.size()) - 1;
    const std::uint64_t commas = byteMask<','>(text) & inRecord;
    const unsigned fields = countBits(commas);
    // Five points or more in 64 bytes: fields of twelve characters or less on
    // average, whatever integers come between them.
    constexpr unsigned minJudgedPoints = 5;
    const std::uint64_t pointBytes = byteMask<'.'>(text) & inRecord;
    const unsigned points = countBits(pointBytes);
    // Padded numbers: the first value field is longer than a short number,
    // but white space or a plus sign first, and a sign, make up the
    // difference (a field of a longer body after them, "  2.4751215e+01", is
    // left to the rules below, and one after a minus sign alone, which %e
    // writes, to the short reader of the judged records).
    if (const std::uint64_t later = commas & (commas - 1); later != 0) {
        const unsigned first = lowestBit(commas);
        const unsigned width = lowestBit(later) - first - 1;
        const char start = text[first + 1];
        if (width > numberscan::maxShortSize && (numberscan::isCSpace(start) || start == '+')
            && width - frameSize(text + first + 1) <= numberscan::maxShortSize)
            return paddedLine;
    }
    if (points < minJudgedPoints || 2 * points < fields)
        return 0;
    // Frames: white space or a plus sign after the comma of at least every
    // other field. Tails: a byte next to a number (a digit or a point) that is
    // neither a number's byte, a comma nor its field's frame: an exponent, a
    // closing quote, "%", " kg", white space after a number, and what comes
    // before a number that does not start its field's body ("$12.50", "USD
    // 12.50"), which the readers of tails read in the scan too; and a field's
    // second point, wherever more points than the fields that the 64 bytes
    // touch (one more than their commas) make one certain ("1.2.3",
    // "31.12.2026", "192.168.1.1"). A field's frame is its run of white
    // space and signs after the comma: adding the runs' first bytes to the
    // run bits carries through each run, and the bits that the carry changes,
    // within the runs, are the frames (bit i is byte i, so the carry runs the
    // way the text does):
    //
    //   text           1 ,   - 7 . 5 ,   U S D   1 2
    //   frameBytes         1 1         1       1
    //   frameStarts        1           1
    //   the sum                1         1     1
    //   frames             1 1         1
    //
    // and the space before 12 is a tail.
    const std::uint64_t framing = byteMask<' ', '\t', '+'>(text);
    const std::uint64_t frameBytes = framing | byteMask<'-'>(text);
    const std::uint64_t frameStarts = (commas << 1) & frameBytes;
    const std::uint64_t frames = ((frameBytes + frameStarts) ^ frameBytes) & frameBytes;
    const std::uint64_t numbers = digitMask(text) | byteMask<'.'>(text);
    const std::uint64_t others = inRecord & ~numbers & ~commas & ~frames;
    // Integers: a field without a point between two commas (not an empty
    // one, which is its own text whatever the reader). Adding the bits after
    // the commas to those of the bytes that are neither a comma nor a point
    // carries through each run of them, up to the next comma or point; where
    // that is a comma, the field has no point:
    //
    //   text           , 4 2 , 1 . 5 ,
    //   neither          1 1   1   1
    //   after commas     1     1
    //   the sum              1   1 1
    //   commas         1     1       1
    //
    // and "42" has no point.
    const std::uint64_t neither = ~(commas | pointBytes);
    const std::uint64_t afterCommas = commas << 1;
    const bool framed = 2 * countBits(commas & (framing >> 1)) >= fields;
    const bool tailed = (others & ((numbers << 1) | (numbers >> 1))) != 0 || points > fields + 1;
    const bool integers = ((afterCommas + neither) & commas & ~afterCommas) != 0;
    return 1
        + numbersFirstShape(
            { .shortDecimals = true, .framed = framed, .tailed = tailed, .integers = integers });
}

} // namespace

// The line of each of judgeRecordHere's answers.
constexpr auto judgedLines = [] {
    std::array<LineBuilder, paddedLine + 1> lines {};
    lines[0] = recordLine<encodeField, endCodeRecord>;
    for (std::size_t shape = 0; shape < numbersFirstShapes; ++shape)
        lines[shape + 1] = numbersFirstLines[shape];
    lines[paddedLine] = recordLine<encodeFieldPadded, endCodeRecord>;
    return lines;
}();

RecordShape judgeRecord(std::string_view record)
{
    const std::size_t shape = judgeRecordHere(record);
    if (shape == paddedLine)
        return RecordShape { .framed = true };
    return shape == 0 ? RecordShape {} : numbersFirstShapeAt(shape - 1);
}

namespace {

// codeLine for a record long enough to judge. (Of its own, so that a short
// record's line saves none of the judge's registers: with them, the short
// records took 5 instructions a field more.)
[[gnu::noinline]] void codeJudgedLine(std::string_view record, LineCursor& out)
{
    judgedLines[judgeRecordHere(record)](record, out);
}

} // namespace

void codeLine(std::string_view record, LineCursor& out)
{
    if (record.size() + recordSlack < judgedBytes)
        recordLine<encodeField, endCodeRecord>(record, out);
    else
        codeJudgedLine(record, out);
}
