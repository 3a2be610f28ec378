#include "cli/summary_command.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "cli/files.h"

namespace morvale {

nlohmann::ordered_json fitSummaryJson(const FitSummary& summary) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    const auto measure = [](double value) {
        return std::isnan(value) ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
    };
    for (const auto& [name, m] : {std::pair{"training", summary.training}, std::pair{"checking", summary.checking},
                                  std::pair{"test", summary.test}}) {
        if (m.count == 0) continue;
        nlohmann::ordered_json& set = document[name];
        set["rows"] = m.count;
        set["rmse"] = measure(m.rmse);
        set["mae"] = measure(m.mae);
        set["r_squared"] = measure(m.rSquared);
        set["relative_error"] = measure(m.relativeError);
    }
    return document;
}

void runSummary(const SummaryArguments& arguments, CommandStreams& streams) {
    refuseOutputOverInput({arguments.output}, {arguments.input.network, arguments.input.data});
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    const FitSummary summary = summarizeFit(*loaded.data, *loaded.network.root);
    writeOutputFile(arguments.output,
                    arguments.format == SummaryFormat::json ? fitSummaryJson(summary).dump(2) + "\n" : fitSummaryText(summary),
                    streams.out);
}

}  // namespace morvale
