// Writes one of the benchmark's data sets to standard output, the same bytes on
// every machine (a fixed seed and only the generator's raw output).
//
//   gendata pixels|decimals|short|wide [rows]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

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

// An id, then 64 signed decimals such as -12.625, 0.05 and 3.
void decimalRow(std::string& row, unsigned id)
{
    row += std::to_string(id);
    for (int value = 0; value < 64; ++value) {
        row += ',';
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
    const bool known = set == "pixels" || set == "decimals" || set == "short" || set == "wide";
    if (!known) {
        std::fputs("usage: gendata pixels|decimals|short|wide [rows]\n", stderr);
        return 2;
    }
    const unsigned defaultRows = set == "pixels" ? 60000
        : set == "decimals"                      ? 100000
        : set == "short"                         ? 2000000
                                                 : 200;
    const unsigned rows
        = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : defaultRows;
    std::string row;
    for (unsigned n = 0; n < rows; ++n) {
        row.clear();
        if (set == "pixels")
            pixelRow(row);
        else if (set == "decimals")
            decimalRow(row, n);
        else if (set == "short")
            row = "7,0.5,-0.25,1";
        else
            wideRow(row, n);
        row += '\n';
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
