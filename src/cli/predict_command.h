// morvale predict: the network's output for each row of X values.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "cli/data_input.h"
#include "cli/table_output.h"

namespace morvale {

struct PredictArguments {
    std::string network;
    std::string data = "-";
    DataArguments selection;
    bool xOnly = false;
    TableFormat format = TableFormat::text;
    std::string output = "-";
};

void runPredict(const PredictArguments& arguments, CommandStreams& streams);

}  // namespace morvale
