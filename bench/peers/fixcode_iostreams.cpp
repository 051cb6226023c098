// fixcode's bin.dat the way one would write it in C++ with the definition
// (fieldCode) and iostreams: a line read, split at every comma, each value
// field's code written, the line ended and flushed, as the definition says.
// (Time a peer: bench/peers.sh.)
#include <fstream>
#include <iostream>
#include <string>

#include "fixcode/dec2bin.h"

int main()
{
    std::ifstream data("data.txt", std::ios::binary);
    std::ofstream out("bin.dat", std::ios::binary | std::ios::trunc);
    if (!data || !out) {
        std::cout << "File open failed." << std::endl;
        return 0;
    }
    std::string record;
    // End of input is tested before each read: one more record follows the
    // last line feed.
    while (!data.eof()) {
        std::getline(data, record);
        std::size_t comma = record.find(',');
        for (unsigned fields = 0; comma != std::string::npos && fields < 783; ++fields) {
            const std::size_t next = record.find(',', comma + 1);
            out << fieldCode(std::string_view(record).substr(
                comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
            comma = next;
        }
        out << '\n' << std::flush;
    }
    std::cout << "Over!" << std::endl;
    return 0;
}
