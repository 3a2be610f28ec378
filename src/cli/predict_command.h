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
    int horizon = 0;  // the data is a series of Y: forecast this many steps past its end
    TableFormat format = TableFormat::text;
    std::string output = "-";
};

void runPredict(const PredictArguments& arguments, CommandStreams& streams);

// --horizon: each step's value computed from the lags before it, the network's
// X variables being the series' last values (built with --lags).
void runForecast(const PredictArguments& arguments, CommandStreams& streams);

}  // namespace morvale
