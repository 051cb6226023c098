#include "fixcode/dec2bin.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::string dec2bin(int n)
{
    if (n == 0)
        return "0";
    if (n == 1)
        return "1";
    // Division truncates toward zero, so a negative n ends at 0 from below and
    // its digits start with "0".
    return dec2bin(n / 2) + (n % 2 != 0 ? '1' : '0');
}

std::string alignDigits(std::string digits, int width)
{
    digits.resize(static_cast<std::size_t>(width), '0');
    return digits;
}

namespace {

constexpr std::size_t integerWidth = 4;
constexpr std::size_t fractionWidth = 11;
constexpr std::size_t codeSize = 1 + integerWidth + fractionWidth;

template <std::size_t width>
using DigitTable = std::array<std::array<char, width>, std::size_t { 1 } << width>;

// dec2binStr(v, width) for every v below 2^width: the binary digits of v moved
// up to the top of width bits, most significant first. Built by the compiler,
// so a run starts without building anything; the tests hold the tables to the
// recursive definition for every entry.
template <std::size_t width> constexpr DigitTable<width> makeDigitTable()
{
    DigitTable<width> table {};
    for (std::uint32_t value = 0; value < table.size(); ++value) {
        const auto aligned = value << (width - static_cast<std::size_t>(std::bit_width(value)));
        for (std::size_t digit = 0; digit < width; ++digit)
            table[value][digit] = (aligned >> (width - 1 - digit)) & 1 ? '1' : '0';
    }
    return table;
}

constexpr DigitTable<integerWidth> integerTable = makeDigitTable<integerWidth>();
constexpr DigitTable<fractionWidth> fractionTable = makeDigitTable<fractionWidth>();

// How far a value whose top bit is bit top lies beyond width bits. Looked up,
// which takes fewer instructions than the difference and its clamp to zero.
template <std::size_t width>
constexpr std::array<std::uint8_t, 32> excessOfTopBit = [] {
    std::array<std::uint8_t, 32> excess {};
    for (std::size_t top = width; top < excess.size(); ++top)
        excess[top] = static_cast<std::uint8_t>(top + 1 - width);
    return excess;
}();

// How many low bits of a magnitude its aligned digits drop: a value of width
// bits or more shows only its leading width bits.
template <std::size_t width> constexpr std::uint32_t excessOf(std::uint32_t magnitude)
{
    // (The top bit of magnitude | 1 gives the same excess and spares the test
    // for zero.)
    const auto top = static_cast<std::size_t>(31 ^ std::countl_zero(magnitude | 1));
    return excessOfTopBit<width>[top];
}

// Where a magnitude's aligned digits are in the table of its width, which holds
// them as a value of at most width bits.
template <std::size_t width> constexpr std::uint32_t alignedIndex(std::uint32_t magnitude)
{
    return magnitude >> excessOf<width>(magnitude);
}

// The aligned digits of a magnitude.
template <std::size_t width>
const char* alignedDigits(const DigitTable<width>& table, std::uint32_t magnitude)
{
    return table[alignedIndex<width>(magnitude)].data();
}

// Writes dec2binStr(value, width) to out. A negative value's digits are "0"
// followed by its magnitude's, and those are a prefix of its own aligned digits.
template <std::size_t width> void putDigits(char* out, const DigitTable<width>& table, int value)
{
    if (value >= 0) {
        std::memcpy(out, alignedDigits<width>(table, static_cast<std::uint32_t>(value)), width);
        return;
    }
    out[0] = '0';
    std::memcpy(
        out + 1, alignedDigits<width>(table, 0U - static_cast<std::uint32_t>(value)), width - 1);
}

// text with its four bytes in the opposite order.
[[maybe_unused]] constexpr std::uint32_t reverseBytes(std::uint32_t text)
{
    return text >> 24 | (text >> 8 & 0xFF00U) | (text << 8 & 0xFF0000U) | text << 24;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether c, after plain digits, may make atof read on: an exponent, a hex
// prefix, or the letters of inf and nan.
bool mayExtendNumber(char c)
{
    switch (c) {
    case 'e':
    case 'E':
    case 'x':
    case 'X':
    case 'i':
    case 'I':
    case 'n':
    case 'N':
        return true;
    default:
        return false;
    }
}

// The leading decimal integer of text, as atoi reads it (white space, a sign,
// digits), except that values beyond the int range saturate to its ends.
int readInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    const std::int64_t limit = negative ? -std::int64_t { INT_MIN } : INT_MAX;
    std::int64_t magnitude = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Whether atof(field) is below zero, for a field whose minus sign (after any
// white space) is at i.
bool startsNegative(std::string_view field, std::size_t i)
{
    // Digits with at most one point: negative exactly when a digit is not zero,
    // unless an exponent, a hex or inf/nan form follows, or the digits run so
    // long that a tiny value could underflow to zero.
    constexpr std::size_t plainLimit = 64;
    const std::size_t start = ++i;
    bool point = false;
    bool nonZero = false;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (isDigit(c))
            nonZero = nonZero || c != '0';
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    const bool numberMayGoOn = i < field.size() && mayExtendNumber(field[i]);
    if (!numberMayGoOn && i - start <= plainLimit)
        return nonZero;

    const std::string text(field);
    return std::atof(text.c_str()) < 0;
}

// Whether atof(field) is below zero. Only text that starts with a minus sign
// after white space can be; plain decimals are answered without converting.
bool isNegative(std::string_view field)
{
    if (field.empty() || (field.front() != '-' && !isSpace(field.front())))
        return false;
    std::size_t i = 0;
    while (i < field.size() && isSpace(field[i]))
        ++i;
    return i != field.size() && field[i] == '-' && startsNegative(field, i);
}

} // namespace

std::string dec2binStr(int value, int width)
{
    std::string digits(static_cast<std::size_t>(width), '0');
    if (digits.size() == integerWidth)
        putDigits<integerWidth>(digits.data(), integerTable, value);
    else if (digits.size() == fractionWidth)
        putDigits<fractionWidth>(digits.data(), fractionTable, value);
    else
        digits = alignDigits(dec2bin(value), width);
    return digits;
}

namespace {

// The integer codes of the short numbers, one table for both kinds so that a
// number's kind picks an index rather than a code: first the aligned digits of
// every integer part of a number with a point (below 2^4 once aligned), then
// the code of every number of up to maxTextDigits digits without a point, its
// text on the right behind "0"s, which is its value in four decimal digits.
constexpr std::uint32_t maxTextDigits = 3;
constexpr std::uint32_t textValueCount = 1000; // the values of maxTextDigits digits
constexpr std::uint32_t textCodesStart = std::uint32_t { 1 } << integerWidth;

constexpr auto shortIntegerCodes = [] {
    std::array<std::array<char, integerWidth>, textCodesStart + textValueCount> codes {};
    for (std::uint32_t index = 0; index < textCodesStart; ++index)
        codes[index] = integerTable[index];
    for (std::uint32_t value = 0; value < textValueCount; ++value)
        codes[textCodesStart + value] = { '0', static_cast<char>('0' + value / 100),
            static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10) };
    return codes;
}();

// How a short number's integer code is found among shortIntegerCodes from the
// value of its integer part (all of its digits when it has no point): by the
// part's aligned digits with a point, by its text without one. The two ways are
// taken without a branch: numbers with and without a point are mixed.
struct IntegerCodeLookup {
    std::uint32_t excessMask;
    std::uint32_t start;
};

constexpr std::array<IntegerCodeLookup, 2> integerCodeLookups {
    IntegerCodeLookup { .excessMask = 0, .start = textCodesStart }, // without a point
    IntegerCodeLookup { .excessMask = ~0U, .start = 0 }, // with a point
};

inline const char* shortIntegerCode(bool hasPoint, std::uint32_t integerPart)
{
    const IntegerCodeLookup& lookup = integerCodeLookups[hasPoint ? 1 : 0];
    const std::uint32_t excess = excessOf<integerWidth>(integerPart) & lookup.excessMask;
    return shortIntegerCodes[(integerPart >> excess) + lookup.start].data();
}

#if defined(__SSE2__)

// The weights of the digits of a plain number of at most eight characters
// with its point at byte point (or none, at size) in its integer and its
// fraction part: powers of ten, zero outside the part, for parts of at most
// maxWeightedDigits digits.
// (A whole cache line each, in rows of 16, so that finding one is two shifts.)
struct alignas(64) PartWeights {
    std::array<std::int16_t, 8> integer;
    std::array<std::int16_t, 8> fraction;
    // Whether a part has more digits than this path reads, without and with a
    // minus sign before the number.
    std::array<bool, 2> tooLong;
};

constexpr std::size_t maxWeightedDigits = 5;

constexpr auto partWeights = [] {
    std::array<std::array<PartWeights, 16>, 9> table {};
    // The digits of [begin, end): the last one counts once, each before it ten
    // times the next, as far as maxWeightedDigits of them.
    const auto weigh = [](std::array<std::int16_t, 8>& weights, unsigned begin, unsigned end) {
        int weight = 1;
        for (unsigned byte = end; byte > begin && end - byte < maxWeightedDigits; --byte) {
            weights[byte - 1] = static_cast<std::int16_t>(weight);
            weight *= 10;
        }
    };
    for (unsigned point = 0; point <= 8; ++point) {
        for (unsigned size = point; size <= 8; ++size) {
            PartWeights& weights = table[point][size];
            weigh(weights.integer, 0, point);
            weigh(weights.fraction, std::min(point + 1, size), size);
            const bool longFraction = size - std::min(point + 1, size) > maxWeightedDigits;
            // (Without a point, the point's place is the end.)
            const unsigned integerLimit = point == size ? maxTextDigits : maxWeightedDigits;
            for (unsigned minus = 0; minus < 2; ++minus)
                weights.tooLong[minus] = point - minus > integerLimit || longFraction;
        }
    }
    return table;
}();

// Writes the code of a plain number of at most eight characters, such as
// -12.625 or -7: an optional minus sign, digits, and at most one point among
// them. Its eight bytes are loaded at once (the record loop keeps them
// readable), classified by vector comparisons and their digits weighted by
// vector multiplication, without branches on where the sign, point and digits
// fall, or on whether there is a point. Returns false, writing nothing, for any
// other field, for a part of more than maxWeightedDigits digits and for more
// than maxTextDigits digits without a point.
inline bool encodeShortNumber(std::string_view field, char* code)
{
    const auto size = static_cast<unsigned>(field.size());
    const __m128i text = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(field.data()));
    const __m128i values = _mm_sub_epi8(text, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
    const unsigned inField = (1U << size) - 1;
    const auto digitBits = static_cast<unsigned>(_mm_movemask_epi8(isDigit));
    const auto pointBits
        = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8('.'))))
        & inField;
    const unsigned minus = field[0] == '-' ? 1 : 0;
    const unsigned others = inField & ~digitBits & ~pointBits & ~minus;
    if ((others | (pointBits & (pointBits - 1))) != 0)
        return false;
    const bool hasPoint = pointBits != 0;
    const auto point = static_cast<unsigned>(std::countr_zero(pointBits | ~inField));
    const PartWeights& weights = partWeights[point][size];
    if (weights.tooLong[minus])
        return false;

    // The parts: digit values widened to 16 bits, weighted and summed in pairs,
    // then the pairs summed.
    const __m128i digits = _mm_unpacklo_epi8(_mm_and_si128(values, isDigit), _mm_setzero_si128());
    const __m128i integerSums = _mm_madd_epi16(
        digits, _mm_load_si128(reinterpret_cast<const __m128i*>(weights.integer.data())));
    const __m128i fractionSums = _mm_madd_epi16(
        digits, _mm_load_si128(reinterpret_cast<const __m128i*>(weights.fraction.data())));
    __m128i sums = _mm_add_epi32(_mm_unpacklo_epi32(integerSums, fractionSums),
        _mm_unpackhi_epi32(integerSums, fractionSums));
    sums = _mm_add_epi32(sums, _mm_unpackhi_epi64(sums, sums));
    const auto integerPart = static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums));
    const auto fractionPart
        = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 4)));

    // atof's value is below zero when a minus sign comes before any digit that
    // is not zero: every digit is weighed.
    const unsigned negative = minus & unsigned { (integerPart | fractionPart) != 0 };

    code[0] = static_cast<char>('0' + negative);
    std::memcpy(code + 1, shortIntegerCode(hasPoint, integerPart), integerWidth);
    std::memcpy(code + 1 + integerWidth, alignedDigits<fractionWidth>(fractionTable, fractionPart),
        fractionWidth);
    code[codeSize] = ' ';
    return true;
}

