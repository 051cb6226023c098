#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixcode/anyreader.h"
#include "fixcode/dec2bin.h"
#include "fixcode/numberreader.h"
#include "fixcode/shortreader.h"
#include "support/fieldpath.h"
#include "support/reference.h"
#include "support/written.h"

namespace testsupport {

// fixcode's line for one record, without its line feed: the plain code of
// every field the plain split finds.
inline std::string referenceCodeLine(const std::string& record)
{
    std::string line;
    for (const std::string& field : referenceFields(record))
        line += fieldCode(field);
    return line;
}

// What a path of encodeField writes for field: its code and space, or nothing
// when it declines. The field has the record loop's slack around it, and the
// code the room that the loop keeps for one field.
template <typename Encode>
std::optional<std::string> fastCode(const std::string& field, Encode encode)
{
    const SlackedText text(field);
    char code[maxFieldOutput] = {};
    if (!encode(text.view(), code))
        return std::nullopt;
    return std::string(code, 17);
}

// encodeNumber with the classes of one form of classification.
template <numberscan::ByteClasses (*classifyField)(const char*, std::size_t)>
bool encodeNumberBy(std::string_view field, char* code)
{
    return encodeNumber(field, classifyField(field.data(), field.size()), code);
}

// fixcode's field operations, by name.
struct NamedOperation {
    std::string name;
    FieldOperation operation;
};
inline const std::vector<NamedOperation> fieldOperations = [] {
    std::vector<NamedOperation> operations { { "encodeField", encodeField } };
    for (std::size_t index = 0; index < numbersFirstShapes; ++index) {
        const RecordShape shape = numbersFirstShapeAt(index);
        operations.push_back(
            { std::string("encodeFieldNumbersFirst") + (shape.framed ? " framed" : "")
                    + (shape.tailed ? " tailed" : "") + (shape.integers ? " with integers" : ""),
                encodeFieldNumbersFirst[index] });
    }
    operations.push_back({ "encodeFieldPadded", encodeFieldPadded });
    return operations;
}();

// encodeNumber through every form of classification this build has (and
// those of its copy for NEON, on 32-bit ARM).
inline const std::vector<FieldPath> numberPaths = [] {
    std::vector<FieldPath> paths
    {
        { "encodeNumber by words", encodeNumberBy<numberscan::classifyFieldByWords> },
#if defined(BINCONV_SSE2)
            { "encodeNumber by SSE2", encodeNumberBy<numberscan::classifyFieldBySse2> },
#endif
#if defined(BINCONV_NEON)
            { "encodeNumber by NEON", encodeNumberBy<numberscan::classifyFieldByNeon> },
#endif
    };
#if defined(BINCONV_NEON_COPY)
    const std::vector<FieldPath> neon = neonNumberPaths();
    paths.insert(paths.end(), neon.begin(), neon.end());
#endif
    return paths;
}();

// Every path, in the order encodeField tries them, through every form this
// build has (encodeDigits and encodeShortNumber run the fastest form; the
// readers' forms are below), then those of the copy for NEON.
inline const std::vector<FieldPath> fieldPaths = [] {
    std::vector<FieldPath> paths { { "encodeDigits", encodeDigits },
        { "encodeOwnText", encodeOwnText }, { "encodeShortNumber", encodeShortNumber } };
    paths.insert(paths.end(), numberPaths.begin(), numberPaths.end());
    paths.push_back({ "encodeAnyField", encodeAnyField });
#if defined(BINCONV_NEON_COPY)
    const std::vector<FieldPath> neon = neonOtherPaths();
    paths.insert(paths.end(), neon.begin(), neon.end());
#endif
    return paths;
}();

// One number reader through one form of its kernels, by name.
struct NumberReader {
    const char* name;
    bool (*read)(std::string_view field, numberscan::NumberReading& reading);
};

template <numberscan::ByteClasses (*classifyField)(const char*, std::size_t)>
bool readNumberBy(std::string_view field, numberscan::NumberReading& reading)
{
    return numberscan::readNumber(field, classifyField(field.data(), field.size()), reading);
}

// Every form of each reader this build has, the plain one first.
inline const std::vector<NumberReader> shortReaders = {
    { "short by words", numberscan::scanShortNumber<numberscan::ShortByWords> },
#if defined(BINCONV_SSE2)
    { "short by SSE2", numberscan::scanShortNumber<numberscan::ShortBySse2> },
#endif
#if defined(BINCONV_NEON)
    { "short by NEON", numberscan::scanShortNumber<numberscan::ShortByNeon> },
#endif
};
inline const std::vector<NumberReader> numberReaders = {
    { "number by words", readNumberBy<numberscan::classifyFieldByWords> },
#if defined(BINCONV_SSE2)
    { "number by SSE2", readNumberBy<numberscan::classifyFieldBySse2> },
#endif
#if defined(BINCONV_NEON)
    { "number by NEON", readNumberBy<numberscan::classifyFieldByNeon> },
#endif
};

// Whether strtod reads field as below zero: what the general reader asks where
// it cannot tell.
inline bool belowZeroByStrtod(std::string_view field)
{
    return std::strtod(std::string(field).c_str(), nullptr) < 0;
}

// The general reader, which reads every field.
inline bool readAnyFieldByStrtod(std::string_view field, numberscan::NumberReading& reading)
{
    numberscan::readAnyField<belowZeroByStrtod>(field, reading);
    return true;
}
inline const NumberReader anyReader = { "any field", readAnyFieldByStrtod };

// What a reader makes of a field: its reading, or nothing when it declines.
inline std::optional<numberscan::NumberReading> readingOf(
    const NumberReader& reader, const std::string& field)
{
    const SlackedText text(field);
    numberscan::NumberReading reading;
    if (!reader.read(text.view(), reading))
        return std::nullopt;
    return reading;
}

} // namespace testsupport
