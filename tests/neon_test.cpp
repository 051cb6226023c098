// The copy of fixcode's code compiled for NEON on 32-bit ARM
// (fixcode/dec2bin_neon.cpp): its kernels' NEON forms by name against their
// plain forms, and its paths for the tables of the other tests, which hold
// them to the definition. The copy's headers are compiled as the copy is
// (fixcode/dec2bin_neon.cpp), for NEON inside its namespace, and the tests
// themselves plain; those of the NEON forms are skipped where the processor
// has no NEON.

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "recordloop/neoncopy.h"

#include "recordloop/neonchoice.h"
#include "support/fieldpath.h"
#include "support/reference.h"
#include "support/slacked.h"

#define BINCONV_NEON_TARGET 1
#pragma GCC push_options
#pragma GCC target("fpu=neon")
namespace withneon {
#include "fixcode/anyreader.h"
#include "fixcode/dec2bin.h"
#include "fixcode/numberreader.h"
#include "fixcode/shortreader.h"
#include "recordloop/fieldscan.h"

// The readers as the tests call them: from functions for NEON too, since
// GCC compiles a function always in line only into one of its own target.
namespace tested {

    template <typename Form>
    bool readShort(std::string_view field, numberscan::NumberReading& reading)
    {
        return numberscan::scanShortNumber<Form>(field, reading);
    }

    template <numberscan::ByteClasses (*classifyField)(const char*, std::size_t)>
    bool readNumberBy(std::string_view field, numberscan::NumberReading& reading)
    {
        return numberscan::readNumber(field, classifyField(field.data(), field.size()), reading);
    }

    template <numberscan::ByteClasses (*classifyField)(const char*, std::size_t)>
    bool encodeNumberBy(std::string_view field, char* code)
    {
        return encodeNumber(field, classifyField(field.data(), field.size()), code);
    }

} // namespace tested
} // namespace withneon
#pragma GCC pop_options

namespace {

namespace numberscan = withneon::numberscan;
namespace tested = withneon::tested;

// A field with the record loop's slack around it.
using Slacked = testsupport::SlackedTextWith<withneon::recordSlack>;

#define SKIP_WITHOUT_NEON()                                                                        \
    if (!processorHasNeon())                                                                       \
    GTEST_SKIP() << "the processor has no NEON"

TEST(NeonForms, ByteMaskEqualsBytewiseSearch)
{
    SKIP_WITHOUT_NEON();
    std::mt19937 random(31);
    char block[64];
    for (int n = 0; n < 20000; ++n) {
        std::uint64_t commas = 0;
        std::uint64_t points = 0;
        std::uint64_t framing = 0;
        for (unsigned i = 0; i < 64; ++i) {
            block[i] = random() % 3 == 0 ? ",. +"[random() % 4] : static_cast<char>(random());
            commas |= std::uint64_t { block[i] == ',' } << i;
            points |= std::uint64_t { block[i] == '.' } << i;
            framing |= std::uint64_t { block[i] == ' ' || block[i] == '+' } << i;
        }
        ASSERT_EQ(withneon::byteMaskByNeon<','>(block), commas);
        ASSERT_EQ(withneon::byteMaskByNeon<'.'>(block), points);
        ASSERT_EQ((withneon::byteMaskByNeon<' ', '+'>(block)), framing);
    }
}

TEST(NeonForms, BitCountEqualsTheWordForm)
{
    SKIP_WITHOUT_NEON();
    std::mt19937_64 random(1);
    for (int n = 0; n < 20000; ++n) {
        const std::uint64_t mask = n % 3 == 0 ? random() & random() : random() | random() << 1;
        ASSERT_EQ(withneon::countBitsByNeon(mask), withneon::countBitsByWords(mask))
            << std::hex << mask;
    }
    EXPECT_EQ(withneon::countBitsByNeon(~std::uint64_t { 0 }), 64U);
    EXPECT_EQ(withneon::countBitsByNeon(0), 0U);
}

TEST(NeonForms, ClassificationEqualsTheWordForm)
{
    SKIP_WITHOUT_NEON();
    std::mt19937 random(77);
    std::array<char, 32> block {};
    for (int n = 0; n < 20000; ++n) {
        for (char& c : block)
            c = random() % 2 == 0 ? "0123456789.eE-+"[random() % 15] : static_cast<char>(random());
        const numberscan::ByteClasses low = numberscan::classify16ByWords(block.data());
        const numberscan::ByteClasses high = numberscan::classify16ByWords(block.data() + 16);
        ASSERT_TRUE(numberscan::classify16ByNeon(block.data()) == low);
        // Thirty-two bytes at once: each half's classes in its half of each mask.
        ASSERT_TRUE(numberscan::classify32ByNeon(block.data())
            == (numberscan::ByteClasses { .digits = low.digits | high.digits << 16,
                .zeros = low.zeros | high.zeros << 16,
                .points = low.points | high.points << 16 }));
    }
}

// The short reader and the number reader read every field as their plain
// forms do: every short arrangement of number characters, and numbers as
// tools print them.
TEST(NeonForms, ReadersReadAsTheirPlainForms)
{
    SKIP_WITHOUT_NEON();
    const auto expectAlike = [](const std::string& field) {
        const Slacked text(field);
        numberscan::NumberReading neon;
        numberscan::NumberReading words;
        const bool neonShort
            = numberscan::scanShortNumber<numberscan::ShortByNeon>(text.view(), neon);
        const bool wordsShort
            = numberscan::scanShortNumber<numberscan::ShortByWords>(text.view(), words);
        EXPECT_EQ(neonShort, wordsShort) << '"' << field << '"';
        if (neonShort && wordsShort) {
            EXPECT_TRUE(neon == words) << '"' << field << '"';
        }
        const bool neonNumber
            = tested::readNumberBy<numberscan::classifyFieldByNeon>(text.view(), neon);
        const bool wordsNumber
            = tested::readNumberBy<numberscan::classifyFieldByWords>(text.view(), words);
        EXPECT_EQ(neonNumber, wordsNumber) << '"' << field << '"';
        if (neonNumber && wordsNumber) {
            EXPECT_TRUE(neon == words) << '"' << field << '"';
        }
        return !testing::Test::HasFailure();
    };
    testsupport::forEveryArrangement("-.09e", 7, expectAlike);
    std::mt19937 random(5);
    for (int n = 0; n < 20000; ++n) {
        const double value
            = std::ldexp(static_cast<double>(random()), static_cast<int>(random() % 80) - 60)
            * (random() % 2 == 0 ? 1 : -1);
        for (const char* format : { "%.18e", "%.17g", "%.15g", "%g", "%.3f", "%.9f" }) {
            char number[64];
            std::snprintf(number, sizeof number, format, value);
            if (!expectAlike(number))
                return;
        }
    }
}

} // namespace

std::vector<testsupport::FieldPath> testsupport::neonNumberPaths()
{
    if (!processorHasNeon())
        return {};
    return {
        { "encodeNumber by NEON (for NEON)",
            tested::encodeNumberBy<numberscan::classifyFieldByNeon> },
        { "encodeNumber by words (for NEON)",
            tested::encodeNumberBy<numberscan::classifyFieldByWords> },
    };
}

std::vector<testsupport::FieldPath> testsupport::neonOtherPaths()
{
    if (!processorHasNeon())
        return {};
    return {
        { "encodeDigits (for NEON)", withneon::encodeDigits },
        { "encodeOwnText (for NEON)", withneon::encodeOwnText },
        { "encodeShortNumber (for NEON)", withneon::encodeShortNumber },
        { "encodeAnyField (for NEON)", withneon::encodeAnyField },
    };
}
