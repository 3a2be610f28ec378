/*
 * Measures how well a network fits a data file and how much each input matters, and writes both as
 * text or JSON. The two JSON helpers turn computed results into values; runSummary loads, computes
 * once for either format and then writes the result in one piece.
 */
#include "cli/summary_command.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "analysis/input_importance.h"
#include "cli/files.h"

namespace morvale {

nlohmann::ordered_json fitSummaryJson(const FitSummary& summary) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [name, measures] : namedSets(summary)) {
        // A set without rows gets no key at all, so readers of the JSON must allow for its
        // absence.
        if (measures.count == 0) continue;
        nlohmann::ordered_json& set = document[name];
        set["rows"] = measures.count;
        for (const auto& [measure, value] : namedMeasures(measures)) {
            // JSON has no NaN. A default-constructed value is null, so the key stays and shows
            // that the measure has no value.
            set[measure] = std::isnan(value) ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
        }
    }
    return document;
}

nlohmann::ordered_json inputImportanceJson(const std::vector<InputImportance>& inputs, const ColumnNames& names) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const InputImportance& input : inputs) {
        list.push_back(
            {{"variable", input.variable},
             {"name", variableName(names, input.variable)},
             {"nodes", input.nodeCount},
             {"rmse_increase",
              std::isnan(input.rmseIncrease) ? nlohmann::ordered_json() : nlohmann::ordered_json(input.rmseIncrease)}});
    }
    return list;
}

void runSummary(const SummaryArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.input.network, arguments.input.data});
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    const DataSet& data = *loaded.data;
    const NetworkNode& root = *loaded.network.root;
    const FitSummary summary = labelledFit(loaded);
    const std::string note = rowsNote(loaded, arguments.input.training.has_value());
    // Importance is measured on the checking rows, not on the rows of every set.
    const std::vector<InputImportance> inputs =
        inputImportance(data, root, observationsOf(ObservationSet::checking, data));
    const ColumnNames& names = loaded.network.names;
    std::string text;
    if (arguments.format == SummaryFormat::json) {
        // Kept out of the JSON so that the output parses; in the text form the note leads the
        // output instead.
        streams.err << note;
        nlohmann::ordered_json document = fitSummaryJson(summary);
        document["inputs"] = inputImportanceJson(inputs, names);
        text = document.dump(2) + "\n";
    } else {
        text = note + fitSummaryText(summary) + "\n" + inputImportanceText(inputs, names);
    }
    writeOutputFile(arguments.output, text, streams.out);
}

}  // namespace morvale
