#include "fixcode/dec2bin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>

#include "support/fixcode_reference.h"
#include "support/reference.h"
#include "support/written.h"

namespace {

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

// The codes' widths are answered from tables; they must equal the definition.
TEST(Dec2binStr, EqualsDefinitionOverWideRange)
{
    const auto check = [](int value) {
        return std::ranges::all_of(std::array { 3, 4, 11, 12 }, [value](int width) {
            if (dec2binStr(value, width) == alignDigits(dec2bin(value), width))
                return true;
            ADD_FAILURE() << value << " width " << width;
            return false;
        });
    };
    for (int value = -5000; value <= 70000; ++value)
        if (!check(value))
            return;
    for (const int value : { INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX, 1 << 30, -(1 << 30) })
        check(value);
}

std::string codeOf(const std::string& field)
{
    const testsupport::SlackedText text(field);
    return testsupport::written([&](OutputLine& out) { encodeField(text.view(), out); });
}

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
        // the sign comes from the whole text as a floating-point number
        { "-1e-5", "11e-500000000000" },
        { "-inf", "10inf00000000000" },
        { "-nan", "00nan00000000000" },
        { "-0x1.8", "1000010000000000" },
        { "-0.0001e3", "1000010000000000" },
        { "-0.000", "0000000000000000" },
        { "-5abc", "15abc00000000000" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(codeOf(row.field), row.code + " ");
    }
}

TEST(EncodeField, EqualsPlainDefinitionOnRandomFields)
{
    std::mt19937 random(20261230);
    for (int n = 0; n < 200000; ++n) {
        const std::string field = testsupport::randomField(random);
        const std::string code = codeOf(field);
        if (code != testsupport::referenceCode(field)) {
            FAIL() << "field of " << field.size() << " bytes: \"" << field << "\" gave " << code;
        }
    }
}

// Fields of up to eight characters are read eight bytes at a time, with
// separate cases for where the sign, the point and the digits fall: every
// such arrangement of a few characters, against the plain definition.
TEST(EncodeField, EqualsPlainDefinitionOnEveryShortArrangement)
{
    constexpr std::string_view alphabet = "-.019";
    std::string field;
    for (std::size_t size = 0; size <= 8; ++size) {
        field.assign(size, alphabet[0]);
        for (;;) {
            const std::string code = codeOf(field);
            if (code != testsupport::referenceCode(field))
                FAIL() << "\"" << field << "\" gave " << code;
            // The next arrangement, counting in base alphabet.size().
            std::size_t digit = 0;
            while (digit < size && field[digit] == alphabet.back())
                field[digit++] = alphabet[0];
            if (digit == size)
                break;
            field[digit] = alphabet[alphabet.find(field[digit]) + 1];
        }
    }
}

TEST(EncodeField, LongDigitRunsKeepAtofSign)
{
    const std::string tiny = "-0." + std::string(400, '0') + "1"; // underflows to -0
    const std::string small = "-0." + std::string(60, '0') + "1";
    EXPECT_EQ(codeOf(tiny)[0], '0');
    EXPECT_EQ(codeOf(small)[0], '1');
}

TEST(FixcodeRecord, EqualsFieldByFieldReference)
{
    EXPECT_EQ(testsupport::firstMismatch(
                  7, convertRecord<encodeField, endCodeRecord>, testsupport::referenceCodeLine),
        std::nullopt);
}

} // namespace
