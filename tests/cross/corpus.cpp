// Writes the cases that tests/cross/compare.sh runs through two builds of the
// programs, one directory each, holding the data.txt of the case (or, for the
// failures, none, or a directory in bin.dat's place):
//
//   crosscorpus DIR
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "support/reference.h"
#include "support/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Every arrangement of up to maxSize characters of alphabet, as the fields of
// records of 50.
std::string everyArrangement(std::string_view alphabet, std::size_t maxSize)
{
    std::string input;
    std::size_t fields = 0;
    testsupport::forEveryArrangement(alphabet, maxSize, [&](const std::string& field) {
        input.append(fields++ % 50 == 0 ? "\nid," : ",").append(field);
        return true;
    });
    return input;
}

// Numbers as tools write them, and the forms whose sign only a full reading
// of the number decides.
std::string toolNumbers()
{
    std::mt19937 random(14);
    std::string input;
    const char* const formats[] = { "%.18e", "%.17g", "%.15g", "%g", "%.3f", "%E", "%a" };
    char text[64];
    for (int record = 0; record < 400; ++record) {
        input += "r";
        for (int value = 0; value < 24; ++value) {
            const double number = (static_cast<double>(random() % 2000000) - 1e6)
                * (random() % 2 == 0 ? 1e-9 : 1e-2) * static_cast<double>(random() % 1000);
            std::snprintf(text, sizeof text, formats[random() % std::size(formats)], number);
            input += ","s + text;
        }
        input += record % 3 == 0 ? "\r\n" : "\n";
    }
    input += "r,-inf,-infinity,-Infinity,-INF,-nan,nan,inf,-0x1,-0x1.8p1,-0x.8,0x10,-0X1P-2\n"
             "r,-1e-400,-1e400,-2.4e-324,-2.5e-324,-4.9e-324,-1e-324,-1e-323,-0.000001e-318\n"
             "r,1e,1e+,-.e1,-1e,-1.5e+,-0.0e5,-0e-5,1.5E3,-12.5E-2,-99999999999.5e1\n"
             "r,-0."
        + std::string(400, '0') + "1,-0." + std::string(60, '0') + "1, -3.5,\t-1,+1.5\n";
    return input;
}

void writeCase(const fs::path& root, const std::string& name, const std::string& input)
{
    fs::create_directories(root / name);
    testsupport::writeFile(root / name / "data.txt", input);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: crosscorpus DIR\n", stderr);
        return 2;
    }
    const fs::path root = argv[1];
    std::mt19937 random(20261230);

    writeCase(root, "empty", "");
    writeCase(root, "worked-examples", "7,0.5,-0.25,1\n5,0,255,0\n9,0,,0.0,00, 0,1\nabc\nx,,5,\n");
    writeCase(root, "crlf", "1,0.5,-7\r\n2,0,1\r\n3,12.625\r\n");
    writeCase(root, "odd-bytes",
        "nul\0id,0\0,\0,0,1\0\nutf8,\xc3\x28,\xe2\x82,\xf0\x9f\x98,0\n"
        "high,\x80,\xff.5,-\xfe,0.\xff,\x80\x80\x80\x80\x80\n"s);
    writeCase(root, "short-fields", everyArrangement("-.019", 5));
    writeCase(root, "exponent-fields", everyArrangement("-.0e5\r", 4));
    writeCase(root, "tool-numbers", toolNumbers());
    writeCase(root, "cap",
        "id" + testsupport::repeat(",7", 800) + "\n" + "id" + testsupport::repeat(",0", 783)
            + ",1\n");

    std::string records;
    for (int record = 0; record < 3000; ++record)
        records += testsupport::randomRecord(random, record % 100 == 0 ? 900 : 20) + '\n';
    writeCase(root, "random-records", records);

    // Records across the mebibyte reads, and one longer than several of them.
    std::string long_records = "big," + std::string(3 << 20, '7') + ",0.5\n";
    while (long_records.size() < (12U << 20))
        long_records += testsupport::randomRecord(random, 60) + '\n';
    writeCase(root, "long-records", long_records);

    // Failures: no data.txt, and a directory where bin.dat goes.
    fs::create_directories(root / "missing-input");
    writeCase(root, "output-is-directory", "1,2\n");
    fs::create_directories(root / "output-is-directory" / "bin.dat");
    return 0;
}