#else

// The low count bytes of a word, for a count from 0 to 8. Looked up: a shift
// by a count in a register takes several instructions here.
constexpr std::array<std::uint64_t, 9> lowBytesTable = [] {
    std::array<std::uint64_t, 9> table {};
    for (unsigned count = 1; count < table.size(); ++count)
        table[count] = table[count - 1] << 8 | 0xFF;
    return table;
}();

constexpr std::uint64_t lowBytes(unsigned count) { return lowBytesTable[count]; }

// Bytes of a word, one bit each (the top bit of the byte).
constexpr std::uint64_t highBits = 0x8080808080808080ULL;
constexpr std::uint64_t everyByte = 0x0101010101010101ULL;

// The top bit of every byte of word that is not an ASCII digit.
constexpr std::uint64_t nonDigitBytes(std::uint64_t word)
{
    const std::uint64_t belowZero = ~((word | highBits) - '0' * everyByte);
    const std::uint64_t aboveNine = (word & ~highBits) + 0x46 * everyByte;
    return (belowZero | aboveNine | word) & highBits;
}

// The value of the digits in bytes [begin, end) of digits, a word whose bytes
// there hold a digit's value each (0 to 9): the run is moved to the top of the
// word, what lies below it cleared, and neighbouring digits, then pairs, then
// quadruples combined by multiplication.
std::uint32_t digitsValue(std::uint64_t digits, unsigned begin, unsigned end)
{
    // (A run that ends at byte 0 is empty and cleared, however far it moved.)
    std::uint64_t run = digits << ((64 - 8 * end) & 63);
    run &= ~lowBytes(8 - (end - begin));
    run = (run * 2561) >> 8;
    run = ((run & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return static_cast<std::uint32_t>(((run & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32);
}

// The parts of a plain number before and after its point.
struct NumberParts {
    std::uint32_t integer = 0;
    std::uint32_t fraction = 0;
};

// The parts of a plain number whose eight bytes are digits holds, each digit
// byte turned into its value: the integer digits in [integerBegin, point), the
// fraction digits in [fractionBegin, end).
[[gnu::noinline]] NumberParts longNumberParts(std::uint64_t digits, unsigned integerBegin,
    unsigned point, unsigned fractionBegin, unsigned end)
{
    return { digitsValue(digits, integerBegin, point), digitsValue(digits, fractionBegin, end) };
}

// The same, for any number, but most quickly for those with at most four
// digits on either side of the point.
NumberParts numberParts(std::uint64_t digits, unsigned integerBegin, unsigned point,
    unsigned fractionBegin, unsigned end)
{
    const unsigned integerLength = point - integerBegin;
    const unsigned fractionLength = end - fractionBegin;
    if (integerLength > 4 || fractionLength > 4)
        return longNumberParts(digits, integerBegin, point, fractionBegin, end);
    // Both parts are read at once: the integer digits are moved to the top half
    // of the word and the fraction digits to the bottom one.
    const std::uint64_t integerDigits
        = digits << ((64 - 8 * point) & 63) & ~lowBytes(8 - integerLength);
    const std::uint64_t fractionDigits
        = ((digits << (8 * (8 - end))) >> 32) & ~lowBytes(4 - fractionLength);
    std::uint64_t both = integerDigits | fractionDigits;
    both = (both * 2561) >> 8;
    both = ((both & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return { static_cast<std::uint32_t>(both >> 32) & 0xFFFF,
        static_cast<std::uint32_t>(both) & 0xFFFF };
}

// Writes the code of a plain number of at most eight characters, such as
// -12.625 or -7: an optional minus sign, digits, and at most one point among
// them. Its eight bytes are loaded at once (the record loop keeps them
// readable) and checked and read without branches on where the sign, point and
// digits fall, or on whether there is a point. Returns false, writing nothing,
// for any other field and for more than maxTextDigits digits without a point.
inline bool encodeShortNumber(std::string_view field, char* code)
{
    const auto size = static_cast<unsigned>(field.size());
    const std::uint64_t inField = lowBytes(size);
    const std::uint64_t word = wordAt(field.data()) & inField;
    const unsigned minus = (word & 0xFF) == '-' ? 1 : 0;
    const std::uint64_t points = zeroBytes(word ^ '.' * everyByte) & inField & highBits;
    const std::uint64_t mustBeDigits
        = inField & highBits & ~points & ~(std::uint64_t { minus } << 7);
    const bool hasPoint = points != 0;
    const bool longText = !hasPoint && size - minus > maxTextDigits;
    if (((points & (points - 1)) | (nonDigitBytes(word) & mustBeDigits)) != 0 || longText)
        return false;
    // Without a point the fraction is empty (and the integer part unused).
    constexpr std::uint64_t lastByte = std::uint64_t { 0x80 } << 56;
    const unsigned point
        = std::min(static_cast<unsigned>(std::countr_zero(points | lastByte)) / 8, size);
    const std::uint64_t digits = word ^ '0' * everyByte;
    const NumberParts parts = numberParts(digits, minus, point, std::min(point + 1, size), size);

    // atof's value is below zero when a minus sign comes before any digit that
    // is not zero.
    const std::uint64_t digitBytes = mustBeDigits | (mustBeDigits - (mustBeDigits >> 7));
    const unsigned negative = minus & unsigned { (digits & digitBytes) != 0 };

    code[0] = static_cast<char>('0' + negative);
    std::memcpy(code + 1, shortIntegerCode(hasPoint, parts.integer), integerWidth);
    std::memcpy(code + 1 + integerWidth,
        alignedDigits<fractionWidth>(fractionTable, parts.fraction), fractionWidth);
    code[codeSize] = ' ';
    return true;
}

#endif

// Writes the code of any field into code. Kept out of line so that the common
// paths of encodeField stay small enough to be compiled into the record scan.
[[gnu::noinline]] void encodeAnyField(std::string_view field, char* code)
{
    // Every part starts as its default of zeros; a space ends the code.
    std::memset(code, '0', codeSize);
    code[codeSize] = ' ';
    const bool negative = isNegative(field);
    if (negative)
        code[0] = '1';
    char* const integerCode = code + 1;

    const auto* const point = std::find(field.begin(), field.end(), '.');
    if (point == field.end()) {
        // Without a point the text itself is the integer code, padded on the left
        // with "0"s: its own minus sign is dropped (the sign digit carries it) and
        // a text longer than the code keeps its first characters.
        std::string_view text = field;
        if (!text.empty() && text.front() == '-')
            text.remove_prefix(1);
        text = text.substr(0, integerWidth);
        std::copy(text.begin(), text.end(), integerCode + integerWidth - text.size());
        return;
    }
    // The first character of a negative field is taken to be its minus sign,
    // even when white space comes first: " -3.5" keeps its "-3".
    const auto* const integerStart = field.begin() + (negative && point != field.begin() ? 1 : 0);
    const int integerPart = readInt(std::string_view(integerStart, point));
    const int fractionPart = readInt(std::string_view(point + 1, field.end()));
    putDigits<integerWidth>(integerCode, integerTable, integerPart);
    putDigits<fractionWidth>(integerCode + integerWidth, fractionTable, fractionPart);
}

// The last count of four bytes, for counts from 0 to 4 (the rest unused).
constexpr std::array<std::uint32_t, 8> lastBytes = [] {
    std::array<std::uint32_t, 8> table {};
    for (unsigned count = 1; count <= integerWidth; ++count)
        table[count] = ~std::uint32_t { 0 } << (8 * (integerWidth - count));
    return table;
}();

} // namespace

void encodeField(std::string_view field, OutputLine& out)
{
    char* const code = out;
    out += codeSize + 1;
    // One to four plain digits, such as pixel values, are the commonest field by
    // far: the text is the integer code, on the right. The four bytes that end
    // at the field's end are loaded at once (the record loop keeps them
    // readable), those before its start turned into "0", and all four checked
    // for digits together: no branch on the field's length, which varies from
    // field to field and would be mispredicted.
    const std::size_t size = field.size();
    std::uint32_t text = 0;
    std::memcpy(&text, field.data() + size - integerWidth, integerWidth);
    if constexpr (std::endian::native == std::endian::big)
        text = reverseBytes(text);
    // (For other lengths the result is unused, and the index only kept in range.)
    const std::uint32_t inField = lastBytes[size % lastBytes.size()];
    text = (text & inField) | (0x30303030U & ~inField);
    // A byte that is not a digit sets its top bit in one of the three: above
    // 0x7F, above "9" once 0x46 is added, below "0" once 0x30 is taken away. The
    // carries and borrows of such a byte may spoil the bytes above it, never
    // those below, so the lowest one always shows.
    const std::uint32_t notDigits
        = (text | (text + 0x46464646U) | (text - 0x30303030U)) & 0x80808080U;
    // One test for the length and the digits together: mixed data would
    // mispredict either of them.
    if ((notDigits | std::uint32_t { size - 1 >= integerWidth }) == 0) {
        if constexpr (std::endian::native == std::endian::big)
            text = reverseBytes(text);
        std::memset(code, '0', codeSize);
        std::memcpy(code + 1, &text, integerWidth);
        code[codeSize] = ' ';
        return;
    }
    if (size - 1 < sizeof(std::uint64_t) && encodeShortNumber(field, code))
        return;
    encodeAnyField(field, code);
}

void endCodeRecord(unsigned /*fieldCount*/, OutputLine& /*out*/) { }

int main() { return convertRecords<encodeField, endCodeRecord>("fixcode"); }
