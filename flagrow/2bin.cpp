#include "flagrow/2bin.h"

#include <string>

namespace {

// A whole row of zero flags; a record's padding is the tail of it.
const std::string zeroRow = [] {
    std::string row;
    for (unsigned flag = 1; flag < flagRowLength; ++flag)
        row += "0,";
    return row + "0";
}();

}  // namespace

void flagField(std::string_view field, OutputLine& out)
{
    out.append(field == "0" ? "0," : "1,", 2);
}

void padFlagRow(unsigned fieldCount, OutputLine& out)
{
    // Each of the fieldCount flags already written took two characters.
    out.append(zeroRow, 2 * std::size_t{fieldCount});
}

int main()
{
    return convertRecords("flagrow", flagField, padFlagRow);
}
