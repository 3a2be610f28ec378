#include "cli/summary_command.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "cli/files.h"

namespace morvale {

nlohmann::ordered_json fitSummaryJson(const FitSummary& summary) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [name, measures] : namedSets(summary)) {
        if (measures.count == 0) continue;
        nlohmann::ordered_json& set = document[name];
        set["rows"] = measures.count;
        for (const auto& [measure, value] : namedMeasures(measures)) {
            set[measure] = std::isnan(value) ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
        }
    }
    return document;
}

void runSummary(const SummaryArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.input.network, arguments.input.data});
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    const FitSummary summary = summarizeFit(*loaded.data, *loaded.network.root);
    writeOutputFile(
        arguments.output,
        arguments.format == SummaryFormat::json ? fitSummaryJson(summary).dump(2) + "\n" : fitSummaryText(summary),
        streams.out);
}

}  // namespace morvale
