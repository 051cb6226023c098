#include "fixcode/dec2bin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "fixcode/anyreader.h"
#include "fixcode/codewriter.h"
#include "fixcode/frame.h"
#include "fixcode/numberreader.h"
#include "fixcode/shortreader.h"
#include "recordloop/neonchoice.h"
#include "support/codeline.h"
#include "support/reference.h"
#include "support/written.h"

namespace {

using numberscan::ByteClasses;

TEST(Dec2bin, GivesShortestDigitsAndZeroBeforeNegatives)
{
    const struct {
        int n;
        std::string digits;
    } rows[] = {
        // n        digits
        { 0, "0" },
        { 1, "1" },
        { 2, "10" },
        { 5, "101" },
        { 16, "10000" },
        { -1, "01" },
        { -2, "010" },
        { -5, "0101" },
        { INT_MAX, std::string(31, '1') },
        { INT_MIN, "01" + std::string(31, '0') },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_EQ(dec2bin(row.n), row.digits);
    }
}

TEST(Dec2binStr, AlignsLeftPadsRightAndKeepsLeadingDigits)
{
    const struct {
        int value;
        int width;
        const char* digits;
    } rows[] = {
        // value  width  digits
        { 0, 4, "0000" },
        { 0, 11, "00000000000" },
        { 1, 4, "1000" },
        { 5, 4, "1010" },
        { 3, 4, "1100" },
        { 12, 4, "1100" },
        { 5, 11, "10100000000" },
        { 25, 11, "11001000000" },
        { 125, 11, "11111010000" },
        { 500, 11, "11111010000" },
        { 8, 4, "1000" },
        { 15, 4, "1111" },
        { 2047, 11, "11111111111" },
        { 16, 4, "1000" },
        { 2048, 11, "10000000000" },
        { 123456, 11, "11110001001" },
        { -1, 4, "0100" },
        { -5, 11, "01010000000" },
        { INT_MIN, 4, "0100" },
        { INT_MAX, 11, "11111111111" },
        { 6, 1, "1" },
        { 6, 6, "110000" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.value << " width " << row.width);
        EXPECT_EQ(dec2binStr(row.value, row.width), row.digits);
    }
}

TEST(LeadingInt, ReadsAsAtoiAndSaturates)
{
    std::mt19937 random(9);
    constexpr std::string_view bytes = "0123456789000 \t\r-+.e";
    for (int n = 0; n < 100000; ++n) {
        std::string text;
        for (auto size = random() % 24; size > 0; --size)
            text += bytes[random() % bytes.size()];
        const long long value = std::strtoll(text.c_str(), nullptr, 10);
        const long long saturated
            = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
        ASSERT_EQ(leadingInt(text), saturated) << '"' << text << '"';
    }
}

// The code that every field operation writes for field, or what each wrote
// when they differ.
std::string codeOf(const std::string& field)
{
    const testsupport::SlackedText text(field);
    std::string codes;
    std::string all;
    for (const testsupport::NamedOperation& named : testsupport::fieldOperations) {
        const std::string code
            = testsupport::written([&](LineCursor& out) { named.operation(text.view(), out); });
        codes.append(codes.empty() ? "" : ", ").append(named.name).append(": ").append(code);
        all = all.empty() || all == code ? code : "differ";
    }
    return all == "differ" ? codes : all;
}

// The definition and both field operations with their fast paths, against the
// defined codes.
TEST(EncodeField, WritesSignIntegerAndFractionCodeThenSpace)
{
    const struct {
        std::string field;
        std::string code;
    } rows[] = {
        // field          code
        { "0.5", "0000010100000000" },
        { "-0.25", "1000011001000000" },
        { "1", "0000100000000000" },
        { "1.0", "0100000000000000" },
        { "0", "0000000000000000" },
        { "", "0000000000000000" },
        { "3.5", "0110010100000000" },
        { "12.5", "0110010100000000" },
        { "-12.5", "1110010100000000" },
        { "-3.5", "1110010100000000" },
        { " -3.5", "1011010100000000" },
        { "15.0", "0111100000000000" },
        { "20.75", "0101010010110000" },
        { "-3.125", "1110011111010000" },
        { "0.05", "0000010100000000" },
        { "0.125", "0000011111010000" },
        { "0.500", "0000011111010000" },
        { "0.2047", "0000011111111111" },
        { "0.2048", "0000010000000000" },
        { ".5", "0000010100000000" },
        { "-.5", "1000010100000000" },
        { "-0.0", "0000000000000000" },
        { "1.2.3", "0100010000000000" },
        { "abc", "00abc00000000000" },
        { " 0.5", "0000010100000000" },
        { "0.5\r", "0000010100000000" },
        { "1\r", "0001\r00000000000" },
        { "10", "0001000000000000" },
        // a text without a point longer than the code keeps its first characters
        { "12345", "0123400000000000" },
        { "255255", "0255200000000000" },
        // its minus sign goes to the sign digit only
        { "-1", "1000100000000000" },
        { "-", "0000000000000000" },
        { "-0", "0000000000000000" },
        { "-12345", "1123400000000000" },
        // digits beyond the int range saturate
        { "0.99999999999", "0000011111111111" },
        { "99999999999.0", "0111100000000000" },
        { "-99999999999.5", "1111110100000000" },
        { "-99999999999.5e1", "1111110100000000" },
        // the sign comes from the whole text as a floating-point number, on
        // every platform: inf and hex forms are numbers too
        { "-1e-5", "11e-500000000000" },
        { "-inf", "10inf00000000000" },
        { "-infinity", "1infi00000000000" },
        { "-Infinity", "1Infi00000000000" },
        { "-nan", "00nan00000000000" },
        { "-0x1", "100x100000000000" },
        { "-0x1.8", "1000010000000000" },
        { "-0x1.8p1", "1000010000000000" },
        { "-0x.8", "1000010000000000" },
        { "-0.0001e3", "1000010000000000" },
        { "-0.000", "0000000000000000" },
        { "-5abc", "15abc00000000000" },
        // exponents: a value that underflows to zero is not below zero, and
        // its minus sign stays in the integer text
        { "-1e400", "11e4000000000000" },
        { "-1e-400", "01e-400000000000" },
        { "-5.0e-400", "0010100000000000" },
        { "-2.4e-324", "0010010000000000" },
        { "-2.5e-324", "1100010100000000" },
        { "-4.9e-324", "1100010010000000" },
        { "-0.000001e-318", "0000010000000000" },
        { "-12.5E-2", "1110010100000000" },
        { "0.99999999999e3", "0000011111111111" },
        { "-0.0e5", "0000000000000000" },
        { "-0e-5", "00e-500000000000" },
        { "1e", "0001e00000000000" },
        { "1e+", "001e+00000000000" },
        { "-1e", "1001e00000000000" },
        { "-1.5e+", "1100010100000000" },
        { "-.e1", "0000000000000000" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(fieldCode(row.field), row.code + " ");
        EXPECT_EQ(codeOf(row.field), row.code + " ");
    }
}

TEST(EncodeField, LongDigitRunsKeepTheSignOfTheirValue)
{
    const std::string tiny = "-0." + std::string(400, '0') + "1"; // underflows to -0
    const std::string small = "-0." + std::string(60, '0') + "1";
    EXPECT_EQ(codeOf(tiny)[0], '0');
    EXPECT_EQ(codeOf(small)[0], '1');
}

TEST(EncodeField, EqualsPlainDefinitionOnRandomFields)
{
    std::mt19937 random(20261230);
    for (int n = 0; n < 200000; ++n) {
        const std::string field = testsupport::randomField(random);
        const std::string code = codeOf(field);
        if (code != fieldCode(field))
            FAIL() << "field of " << field.size() << " bytes: \"" << field << "\" gave " << code;
    }
}

TEST(FixcodeRecord, EqualsFieldByFieldReference)
{
    std::vector<LineBuilder> lines { codeLine, recordLine<encodeField, endCodeRecord> };
    lines.insert(lines.end(), numbersFirstLines.begin(), numbersFirstLines.end());
    lines.push_back(recordLine<encodeFieldPadded, endCodeRecord>);
#if defined(BINCONV_NEON_COPY)
    if (processorHasNeon())
        lines.push_back(withneon::codeLine);
#endif
    for (const LineBuilder line : lines)
        EXPECT_EQ(
            testsupport::firstMismatch(7, line, testsupport::referenceCodeLine), std::nullopt);
}

// A record and the shape the judge must find it.
struct JudgedRecord {
    std::string record;
    RecordShape shape;
};

// Which records are taken for short decimals, and which of those for framed
// and for tailed ones. Either way a record's codes are the same (above); what
// must hold is that the judge reads no byte after a record's end and does not
// judge a record too short to read a block of.
TEST(MostlyShortDecimals, JudgesOnlyTheRecordItself)
{
    constexpr RecordShape plain {};
    constexpr RecordShape bare { .shortDecimals = true };
    constexpr RecordShape framed { .shortDecimals = true, .framed = true };
    constexpr RecordShape tailed { .shortDecimals = true, .tailed = true };
    constexpr RecordShape both { .shortDecimals = true, .framed = true, .tailed = true };
    constexpr RecordShape integers { .shortDecimals = true, .integers = true };
    constexpr RecordShape padded { .framed = true };
    const JudgedRecord rows[] = {
        // record                                                         shape
        { "0,12,255,3,0,17,8,91,200,4,4,0,13,77,1,0,250,19,6,7,10,33", plain },
        { "1,-7.586,2.57,-67.405,4.9,11.11,17.495,6.1,6.58,-1.8,4.7,-11.83,3.8", bare },
        { "1, -7.586, 2.57, -67.405, 4.9, 11.11, 17.495, 6.1, 6.58, -1.8", framed },
        { "1,+7.586,+2.57,+67.405,+4.9,+11.11,+17.495,+6.1,+6.58,+1.8", framed },
        { "1,-7.586 ,2.57 ,-67.405 ,4.9 ,11.11 ,17.495 ,6.1 ,6.58 ,-1.8 ", tailed },
        { "1,\"7.586\",\"2.57\",\"67.405\",\"4.9\",\"11.11\",\"17.495\"", tailed },
        { "0,-1.234e+05,5.678e-03,-2.5e+10,1.25E-07,3.5e+00,-7.75e+01,1e+05", tailed },
        { "1,$7.58,$2.57,$67.40,$49.00,$11.11,$17.49,$6.10,$6.58,$18.00", tailed },
        { "1,USD 7.58,USD 2.57,USD 67.40,USD 49.00,USD 11.11,USD 17.49", tailed },
        { "1,31.12.2026,1.1.2027,15.6.2026,2.3.2026,28.2.2026,1.10.2026", tailed },
        // Integers: a field between two commas without a point, but not an
        // empty one, nor the first or the last field, which the 64 bytes may
        // cut.
        { "1,-7.586,2.57,-67.405,49,11.11,17.495,6.1,6.58,-18,47,-11.83,3.8", integers },
        { "1,-7.586,2.57,NA,-67.405,11.11,17.495,6.1,6.58,-1.8,4.7,-11.83", integers },
        { "1,-7.586,,2.57,,-67.405,11.11,,17.495,6.1,6.58,-1.8,4.7,-11.83,3", bare },
        { "0,192.168.1.1,10.0.0.7,172.16.4.20,192.168.1.254,10.0.0.1", tailed },
        // (As many points as the fields that the 64 bytes touch: one in each.)
        { "7.586,2.57,67.405,49.1,11.11,17.495,6.1,6.58,18.5,47.2,11.83,3.8", bare },
        { "1,   -7.586,   2.57,   -67.405,   4.9,   11.11,   17.495,   6.1", framed },
        // Padded: the first value field longer than twelve bytes, but not its
        // body after white space and a sign, whatever the rest hold.
        { "1,      123.456,     -12.625,  1.234567E+01,      42,      NA", padded },
        { "1,\t -1.234567E+01,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18", padded },
        { "1,  2.4751215e+01,  1.1136525e+02, -2.2917908e-01, -1.23348e+00", plain },
        { "1,             NA,            1.5,           -2.5,           3.5", padded },
        { "1,+1.234567E+01,+2.345678E+00,+3.456789E-01,+4.567890E+02,+5.6E+00", padded },
        { "1,-1.234567e-01,-2.345678e+00,-3.456789e-01,-4.567890e+02,-5.6e+00", tailed },
        { "1, -7.586 , 2.57 , -67.405 , 4.9 , 11.11 , 17.495 , 6.1 ", both },
        { "0,-9.071283832200887218e+02,5.555555555555555802e-01,-1.0e+00", plain },
        // (Fewer than 32 bytes: a few fields, not judged.)
        { "1,1.5e+00,2.5e+00,3.5e+00", plain },
    };
    for (const JudgedRecord& row : rows) {
        const testsupport::SlackedText text(row.record);
        EXPECT_TRUE(judgeRecord(text.view()) == row.shape) << '"' << row.record << '"';
    }
    // Points after the end of a record, in the text that its slack is, do
    // not count.
    const std::string record = "1000000,2000000,3000000,4000000,5";
    const testsupport::SlackedText text(record + ",1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5");
    EXPECT_TRUE(judgeRecord(text.view()) == integers);
    EXPECT_TRUE(judgeRecord(text.view().substr(0, record.size())) == plain);
}

using testsupport::fastCode;
using testsupport::FieldPath;
using testsupport::NumberReader;

// Every path through every form writes the definition's code for a field it
// takes; encodeDigits takes exactly the fields of up to four digits,
// encodeShortNumber exactly those its reader reads (none without a point),
// and encodeAnyField every field; the forms of each reader read alike, the
// number reader reads alike what the short one takes, and the general reader
// what the number reader takes.
void expectEveryPathAgrees(const std::string& field)
{
    SCOPED_TRACE('"' + field + '"');
    // The reading of a reader's plain form, which each of its other forms
    // must equal.
    const auto agreed = [&](const std::vector<NumberReader>& forms) {
        const auto plain = readingOf(forms[0], field);
        for (const NumberReader& form : forms)
            EXPECT_EQ(readingOf(form, field), plain) << form.name << " against " << forms[0].name;
        return plain;
    };
    const auto shortReading = agreed(testsupport::shortReaders);
    const auto numberReading = agreed(testsupport::numberReaders);
    // (A field without a point is its own text, which the short reader
    // leaves to encodeOwnText.)
    if (field.find('.') == std::string::npos) {
        EXPECT_FALSE(shortReading.has_value()) << "the short reader";
    }
    if (shortReading) {
        EXPECT_EQ(shortReading, numberReading) << "the short and the number reader";
    }
    if (numberReading) {
        EXPECT_EQ(readingOf(testsupport::anyReader, field), *numberReading)
            << "the general and the number reader";
    }
    const std::string expected = fieldCode(field);
    for (const FieldPath& path : testsupport::fieldPaths) {
        const auto code = fastCode(field, path.encode);
        if (code) {
            EXPECT_EQ(*code, expected) << path.name;
        }
        if (path.encode == encodeDigits) {
            const bool digits
                = field.size() <= 4 && field.find_first_not_of("0123456789") == std::string::npos;
            EXPECT_EQ(code.has_value(), digits) << path.name;
        } else if (path.encode == encodeOwnText) {
            // No point, and after a minus sign that strtod reads no digit, or
            // (in a field of up to 16 bytes) an integer, unless "e-" and more
            // than four digits follow it or an exponent that takes a number
            // that is not zero to 10^-324, or "0x" and hexadecimal digits
            // without a binary exponent ("p") after them.
            const numberscan::Frame frame
                = numberscan::frameOf(testsupport::SlackedText(field).view().data());
            const std::string body = field.substr(std::min<std::size_t>(frame.body, field.size()));
            const std::string after
                = body.substr(std::min(body.find_first_not_of("0123456789"), body.size()));
            const auto isDigit = [&](std::size_t i) {
                return i < after.size() && after[i] >= '0' && after[i] <= '9';
            };
            const bool hexadecimal
                = body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
            const std::string afterHexadecimal = hexadecimal
                ? body.substr(
                    std::min(body.find_first_not_of("0123456789abcdefABCDEF", 2), body.size()))
                : "";
            const bool binaryExponent
                = afterHexadecimal.starts_with('p') || afterHexadecimal.starts_with('P');
            std::size_t exponentDigits = 0;
            while (isDigit(2 + exponentDigits))
                ++exponentDigits;
            const std::size_t significant = body.size() - after.size()
                - std::min(body.find_first_not_of('0'), body.size() - after.size());
            const bool edgeExponent = after.size() >= 2 && (after[0] == 'e' || after[0] == 'E')
                && after[1] == '-' && significant > 0
                && (exponentDigits > 4
                    || (exponentDigits > 2
                        && static_cast<long>(significant) - 1 - std::stol(after.substr(2, 4))
                            == -324));
            const bool integer = field.size() <= 16 && !binaryExponent && !edgeExponent;
            const bool takes = field.find('.') == std::string::npos
                && (frame.minus == 0 || !numberscan::isDigit((field + ',')[frame.body]) || integer);
            EXPECT_EQ(code.has_value(), takes) << path.name;
        } else if (path.encode == encodeShortNumber) {
            EXPECT_EQ(code.has_value(), shortReading.has_value()) << path.name;
        } else if (path.encode == encodeAnyField) {
            EXPECT_TRUE(code.has_value()) << path.name;
        }
    }
}

// Where a sign, a point, an exponent, a carriage return and the digits fall
// in a short field: every arrangement of a few such characters (and of bytes
// around the digits, for encodeDigits) through every path and form.
struct Arrangements {
    const char* name;
    std::string_view alphabet;
    std::size_t maxSize;
};

class EveryPath : public testing::TestWithParam<Arrangements> { };

std::string nameOf(const testing::TestParamInfo<Arrangements>& row) { return row.param.name; }

TEST_P(EveryPath, AgreesOnEveryShortArrangement)
{
    testsupport::forEveryArrangement(
        GetParam().alphabet, GetParam().maxSize, [](const std::string& field) {
            expectEveryPathAgrees(field);
            EXPECT_EQ(codeOf(field), fieldCode(field)) << '"' << field << '"';
            return !testing::Test::HasFailure();
        });
}

INSTANTIATE_TEST_SUITE_P(Arrangements, EveryPath,
    testing::Values(
        // name          alphabet        longest
        Arrangements { "decimals", "-.019", 8 }, Arrangements { "shortNumbers", "-.09", 8 },
        Arrangements { "exponents", "-.0e5", 6 }, Arrangements { "signedExponents", "-.9e+\r", 7 },
        Arrangements { "numberTails", "-.0e+7\r", 5 },
        Arrangements { "aroundDigits", "09/:-a\x80", 5 },
        Arrangements { "padding", " \t+\"-.5", 6 }, Arrangements { "words", "-NaIifx0.", 5 },
        Arrangements { "frames", " \v\"+-1.e", 6 }, Arrangements { "tails", "-.5\"% Dx", 6 }),
    nameOf);

// The general path takes every field, and writes the definition's code.
TEST(EncodeAnyField, EqualsPlainDefinitionOnRandomFields)
{
    std::mt19937 random(31);
    for (int n = 0; n < 100000; ++n) {
        std::string field = testsupport::randomField(random);
        if (n % 5 == 0)
            field += std::string(random() % 70, "0123456789.-e"[random() % 13]);
        const auto code = fastCode(field, encodeAnyField);
        ASSERT_TRUE(code.has_value());
        ASSERT_EQ(*code, fieldCode(field)) << '"' << field << '"';
    }
}

// The framing rule against the definition: every frame of white space (each
// byte strtod skips), signs and quotes, before and after a number whose
// value is not zero and around one of no value, read with that frame
// (applyFrame) and written, is the code fieldCode gives.
TEST(Frame, ChangesTheCodeAsTheDefinitionReadsIt)
{
    testsupport::forEveryArrangement(" \t\v\f\r+-\"x", 4, [](const std::string& frame) {
        for (const char* body : { "1.5", "0.0", "12" }) {
            const std::string field
                = frame + body + (frame.find('"') != std::string::npos ? "\"" : "");
            const testsupport::SlackedText text(field);
            const numberscan::Frame found = numberscan::frameOf(text.view().data());
            const std::string_view rest = text.view().substr(found.body);
            // The body's own reading: a number where it starts with a
            // digit, not zero but for "0.0", and the fraction after the
            // point whatever comes before it.
            numberscan::NumberReading reading;
            const bool number = numberscan::isDigit(rest[0]);
            const bool nonZero = number && !rest.starts_with("0.0");
            reading.hasPoint = field.find('.') != std::string::npos;
            reading.integerMagnitude
                = number ? static_cast<std::uint32_t>(std::atoi(std::string(rest).c_str())) : 0;
            reading.integerLeadingBits = numberscan::leadingBits<4>(reading.integerMagnitude);
            reading.fraction = field.find(".5") != std::string::npos ? 5 : 0;
            reading.fractionLeadingBits = reading.fraction;
            numberscan::applyFrame(found, nonZero, false, reading);
            char code[maxFieldOutput] = {};
            codewriter::putCode(text.view(), reading, code);
            EXPECT_EQ(std::string(code, 17), fieldCode(field)) << '"' << field << '"';
        }
        return !testing::Test::HasFailure();
    });
}

// Where the frame and strtod's rules meet, through every path and every
// field operation.
TEST(Frame, MeetsStrtodsRules)
{
    using namespace std::string_literals;
    std::vector<std::string> fields;
    // Every white-space byte before and after a sign, and after a quote, one
    // or several of it.
    for (const char space : " \t\v\f\r"s)
        for (std::string shape : { "S-1.5"s, "-S1.5"s, "S+1.5"s, "\"S-1.5\""s, "S\"-1.5\"S"s,
                 "-\"S1.5\""s, "SS-7"s, "-S7"s, "SSS-12.5SS"s, "SS+1.5e-05S"s, "SS-S1.5"s,
                 "SS-9.071283832200887218e+02S"s }) {
            std::replace(shape.begin(), shape.end(), 'S', space);
            fields.push_back(shape);
        }
    for (const char* field : { "\"-1.5\"", "\"+1.5\"", "\" 1.5\"", "\" -1.5 \"", "-\"1.5\"", "+-1",
             "-+1", "- 1", "-.5", "5.", "-5.", ".e5", "-.e5", "1e", "1e+", "-1e", "-1e+", "1.5D+00",
             "-1.5D+00", "12%", "-12%", "$12.50", "-$12.50", "12.5 kg", "-12.5x", "-1e-400",
             "-1e400", "-1.5e-400", " -1.5e-400", "\"-1.5\"\r", "1.5\"\r", "\"7\"\r", "5. 3",
             "5.-3", "5. -3", "-5.+3", "\"\"1.5", "-0x1a", " -0x1.8", "-inf.5", "-\"inf\"",
             "-1.5E-100", "-1.5e-299", "-1.5e-300", "-1e-0100", "-1e+400", " -2e-299", "-.5e-299",
             "-2e+299", "-444e22442e2", "-1e12345", "-42", "-000", " -0070", "\t-9", "-12%",
             "-1e+05", "-0e5", "-1e-99", "-1e-300", "-0x", "-00x1a", "-5x", "-1e400", "-0X1A",
             "-100000000000000", "-000000000000000", "-1000000000000000", "-42 ", "-42\r",
             "-0x1a2b", "-0X00", "-0x0000f", "-0xG", " -0x1f%", "-0x1p3", "-0x0p3", "-0x1P-2000",
             "-0xp1", "\t-0xABCDEF0123456", "-0xabcdef01234567", "-1e-100", "-123e-100", "-1e-323",
             "-1e-324", "-1e-325", "-10e-325", "-0010e-325", "-1.5e-323", "-1.5e-324", "-0.5e-323",
             "-0.05e-322", "-25.e-325", "-9.9e-325", " -1.5e-0400", "-0.0e-400", "-1.0e-310",
             "-1e-10000", "-1.5e-300 kg" })
        fields.emplace_back(field);
    for (const std::string& field : fields) {
        expectEveryPathAgrees(field);
        EXPECT_EQ(codeOf(field), fieldCode(field)) << '"' << field << '"';
    }
}

// How many times the general reader asked strtod.
int strtodAsked = 0;
bool countedStrtod(std::string_view field)
{
    ++strtodAsked;
    return testsupport::belowZeroByStrtod(field);
}

// Where strtod's rules bite: the general reader's sign is strtod's, and it
// asks strtod only on the edge of the double range, where rounding decides
// zero; every path writes the definition's code.
TEST(ReadAnyField, SignsAsStrtodAndAsksItOnlyOnTheEdge)
{
    using namespace std::string_literals;
    const struct {
        std::string field;
        bool asksStrtod;
    } rows[] = {
        // field                                 asks strtod
        { " -3.5", false },
        { "\t-3.5", false },
        { "\v-3.5", false },
        { "\f-3.5", false },
        { "\r-3.5", false },
        { " \t -1", false },
        { "+", false },
        { "-", false },
        { "+-1", false },
        { "--1", false },
        { "- 1", false },
        { "-.", false },
        { "-.5", false },
        { "-.e5", false },
        { "-e5", false },
        { "1e", false },
        { "1e+", false },
        { "-1e", false },
        { "-1e+", false },
        { "-0", false },
        { "-0.000", false },
        { "-0e999", false },
        { "-1e-400", false },
        { "-1e-324", true },
        { "-2.4703282292062327e-324", true },
        { "-2.4703282292062328e-324", true },
        { "-4.9e-324", true },
        { "-1e-323", false },
        { "-1e-325", false },
        { "-1e400", false },
        { "-1e99999999999999999999", false },
        { "-1e-99999999999999999999", false },
        { "-0." + std::string(400, '0') + "1", false },
        // (Appended: GCC 12 warns, wrongly, of an overlap in "-" + a string.)
        { std::string("-").append(400, '0').append("1e-720"), false },
        { "-0." + std::string(300, '0') + "1e-23", true },
        { "-inf", false },
        { "-infinity", false },
        { "-INF", false },
        { "-infx", false },
        { "-in", false },
        { "-nan", false },
        { "-nan(1)", false },
        { "-NaN", false },
        { "-0x1p3", false },
        { "-0x", false },
        { "-0x0", false },
        { "-0xg", false },
        { "-0x.8", false },
        { "-0x.", false },
        { "-0X1P-3", false },
        { "-0x1p-1080", false },
        { "-0x1p-1074", false },
        { "-0x1p-1075", true },
        { "-0x1.8p-1075", true },
        { "-0x1p-1076", false },
        { "-00x1", false },
        { "\0-5"s, false },
        { "-\0"
          "5"s,
            false },
        { "-5\0"s, false },
        { "\x80-5", false },
        { "-\xA0"
          "5",
            false },
        { "-5\xFF", false },
        { "-12.5\r", false },
        { "1.2\r", false },
        { "-12:30", false },
        { "-1.5 kg", false },
        { "\"-1.5\"", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE('"' + row.field + '"');
        const testsupport::SlackedText text(row.field);
        numberscan::NumberReading reading;
        strtodAsked = 0;
        numberscan::readAnyField<countedStrtod>(text.view(), reading);
        EXPECT_EQ(reading.negative, testsupport::belowZeroByStrtod(row.field));
        EXPECT_EQ(strtodAsked != 0, row.asksStrtod);
        expectEveryPathAgrees(row.field);
    }
}

// The byte classes of size bytes, one byte at a time: what each
// classification form must give.
ByteClasses classesOneByOne(const char* bytes, unsigned size = 16)
{
    ByteClasses classes;
    for (unsigned i = 0; i < size; ++i) {
        const char c = bytes[i];
        const std::uint32_t bit = std::uint32_t { 1 } << i;
        classes.digits |= c >= '0' && c <= '9' ? bit : 0;
        classes.zeros |= c == '0' ? bit : 0;
        classes.points |= c == '.' ? bit : 0;
    }
    return classes;
}

TEST(ClassifyBytes, EveryFormEqualsTheBytewiseDefinition)
{
    // Every form this build has: the vector form where the processor has one.
    const struct {
        const char* name;
        unsigned size;
        ByteClasses (*classify)(const char*);
    } forms[]
        = { { "words", 16, numberscan::classify16ByWords },
#if defined(BINCONV_SSE2)
              { "SSE2", 16, numberscan::classify16BySse2 },
#endif
#if defined(BINCONV_NEON)
              { "NEON", 16, numberscan::classify16ByNeon },
              { "NEON, 32 bytes", 32, numberscan::classify32ByNeon },
#endif
          };
    std::mt19937 random(77);
    std::array<char, 32> block {};
    for (int n = 0; n < 20000; ++n) {
        for (char& c : block)
            c = random() % 2 == 0 ? "0123456789.eE-+"[random() % 15] : static_cast<char>(random());
        for (const auto& form : forms) {
            SCOPED_TRACE(form.name);
            ASSERT_TRUE(form.classify(block.data()) == classesOneByOne(block.data(), form.size));
        }
    }
}

// A number as a tool writes it: format applied to value, through snprintf.
std::string printed(const char* format, double value)
{
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Numbers written the ways tools write them, with the edges of each way.
std::vector<std::string> toolNumbers()
{
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> magnitude(-6, 4);
    std::vector<std::string> numbers;
    const char* const formats[] = { "%.18e", "%.17g", "%.16g", "%.15g", "%g", "%.3f", "%.25g",
        "%.0f", "%.1e", "%E", "%.9f", "%.12f" };
    for (int n = 0; n < 20000; ++n) {
        double value = std::pow(10.0, magnitude(random)) * (random() % 2 == 0 ? -1 : 1);
        if (random() % 10 == 0)
            value = 0;
        std::string text = printed(formats[random() % std::size(formats)], value);
        if (random() % 8 == 0)
            text += '\r';
        numbers.push_back(text);
    }
    // Exponents across the whole range, and around the edge of underflow.
    for (int exponent = -330; exponent <= 330; ++exponent) {
        for (const char* mantissa :
            { "-1", "-2.4", "-2.5", "-4.9", "-9.99", "-0.001", "1.5", "-0" })
            numbers.push_back(std::string(mantissa).append("e").append(std::to_string(exponent)));
        numbers.push_back(std::string("-1E+").append(std::to_string(std::abs(exponent))));
    }
    // Many significant digits, leading zeros, and long fields.
    for (int digits = 1; digits <= 30; ++digits) {
        const std::string run = std::string(static_cast<std::size_t>(digits), '7');
        // Each form: what comes before the run, between it and a copy, after.
        const struct {
            const char* before;
            const char* between;
            const char* after;
        } forms[] = { { "-0.", "", "" }, { "", "", ".5" }, { "-", ".", "" }, { "0.000", "", "" },
            { "-00", ".0", "" }, { "-", "", "" }, { "", "", "e-3" }, { "-0.0000", "", "e-320" } };
        for (const auto& form : forms) {
            std::string text = form.before;
            text.append(run);
            if (*form.between != '\0')
                text.append(form.between).append(run);
            numbers.push_back(text.append(form.after));
        }
    }
    return numbers;
}

TEST(EncodeNumber, EveryFormEqualsPlainDefinitionOnWhatToolsWrite)
{
    std::size_t taken = 0;
    const std::vector<std::string> numbers = toolNumbers();
    for (const std::string& number : numbers) {
        for (const FieldPath& path : testsupport::numberPaths) {
            const auto code = fastCode(number, path.encode);
            if (code) {
                ++taken;
                ASSERT_EQ(*code, fieldCode(number)) << path.name << " on \"" << number << '"';
            }
        }
    }
    // Nearly all of them take the fast path: only long fields and the edge of
    // underflow may not.
    EXPECT_GT(taken, numbers.size() * testsupport::numberPaths.size() * 95 / 100);
}

TEST(EncodeNumber, TakesEveryNumberOfTheFormsThatToolsWrite)
{
    for (const char* field :
        { "-9.071283832200887218e+02", "-0.7234619273645123", "-0.723461927364512", "-5.29458\r",
            "1.5e-05", "-1e-05\r", "8.33121e-05", "12", "-7", "0", "", "1.5E+300", "-12.625" }) {
        SCOPED_TRACE(field);
        for (const FieldPath& path : testsupport::numberPaths) {
            SCOPED_TRACE(path.name);
            const auto code = fastCode(field, path.encode);
            ASSERT_TRUE(code.has_value());
            EXPECT_EQ(*code, fieldCode(field));
        }
    }
}

// Both parts take every value through the code tables.
TEST(EncodeNumber, PartsOfEveryWidthEqualTheDefinition)
{
    std::vector<std::string> numbers;
    for (long long value = 0; value <= 70000; ++value)
        numbers.push_back(std::to_string(value % 5000) + "." + std::to_string(value));
    for (const long long value : { 2147483646LL, 2147483647LL, 2147483648LL, 2147483649LL,
             4294967296LL, 9999999999LL, 10000000000LL, 99999999999LL })
        for (const char* sign : { "", "-", "-0" })
            numbers.push_back(std::string(sign) + std::to_string(value % 1000000000) + "."
                + std::to_string(value));
    for (const std::string& number : numbers) {
        for (const FieldPath& path : testsupport::numberPaths) {
            const auto code = fastCode(number, path.encode);
            ASSERT_TRUE(code.has_value()) << number;
            ASSERT_EQ(*code, fieldCode(number)) << path.name << " on \"" << number << '"';
        }
    }
}

// The values around every power of two, with all bits below the top set, and
// the ends of the range: where a form that finds bits may slip.
std::vector<std::uint32_t> aroundPowersOfTwo()
{
    std::vector<std::uint32_t> values { 0, 1, 2, 3, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU };
    for (unsigned bit = 1; bit < 32; ++bit) {
        const std::uint32_t power = std::uint32_t { 1 } << bit;
        values.insert(values.end(), { power - 1, power, power + 1, power | (power - 1) });
    }
    return values;
}

TEST(HighestBit, IsTheBitWidthLessOne)
{
    for (const std::uint32_t value : aroundPowersOfTwo())
        EXPECT_EQ(numberscan::highestBit(value), value == 0 ? 0 : std::bit_width(value) - 1)
            << value;
}

// The leading bits of a part, by every form.
TEST(LeadingBits, AreTheBitsDownToTheCodeWidth)
{
    const auto expected = [](std::uint32_t value, unsigned width) {
        const auto length = static_cast<unsigned>(std::bit_width(value));
        return length > width ? value >> (length - width) : value;
    };
    for (const std::uint32_t value : aroundPowersOfTwo()) {
        using numberscan::fractionCodeWidth;
        using numberscan::integerCodeWidth;
        EXPECT_EQ(numberscan::leadingBits<integerCodeWidth>(value), expected(value, 4)) << value;
        EXPECT_EQ(numberscan::leadingBits<fractionCodeWidth>(value), expected(value, 11)) << value;
#if defined(BINCONV_SSE2)
        // (The vector form takes parts below 2^31; the other lane is a
        // neighbour that must not leak in.)
        if (value < 0x80000000U) {
            const auto part = static_cast<int>(value);
            const auto asInteger
                = numberscan::leadingBitsOfParts(_mm_setr_epi32(part, 0x2AAAAAAA, 7, 7));
            const auto asFraction
                = numberscan::leadingBitsOfParts(_mm_setr_epi32(0x2AAAAAAA, part, 7, 7));
            EXPECT_EQ(asInteger.integer, expected(value, 4)) << value;
            EXPECT_EQ(asInteger.fraction, expected(0x2AAAAAAA, 11)) << value;
            EXPECT_EQ(asFraction.integer, expected(0x2AAAAAAA, 4)) << value;
            EXPECT_EQ(asFraction.fraction, expected(value, 11)) << value;
        }
#endif
    }
}

// Longer fields, up to one character beyond the short reader's limit: every
// number of digits on either side of the point (around the nine a part may
// have), with and without a minus sign, of random digits that are often
// zeros, and with each of the tails that may follow a mantissa.
TEST(ShortNumber, EveryFormReadsAlikeOnEveryLongerShape)
{
    std::mt19937 random(16);
    const auto digits = [&](std::size_t count) {
        std::string run;
        for (std::size_t i = 0; i < count; ++i)
            run += random() % 3 == 0 ? '0' : static_cast<char>('0' + random() % 10);
        return run;
    };
    for (const char* minus : { "", "-" }) {
        for (std::size_t integer = 0; integer <= 12; ++integer) {
            for (const bool point : { false, true }) {
                for (std::size_t fraction = 0; fraction <= (point ? 12 : 0); ++fraction) {
                    for (int sample = 0; sample < 20; ++sample) {
                        std::string field = minus + digits(integer);
                        if (point)
                            field += '.' + digits(fraction);
                        for (const char* tail : { "", "e5", "e-05", "E+99", "e999", "e-100",
                                 "e-400", "\r", "e-05\r", "e.5", "e", "ee-" }) {
                            if (field.size() + std::strlen(tail) <= numberscan::maxShortSize + 1) {
                                expectEveryPathAgrees(field + tail);
                                EXPECT_EQ(codeOf(field + tail), fieldCode(field + tail))
                                    << '"' << field + tail << '"';
                            }
                        }
                    }
                }
            }
        }
    }
}

// A minus sign before a body of twelve bytes, as %e writes numbers below
// zero: the short reader of a minus sign at most, which the operations of
// judged records compile in, reads it as the number reader does, except where
// a part has more than nine digits or the exponent may take it to zero, a
// longer field, a plus sign, a hexadecimal number, and a number of zeros
// before a detached point, which it leaves to the other readers.
TEST(ShortNumber, ReadsAMinusSignBeforeTwelveBytes)
{
    const testsupport::NumberReader afterMinus { "short of a minus sign",
        [](std::string_view field, numberscan::NumberReading& reading) {
            return numberscan::readShortNumber<numberscan::ShortFastest, numberscan::Frames::minus>(
                field, nullptr, reading);
        } };
    for (const char* field :
        { "-1.234567e-01", "-1.234567E+01", "-0.000000e+00", "-12.345678901", "-123456789.01",
            "-1.234567D-01", "-1234.5678 kg", "-1.23456e-299", "-12:30:00.123", "- 1.234567890" }) {
        const auto reading = readingOf(afterMinus, field);
        EXPECT_TRUE(reading.has_value()) << field;
        EXPECT_EQ(reading, readingOf(testsupport::numberReaders[0], field)) << field;
        EXPECT_EQ(codeOf(field), fieldCode(field)) << field;
    }
    for (const char* field : { "+1.234567e-01", "-1.2345678901", "-0.1234567890", "-1234567890.1",
             "-.12345678901", "-1.23456e-300", "-1.2345e-0100", "-123456789012", "-0 .500000000",
             "-1.234567e-012", "-0x1.8p+1abcd" }) {
        EXPECT_FALSE(readingOf(afterMinus, field).has_value()) << field;
        EXPECT_EQ(codeOf(field), fieldCode(field)) << field;
    }
}

// Padded numbers, as fixed-width columns have them: after white space of each
// kind and length, with a sign or without, every operation (the padded
// records' among them) writes the definition's code for a body of any kind,
// in fields of up to 32 bytes and longer; and the short reader, given that
// frame, reads a body of up to twelve bytes as the general reader does, and
// takes the decimals among them whatever the field's length.
TEST(EncodeFieldPadded, ReadsEveryBodyAfterAnyPadding)
{
    const testsupport::NumberReader afterFrame { "short after a given frame",
        [](std::string_view field, numberscan::NumberReading& reading) {
            const numberscan::Frame frame = numberscan::spacedFrameOf(field.data());
            return field.size() - frame.body <= numberscan::maxShortSize
                && numberscan::readShortNumber<numberscan::ShortFastest, numberscan::Frames::any>(
                    field, nullptr, reading, &frame);
        } };
    const std::string_view decimals[] = { "123.456", "1.234567E+01", "0.000000", "12.345678",
        "12:30:00.123", "1.5 kg", ".5", "5." };
    const std::string_view others[] = { "12.345678901", "1767139200.5", "0.1234567890", "1.5e-300",
        "42", "1767139200", "NA", "2026-05-17", "-", "0x1p-1080", "\"1.5\"", "2.4751215e+01",
        "9.071283832200887218e+02" };
    const auto expectPadded = [&](std::string_view body, bool decimal) {
        for (const std::string_view sign : { "", "-", "+" })
            for (const std::string_view pad :
                { " ", "  ", "      ", "\t", " \t ", "\r ", "\v\f", "                    " }) {
                const std::string field = std::string(pad).append(sign).append(body);
                EXPECT_EQ(codeOf(field), fieldCode(field)) << '"' << field << '"';
                const auto reading = readingOf(afterFrame, field);
                EXPECT_TRUE(reading.has_value() || !decimal) << '"' << field << '"';
                if (reading.has_value()) {
                    EXPECT_EQ(reading, readingOf(testsupport::anyReader, field))
                        << '"' << field << '"';
                }
            }
    };
    for (const std::string_view body : decimals)
        expectPadded(body, true);
    for (const std::string_view body : others)
        expectPadded(body, false);
}

// A point after the number's end: the fraction is the digits after it, and
// the short reader reads it (times of day and of laps, a space before the
// point, an exponent), except after a minus sign before a number of zeros,
// where atoi would skip white space or read a sign after the point, where a
// part has more than nine digits or the field more than twelve bytes, and
// after a minus sign before "e-" and bytes that the reader's look at an
// exponent does not tell from one below -299 ("-1e-5.5", "-1e-300.5").
TEST(ShortNumber, ReadsTheFractionAfterAPointBeyondItsNumber)
{
    for (const char* field :
        { "12 .5", "10:15.5", "12:30:00.123", "1e5.5", "-12 .5", "7:.25", " -7:.25", "12 .", "0 .0",
            "1:.123456789", "123456789:.1", "1%.5", "+3 .5", "12.5.5" }) {
        expectEveryPathAgrees(field);
        EXPECT_EQ(codeOf(field), fieldCode(field)) << '"' << field << '"';
        EXPECT_TRUE(readingOf(testsupport::shortReaders[0], field).has_value()) << field;
    }
    for (const char* field : { "-0 .5", "-00:30.5", "-0 .0", "1 . 5", "1 .-5", "1 .+5",
             "1234567890:.5", "1:.1234567890", "-1e-5.5", "-1e-300.5" }) {
        expectEveryPathAgrees(field);
        EXPECT_EQ(codeOf(field), fieldCode(field)) << '"' << field << '"';
        EXPECT_FALSE(readingOf(testsupport::shortReaders[0], field).has_value()) << field;
    }
}

// The number reader's forms read alike on what tools write, and decline only
// long fields and the edge of underflow.
TEST(ReadNumber, EveryFormReadsAlike)
{
    for (const std::string& number : toolNumbers()) {
        const auto plain = readingOf(testsupport::numberReaders[0], number);
        for (const NumberReader& form : testsupport::numberReaders)
            ASSERT_EQ(readingOf(form, number), plain) << form.name << " on \"" << number << '"';
        ASSERT_TRUE(plain.has_value() || number.size() > numberscan::maxNumberSize
            || number.find("e-3") != std::string::npos)
            << '"' << number << '"';
    }
}

} // namespace
