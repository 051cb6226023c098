/*
 * Checks the flag output in two steps: the field and padding operations alone, then whole lines
 * from the builder. The operations write at a cursor that testsupport::written supplies, and the
 * text it returns is compared with expected flags. Whole lines are compared with those of a
 * reference builder.
 */
#include "flagrow/2bin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "recordloop/neonchoice.h"
#include "support/reference.h"
#include "support/written.h"

namespace {

TEST(FlagField, ZeroOnlyForTheExactTextZero)
{
    // The row holding a zero byte passes its length, because a string built from the bare literal
    // would end at "0" and contradict the first row.
    const struct {
        std::string field;
        const char* flag;
    } rows[] = {
        // field   flag
        { "0", "0," },
        { "", "1," },
        { "0.0", "1," },
        { "00", "1," },
        { " 0", "1," },
        { "0\r", "1," },
        { std::string("0\0", 2), "1," },
        { "1", "1," },
        { "255", "1," },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(testsupport::written([&](LineCursor& out) {
            flagField(testsupport::SlackedText(row.field).view(), out);
        }),
            row.flag);
    }
}

// fieldCount flags "1," from the field operation, then the padding.
std::string paddedRow(unsigned fieldCount)
{
    return testsupport::written([&](LineCursor& out) {
        for (unsigned n = 0; n < fieldCount; ++n)
            flagField(testsupport::SlackedText("1").view(), out);
        // Padding comes last and takes the same count, since it continues the row where the
        // fields' flags end.
        padFlagRow(fieldCount, out);
    });
}

TEST(PadFlagRow, FillsToExactly1024FlagsWithoutTrailingComma)
{
    for (const unsigned fieldCount : { 0U, 1U, 782U, 783U }) {
        SCOPED_TRACE(fieldCount);
        const std::string row = paddedRow(fieldCount);
        ASSERT_EQ(row.size(), 2 * flagRowLength - 1);
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Flags sit at even indexes: with fieldCount 1, index 0 expects '1', index 1 a comma
            // and index 2 '0'.
            const char expected = i % 2 == 1 ? ',' : i < 2 * std::size_t { fieldCount } ? '1' : '0';
            ASSERT_EQ(row[i], expected) << "at " << i;
        }
    }
}

TEST(FlagrowRecord, EqualsFieldByFieldReference)
{
    std::vector<LineBuilder> lines { flagLine };
#if defined(BINCONV_NEON_COPY)
    // The NEON copy joins only after the run-time check, as its instructions would fault on a
    // processor lacking them.
    if (processorHasNeon())
        lines.push_back(withneon::flagLine);
#endif
    for (const LineBuilder line : lines)
        EXPECT_EQ(
            testsupport::firstMismatch(11, line, testsupport::referenceFlagLine), std::nullopt);
}

} // namespace
