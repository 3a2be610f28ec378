#include "cli/build_command.h"

#include <limits>
#include <memory>

#include "cli/build_report.h"
#include "cli/command_error.h"
#include "cli/data_input.h"
#include "cli/files.h"
#include "cli/network_output.h"
#include "network/construction.h"
#include "network/construction_listing.h"

namespace morvale {

namespace {

// A value given on the command line, refused as the dialog refuses it.
template <typename Setter>
void applyOption(const std::optional<std::string>& text, const char* name, Setter set) {
    if (!text) return;
    if (const Refusal refusal = set(*text)) throw CommandError{name, *refusal, usageStatus};
}

// Two thirds of the observations train, the rest check: the dialog offers no size of its own.
std::string defaultTrainingSize(const DataSet& data) {
    return std::to_string(std::max(minimumTrainingCount, data.observationCount * 2 / 3));
}

// A candidate's error is relative to the checking rows' Y values, so with
// all of them 0 no candidate can be scored: a file sorted by Y does that.
std::string noNetworkReason(const DataSet& data) {
    std::string reason = "no network: no layer had a usable candidate";
    bool checkingYAllZero = true;
    for (int r = data.trainingCount + 1; r <= data.observationCount; ++r) checkingYAllZero &= data.y[r] == 0.0;
    if (checkingYAllZero) reason += " (every Y of the checking rows is 0, so no error can be measured)";
    return reason;
}

}  // namespace

void runBuild(const BuildArguments& arguments, CommandStreams& streams) {
    const NetworkForm form = chooseNetworkForm(arguments.network, arguments.format);
    const bool networkToOut = arguments.network == "-";
    if (networkToOut && arguments.listing == "-") {
        throw CommandError{"--listing", "standard output already takes the network (-o -)", usageStatus};
    }
    refuseOutputOverInput({arguments.network, arguments.listing}, {arguments.data});
    const auto data = loadData(arguments.data, dataSelection(arguments.selection),
                               {YValues::required, arguments.selection.strict}, streams);
    if (data->observationCount < minimumObservations) {
        throw CommandError{inputName(arguments.data),
                           "has " + std::to_string(data->observationCount) + " observations; a build needs at least " +
                               std::to_string(minimumObservations) + " (" + std::to_string(minimumTrainingCount) +
                               " to train and one to check)"};
    }
    StoppingRule options;
    applyTrainingSize(*data, arguments.training.value_or(defaultTrainingSize(*data)));
    applyOption(arguments.stopPercent, "--stop-percent",
                [&](std::string_view text) { return setPercentImprovement(options, text); });
    applyOption(arguments.minError, "--min-error", [&](std::string_view text) { return setMinimumError(options, text); });
    // The dialog's refusal gives no upper bound, which a script needs.
    if (arguments.maxLayers) requireWholeNumber("--max-layers", *arguments.maxLayers);
    applyOption(arguments.maxLayers, "--max-layers", [&](std::string_view text) -> Refusal {
        if (!setMaxLayers(options, text)) return std::nullopt;
        return "Value must be between 1 and " + std::to_string(std::numeric_limits<std::int16_t>::max()) + "!";
    });
    const NetworkCounts counts{data->variableCount, data->observationCount, data->trainingCount};
    checkNetworkOutput(arguments.network, form, counts, streams.outIsTerminal);

    // With the network on standard output, what the build tells goes to standard error.
    CommandStreams told{streams.in, networkToOut ? streams.err : streams.out, streams.err, streams.errIsTerminal};
    BuildReport report(told, {!arguments.listing.empty(), !arguments.quiet, arguments.time});
    report.started();
    CandidatePool pool;
    if (arguments.threads > 1) pool.fitSettings.workers = std::make_shared<WorkerPool>(arguments.threads);
    pool.keepAtMost = arguments.keep;
    pool.fitSettings.blockRows = arguments.blockRows;
    const NetworkDestination destination =
        form == NetworkForm::json ? NetworkDestination::json : NetworkDestination::networkFile;
    const ConstructionResult built = buildNetwork({data->table(), options, destination}, pool, report);
    report.finished(built.layerCount);
    if (!arguments.listing.empty()) writeOutputFile(arguments.listing, report.listing(), streams.out);
    if (!isUsable(built.network)) throw CommandError{arguments.data, noNetworkReason(*data)};
    writeNetworkOutput(arguments.network, form, *built.network.root, counts, streams.out);
    report.saved(built.layerCount);
}

}  // namespace morvale
