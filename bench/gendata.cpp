// Writes one of the benchmark's data sets to standard output, the same bytes on
// every machine (a fixed seed, only the generator's raw output, and numbers
// made from decimal text, which every C library reads and prints exactly).
//
//   gendata SET [rows]
//
// Our own shapes: pixels, decimals (such as -12.625), missing (the decimals
// with a quarter of them NA or empty), short (one short row repeated), wide
// (5,000 fields a row). Numbers as tools write them, 64 a row,
// a tenth of them zero, half negative, magnitudes from 1e-5 to 1e3:
//   numpy      numpy's savetxt default, %.18e: -9.071283832200887218e+02
//   roundtrip  Python's and pandas' shortest round-trip form: -0.7234619273645123
//   rcsv       R's write.csv, 15 significant digits: -0.723461927364512
//   gcrlf      %g, with CR LF line ends as Windows spreadsheet exports: -5.29458
// Files as people have them, with what real columns hold besides numbers:
//   spaced     the decimals with ", " between fields, as Python prints a list
//   table      a table of dates, times, words, TRUE/FALSE, counts and
//              decimals with NA among them, as spreadsheets and R export it
//   counters   counters and epoch seconds (5 to 10 digits) beside %g numbers
//   numpynan   numpy's %.18e with a tenth of the values nan
// And one shape of field repeated, for the instructions of each shape:
//   shape:A|B|...  64 fields a row, each one of the texts given, at random
//   framed         64 fields a row of at most 32 bytes, each a random body (a
//                  decimal, an integer, a number with an exponent, NA, a word,
//                  a date, a number followed by text) in a random frame (white
//                  space of each kind and length on either side, signs and
//                  quotes)
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

std::mt19937 random(20261230);

unsigned below(unsigned bound) { return static_cast<unsigned>(random() % bound); }

// A label, then 784 pixels 0-255, four in five of them zero.
void pixelRow(std::string& row)
{
    row += std::to_string(below(10));
    for (int pixel = 0; pixel < 784; ++pixel) {
        row += ',';
        row += std::to_string(below(5) != 0 ? 0 : 1 + below(255));
    }
}

// An id, then 64 signed decimals such as -12.625, 0.05 and 3, each after
// separator.
void decimalRow(std::string& row, unsigned id, std::string_view separator = ",")
{
    row += std::to_string(id);
    for (int value = 0; value < 64; ++value) {
        row += separator;
        if (below(2) != 0)
            row += '-';
        row += std::to_string(below(4) == 0 ? below(100) : below(20));
        switch (below(4)) {
        case 0:
            break;
        case 1:
            row += '.' + std::to_string(below(10));
            break;
        case 2: {
            const std::string digits = std::to_string(100 + below(100));
            row += '.' + digits.substr(1);
            break;
        }
        default:
            row += '.' + std::to_string(below(1000));
        }
    }
}

// An id, then 64 decimals as decimalRow writes them, a quarter of them
// missing: NA as R writes it, or an empty field as pandas does.
void missingRow(std::string& row, unsigned id)
{
    std::string decimals;
    decimalRow(decimals, id);
    std::size_t begin = decimals.find(',');
    row += decimals.substr(0, begin);
    while (begin != std::string::npos) {
        const std::size_t end = decimals.find(',', begin + 1);
        row += ',';
        const unsigned pick = below(8);
        if (pick == 0)
            row += "NA";
        else if (pick != 1)
            row += decimals.substr(begin + 1, end == std::string::npos ? end : end - begin - 1);
        begin = end;
    }
}

// A value for the tool formats: 17 random digits scaled to between 1e-5 and
// 1e3, a tenth of them zero, half negative.
double toolValue()
{
    if (below(10) == 0)
        return 0;
    std::string text = below(2) != 0 ? "-0." : "0.";
    for (int digit = 0; digit < 17; ++digit)
        text += static_cast<char>('0' + below(10));
    text += 'e';
    text += std::to_string(static_cast<int>(below(8)) - 4);
    return std::strtod(text.c_str(), nullptr);
}

