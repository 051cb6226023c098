/*
 * Works out expected results with simple string operations and makes random input to compare on.
 * Input is split into records at line feeds, a record into fields at commas, and the flag line is
 * built from those fields. The random functions draw only on the generator passed in, so the same
 * seed repeats the same texts with the same standard library.
 */
#include "support/reference.h"

#include <string_view>

namespace testsupport {

std::vector<std::string> referenceFields(const std::string& record)
{
    std::vector<std::string> fields;
    std::size_t comma = record.find(',');
    while (comma != std::string::npos && fields.size() < 783) {
        const std::size_t next = record.find(',', comma + 1);
        // The last field has no comma after it and runs to the end of the record: "x,,5," gives an
        // empty field, 5 and another empty field.
        fields.push_back(record.substr(
            comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
        comma = next;
    }
    return fields;
}

std::vector<std::string> referenceRecords(const std::string& input)
{
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end = input.find('\n'); end != std::string::npos;
         end = input.find('\n', start)) {
        records.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    // Added even when empty, so there is at least one record, and an input ending in a line feed
    // ends with an empty one.
    records.push_back(input.substr(start));
    return records;
}

std::string referenceFlagLine(const std::string& record)
{
    const std::vector<std::string> fields = referenceFields(record);
    std::string line;
    for (std::size_t flag = 0; flag < 1024; ++flag) {
        line += flag < fields.size() && fields[flag] != "0" ? '1' : '0';
        if (flag + 1 < 1024)
            line += ',';
    }
    return line;
}

std::string randomField(std::mt19937& random)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the NUL inside the text, and the literal is split because the e would
    // otherwise extend the \x7f escape. No comma or line feed is among the bytes, so a random
    // field cannot split a record.
    static constexpr std::string_view bytes = "0123456789000001.....-----+  \t\r\r\0\x80\xff\x7f"
                                              "eExXinfaINFA"sv;
    std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
    std::uniform_int_distribution<int> shape(0, 19);

    std::string field;
    switch (shape(random)) {
    case 0: // a long run of digits after an optional sign and point
        field = shape(random) < 10 ? "-0." : "9";
        field.append(std::uniform_int_distribution<std::size_t>(1, 400)(random), '0');
        field += '1';
        break;
    case 1:
        break; // empty
    default:
        for (std::size_t n = std::uniform_int_distribution<std::size_t>(1, 14)(random); n > 0; --n)
            field += bytes[pick(random)];
    }
    return field;
}

std::string randomRecord(std::mt19937& random, std::size_t maxFields)
{
    std::string record = randomField(random);
    for (std::size_t n = std::uniform_int_distribution<std::size_t>(0, maxFields)(random); n > 0;
         --n)
        record += ',' + randomField(random);
    return record;
}

} // namespace testsupport
