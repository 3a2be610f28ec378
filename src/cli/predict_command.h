// morvale predict: the network's output for each row of X values.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/data_input.h"
#include "cli/network_input.h"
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

// A series of Y alone read from dataPath, and the horizon values the network
// forecasts past its end; CommandError where the data is no such series.
struct SeriesForecast {
    std::unique_ptr<DataSet> data;
    std::vector<double> values;
    std::span<const double> series() const {
        return {data->y.data() + 1, static_cast<std::size_t>(data->observationCount)};
    }
};

SeriesForecast forecastFromFile(const StoredNetwork& network, const std::string& dataPath,
                                const DataArguments& selection, int horizon, CommandStreams& streams);

// --horizon: each step's value computed from the lags before it, the network's
// X variables being the series' last values (built with --lags).
void runForecast(const PredictArguments& arguments, CommandStreams& streams);

}  // namespace morvale