std::string printed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Python's repr of a double: the shortest digits that read back the same,
// in scientific form when the exponent is below -4 or at least 16.
std::string shortestRoundTrip(double value)
{
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    std::erase(digits, '.');
    const int exponent = std::stoi(scientific.substr(e + 1));
    std::string text = negative ? "-" : "";
    if (exponent < -4 || exponent >= 16) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text.append(1, '.').append(digits, 1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return text + tail;
    }
    if (exponent < 0)
        return text + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits)
        return text + digits + std::string(integerDigits - digits.size(), '0') + ".0";
    return text + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

// An id, then 64 values in the way the set names.
void toolRow(std::string& row, unsigned id, std::string_view set)
{
    row += std::to_string(id);
    for (int value = 0; value < 64; ++value) {
        const double number = toolValue();
        row += ',';
        if (set == "numpy")
            row += printed("%.18e", number);
        else if (set == "roundtrip")
            row += shortestRoundTrip(number);
        else if (set == "rcsv")
            row += printed("%.15g", number);
        else
            row += printed("%g", number);
    }
    if (set == "gcrlf")
        row += '\r';
}

// An id, then 8 groups of columns as a spreadsheet or R exports a table of
// measurements: a date, a time, a word, a flag, a count, and three decimals,
// a tenth of them NA.
void tableRow(std::string& row, unsigned id)
{
    constexpr std::string_view words[] = { "red", "green", "blue", "north", "south", "Sensor A" };
    char text[64];
    row += std::to_string(id);
    for (int group = 0; group < 8; ++group) {
        std::snprintf(text, sizeof text, ",2026-%02u-%02u,%02u:%02u:%02u", 1 + below(12),
            1 + below(28), below(24), below(60), below(60));
        row.append(text).append(",").append(words[below(std::size(words))]);
        row += below(2) != 0 ? ",TRUE" : ",FALSE";
        row += ',' + std::to_string(below(100000));
        for (int value = 0; value < 3; ++value) {
            row += ',';
            if (below(10) == 0)
                row += "NA";
            else
                row += printed("%.15g", toolValue());
        }
    }
}

// An id, then 16 groups of an epoch time in seconds, a counter of 5 to 7
// digits, and two %g numbers.
void counterRow(std::string& row, unsigned id)
{
    row += std::to_string(id);
    for (int group = 0; group < 16; ++group) {
        row += ',' + std::to_string(1767139200 + 60 * id + below(60));
        row += ',' + std::to_string(10000 + below(9990000));
        row += ',' + printed("%g", toolValue());
        row += ',' + printed("%g", toolValue());
    }
}

// An id, then 64 values as numpy's savetxt writes them, a tenth of them nan.
void numpyNanRow(std::string& row, unsigned id)
{
    row += std::to_string(id);
    for (int value = 0; value < 64; ++value) {
        const double number = toolValue();
        row += below(10) == 0 ? ",nan" : ',' + printed("%.18e", number);
    }
}

// An id, then 64 fields, each one of the texts of shapes (separated by "|"),
// chosen at random.
void shapeRow(std::string& row, unsigned id, std::string_view shapes)
{
    std::vector<std::string_view> texts;
    for (std::size_t begin = 0;;) {
        const std::size_t end = shapes.find('|', begin);
        texts.push_back(shapes.substr(begin, end - begin));
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
    }
    row += std::to_string(id);
    for (int value = 0; value < 64; ++value)
        row.append(",").append(texts[below(static_cast<unsigned>(texts.size()))]);
}

// One of the bodies that framedRow puts in frames.
std::string framedBody()
{
    constexpr std::string_view words[] = { "NA", "red", "New York", "TRUE", "null", "nan", "inf" };
    const auto digits = [](unsigned count) {
        std::string run;
        for (unsigned i = 0; i < count; ++i)
            run += static_cast<char>('0' + below(10));
        return run;
    };
    char text[64];
    switch (below(8)) {
    case 0:
        return digits(1 + below(4)) + "." + digits(1 + below(6));
    case 1:
        return digits(1 + below(10));
    case 2: {
        const std::string exponent = digits(1 + below(3));
        return digits(1) + "." + digits(below(8)) + (below(2) != 0 ? "e" : "E")
            + (below(3) == 0        ? ""
                    : below(2) != 0 ? "-"
                                    : "+")
            + exponent;
    }
    case 3:
        return std::string(words[below(std::size(words))]);
    case 4:
        std::snprintf(text, sizeof text, "2026-%02u-%02u", 1 + below(12), 1 + below(28));
        return text;
    case 5:
        return digits(1 + below(3)) + (below(2) != 0 ? "%" : " kg");
    case 6:
        return digits(1) + "." + digits(1 + below(6)) + "D+0" + digits(1);
    default:
        return digits(1 + below(3)) + "." + digits(1 + below(3));
    }
}

