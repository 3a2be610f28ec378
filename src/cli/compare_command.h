// morvale compare: actual against computed outputs, row by row, and the fit
// of the network on the training and checking rows.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "cli/network_data.h"
#include "cli/table_output.h"

namespace morvale {

struct CompareArguments {
    NetworkDataArguments input;
    std::string set = "all";  // training, checking or A:B
    TableFormat format = TableFormat::text;
    std::string output = "-";
};

void runCompare(const CompareArguments& arguments, CommandStreams& streams);

}  // namespace morvale
