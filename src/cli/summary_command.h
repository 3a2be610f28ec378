// morvale summary: how well a network fits a data file, set by set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "analysis/fit_summary.h"
#include "analysis/input_importance.h"
#include "cli/command_line.h"
#include "cli/network_data.h"

namespace morvale {

enum class SummaryFormat : std::uint8_t { text, json };

struct SummaryArguments {
    NetworkDataArguments input;
    SummaryFormat format = SummaryFormat::text;
    std::string output = "-";
};

void runSummary(const SummaryArguments& arguments, CommandStreams& streams);

// The summary as a JSON object of the sets with rows: {"training": {"rows": ..., "rmse": ...}, ...};
// a measure that is not defined is null.
nlohmann::ordered_json fitSummaryJson(const FitSummary& summary);

// The inputs used, as summary's "inputs": [{"variable": 1, "name": "X1", "nodes": 2, "rmse_increase": ...}, ...].
nlohmann::ordered_json inputImportanceJson(const std::vector<InputImportance>& inputs, const ColumnNames& names);

}  // namespace morvale