// An id, then 64 fields of at most 32 bytes, each a body in a frame: white
// space of each kind and length before and after, a sign, quotes on either
// side of it.
void framedRow(std::string& row, unsigned id)
{
    constexpr std::string_view spaces = " \t\v\f\r";
    const auto whiteSpace = [&] {
        std::string run;
        if (below(2) != 0)
            for (unsigned count = 1 + below(3); count > 0; --count)
                run += spaces[below(4) == 0 ? 1 + below(4) : 0];
        return run;
    };
    row += std::to_string(id);
    for (int value = 0; value < 64; ++value) {
        const std::string sign = below(3) == 0 ? "" : below(2) != 0 ? "-" : "+";
        const unsigned quotes = below(4);
        std::string field = whiteSpace();
        field += quotes == 1 ? "\"" + sign : quotes == 2 ? sign + "\"" : sign;
        field += framedBody();
        if (quotes == 1 || quotes == 2)
            field += '"';
        field += whiteSpace();
        row.append(",").append(field.substr(0, 32));
    }
}

// An id and 5,000 small values: far beyond the cap of fields per record.
void wideRow(std::string& row, unsigned id)
{
    row += std::to_string(id);
    for (int value = 0; value < 5000; ++value)
        row += ',' + std::to_string(below(3) == 0 ? below(256) : 0);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view set = argc > 1 ? argv[1] : "";
    const bool tool = set == "numpy" || set == "roundtrip" || set == "rcsv" || set == "gcrlf";
    const bool shape = set.starts_with("shape:");
    const bool known = tool || shape || set == "pixels" || set == "decimals" || set == "missing"
        || set == "short" || set == "wide" || set == "spaced" || set == "table" || set == "counters"
        || set == "numpynan" || set == "framed";
    if (!known) {
        std::fputs("usage: gendata pixels|decimals|missing|short|wide|numpy|roundtrip|rcsv|gcrlf|"
                   "spaced|table|counters|numpynan|framed|shape:TEXT|TEXT... [rows]\n",
            stderr);
        return 2;
    }
    // About 30 MB for each of the tool formats.
    const unsigned defaultRows = set == "pixels"                   ? 60000
        : set == "decimals" || set == "missing" || set == "spaced" ? 100000
        : set == "short"                                           ? 2000000
        : set == "wide"                                            ? 200
        : set == "numpy" || set == "numpynan"                      ? 18000
        : set == "gcrlf" || set == "counters"                      ? 50000
        : set == "table"                                           ? 40000
        : set == "framed"                                          ? 30000
                                                                   : 25000;
    const unsigned rows
        = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : defaultRows;
    std::string row;
    for (unsigned n = 0; n < rows; ++n) {
        row.clear();
        if (set == "pixels")
            pixelRow(row);
        else if (set == "decimals")
            decimalRow(row, n);
        else if (set == "missing")
            missingRow(row, n);
        else if (set == "short")
            row = "7,0.5,-0.25,1";
        else if (set == "spaced")
            decimalRow(row, n, ", ");
        else if (set == "table")
            tableRow(row, n);
        else if (set == "counters")
            counterRow(row, n);
        else if (set == "numpynan")
            numpyNanRow(row, n);
        else if (set == "framed")
            framedRow(row, n);
        else if (shape)
            shapeRow(row, n, set.substr(std::string_view("shape:").size()));
        else if (tool)
            toolRow(row, n, set);
        else
            wideRow(row, n);
        row += '\n';
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
