// morvale build DATA -o NET [read options] [--training N] [--stop-percent P]
//                [--min-error E] [--max-layers L] [--listing FILE] [--threads N] [--keep K]
//                [--quiet] [--time]
#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "cli/build_report.h"
#include "cli/command_error.h"
#include "cli/data_input.h"
#include "cli/files.h"
#include "cli/network_output.h"
#include "cli/subcommands.h"
#include "export/input_names.h"
#include "network/construction.h"
#include "network/construction_listing.h"

namespace morvale {

namespace {

struct BuildArguments {
    std::string data;
    std::string network;
    DataArguments selection;
    std::optional<std::string> training, stopPercent, minError, maxLayers;
    std::string listing;
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::int16_t keep = 0;
    bool quiet = false;
    bool time = false;
};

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

void build(const BuildArguments& arguments, CommandStreams& streams) {
    const auto data = loadData(arguments.data, arguments.selection, {}, streams);
    storeSavedCopies(*data);
    data->dataLoaded = true;
    StoppingRule options;
    applyOption(arguments.training.value_or(defaultTrainingSize(*data)), "--training",
                [&](std::string_view text) { return setTrainingSize(*data, text); });
    applyOption(arguments.stopPercent, "--stop-percent",
                [&](std::string_view text) { return setPercentImprovement(options, text); });
    applyOption(arguments.minError, "--min-error", [&](std::string_view text) { return setMinimumError(options, text); });
    applyOption(arguments.maxLayers, "--max-layers", [&](std::string_view text) { return setMaxLayers(options, text); });
    const NetworkCounts counts{data->variableCount, data->observationCount, data->trainingCount};
    checkNetworkFileFits(arguments.network, counts);

    BuildReport report(streams, {!arguments.listing.empty(), !arguments.quiet, arguments.time});
    report.started();
    CandidatePool pool;
    if (arguments.threads > 1) pool.fitSettings.workers = std::make_shared<WorkerPool>(arguments.threads);
    pool.keepAtMost = arguments.keep;
    Network network;
    const ConstructionOutcome outcome = buildNetwork(*data, options, pool, network, report);
    report.finished(outcome.layerCount);
    if (!arguments.listing.empty()) {
        writeOutputFile(arguments.listing, variableLegend(data->names) + report.listing(), streams.out);
    }
    if (outcome.root == nullptr) throw CommandError{arguments.data, noNetworkReason(*data)};
    if (!arguments.quiet && !data->names.empty()) streams.out << inputsUsedText(*outcome.root, data->names) << "\n";
    saveNetwork(arguments.network, *outcome.root, counts, data->names, streams);
}

}  // namespace

void addBuildCommand(CLI::App& app, CommandStreams& streams) {
    auto arguments = std::make_shared<BuildArguments>();
    CLI::App* command = app.add_subcommand("build", "Read a data file, build a network and save it");
    command->add_option("DATA", arguments->data, "Data file, - for standard input")->required();
    command->add_option("-o,--output", arguments->network, "Network file to write: NET.json in JSON, else a .nwk file")
        ->type_name("NET")
        ->required();
    addDataOptions(*command, arguments->selection);
    command->add_option("--training", arguments->training,
                        "Observations in the training set, 6 to one less than all (two thirds by default)")
        ->type_name("N");
    command->add_option("--stop-percent", arguments->stopPercent,
                        "Improvement in per cent a layer must bring for another to be built, 0 to 50 (0)")
        ->type_name("P");
    command->add_option("--min-error", arguments->minError, "Error below which no further layer is built, 0 to 0.005 (0)")
        ->type_name("E");
    command->add_option("--max-layers", arguments->maxLayers, "Most layers built, 1 or more (6)")->type_name("L");
    command->add_option("--listing", arguments->listing, "Write the construction listing to this file")->type_name("FILE");
    command->add_option("--threads", arguments->threads,
                        "Threads that fit a layer's candidates, 1 or more (the machine's cores); the network is the same")
        ->check(CLI::Range(1, 1024))
        ->type_name("N");
    command->add_option("--keep", arguments->keep,
                        "Most nodes carried into the next layer, 1 or more (as many as there are X variables)")
        ->check(CLI::Range(std::int16_t{1}, std::numeric_limits<std::int16_t>::max()))
        ->type_name("N");
    command->add_flag("-q,--quiet", arguments->quiet, "No summary of the layers on standard output");
    command->add_flag("--time", arguments->time, "The build time and the time per layer on standard error");
    command->callback([arguments, &streams] { build(*arguments, streams); });
}

}  // namespace morvale
