/*
 * Runs one build from the parsed arguments to the saved network and its summary. Conflicts that
 * show in the arguments alone are refused first, then the data is loaded and the checks that need
 * its counts are made, and only then is the listing opened and the fitting begun. Both algorithms,
 * the layers and the subset search, yield a ConstructionResult, so that saving and summing up are
 * the same for them. A BuildReport goes along the whole way and must be told of the stages in
 * order: started, finished, saved.
 */
#include "cli/build_command.h"

#include <limits>
#include <memory>
#include <optional>

#include "cli/build_report.h"
#include "cli/command_error.h"
#include "cli/data_input.h"
#include "cli/files.h"
#include "cli/network_output.h"
#include "export/input_names.h"
#include "network/construction.h"
#include "network/construction_listing.h"
#include "network/no_network.h"
#include "network/subset_search.h"
#include "request/ineffective_choices.h"

namespace morvale {

namespace {

// The request's choices must be in the pool before the build reads it; the blend works on the
// finished result, so it comes last.
ConstructionResult buildLayers(const BuildArguments& arguments, const ConstructionInput& input, BuildReport& report) {
    CandidatePool pool;
    applyRequest(pool, arguments.request);
    ConstructionResult built = buildNetwork(input, pool, report);
    applyBlend(built, input.data.data, arguments.request, input.destination);
    return built;
}

// The best linear model over subsets of the X variables by the criterion, as
// a network of its output; the best model of each size told. The node form,
// like the other choices of the layers, does not apply.
ConstructionResult searchLinearModels(const DataSet& data, const BuildRequest& request, NetworkDestination destination,
                                      BuildReport& report) {
    const Selection selection = selectionOf(request);
    SubsetSearch search;
    report.searchingSubsets(data.variableCount, request.subsetSize);
    // The search signals sizes or data it cannot take with invalid_argument; it becomes a usage
    // error under the option that chose the search.
    try {
        search = searchSubsets(data, request.subsetSize, selection);
    } catch (const std::invalid_argument& error) {
        throw CommandError{"--algorithm subsets", error.what(), usageStatus};
    }
    report.subsetsSearched(search, request.criterion, data.names);
    return bestModelNetwork(search, data.variableCount, destination);
}

}  // namespace

void runBuild(const BuildArguments& arguments, CommandStreams& streams) {
    const NetworkForm form = chooseNetworkForm(arguments.network, arguments.format);
    const bool networkToOut = arguments.network == "-";
    if (networkToOut && arguments.listing == "-") {
        throw CommandError{"--listing", "standard output already takes the network (-o -)", usageStatus};
    }
    refuseFileClashes({arguments.network, arguments.listing},
                      {arguments.data, arguments.model.check, arguments.model.test});
    // These are warnings only: the build goes on without the choices that have no effect.
    for (const std::string& sentence : ineffectiveChoices(arguments.request, Spelling::commandLine)) {
        streams.err << "morvale: warning: " << sentence << "\n";
    }
    const auto data = loadData(arguments.data, arguments.selection, {}, streams);
    const ArrangedRows arranged =
        arrangeRows(*data, arguments.data, arguments.request, arguments.model, arguments.selection, streams);
    // Only the layers need this check, as the subset search makes its network in another way. The
    // error names the data file and keeps the default status 1, since the data and not an option
    // is at fault.
    if (arguments.request.algorithm == Algorithm::layers) {
        try {
            requireNodeInputs(data->variableCount);
        } catch (const ArrangeError& error) {
            throw CommandError{inputName(arguments.data), error.what()};
        }
    }
    // A Refusal that holds a reason counts as true. This one depends on the number of observations
    // and so has to wait for the data.
    if (const Refusal refusal = foldsRefusal(selectionOf(arguments.request), data->observationCount)) {
        throw CommandError{"--folds", *refusal, usageStatus};
    }
    if (const Refusal refusal = ridgeRefusal(arguments.request)) throw CommandError{"--ridge", *refusal, usageStatus};
    const NetworkCounts counts{data->variableCount, data->observationCount, data->trainingCount};
    // Done before the listing is opened and the fitting starts, so that an output that cannot be
    // used does not cost a whole build first.
    checkNetworkOutput(arguments.network, form, counts, streams.outIsTerminal);

    // With the network on standard output, what the build tells goes to standard error.
    CommandStreams told{streams.in, networkToOut ? streams.err : streams.out, streams.err, streams.errIsTerminal};
    const bool textSummary = !arguments.quiet && arguments.summaryFormat == SummaryFormat::text;
    // Stays empty without --listing, and the report then gets a null pointer. It is declared
    // before the report, which keeps that pointer, and so outlives it.
    std::optional<OutputWriter> listing;
    if (!arguments.listing.empty()) {
        listing.emplace(arguments.listing, streams.out);
        listing->write(variableLegend(data->names));
    }
    BuildReport report(
        told, {listing ? &*listing : nullptr, textSummary, arguments.time, streams.errIsTerminal && !arguments.quiet});
    report.started(data->variableCount);
    const NetworkDestination destination =
        form == NetworkForm::json ? NetworkDestination::json : NetworkDestination::networkFile;
    const ConstructionResult built =
        arguments.request.algorithm == Algorithm::subsets
            ? searchLinearModels(*data, arguments.request, destination, report)
            : buildLayers(arguments, {data->table(), stoppingRuleOf(arguments.request), destination}, report);
    // finished hands the last held lines to the listing, so it must come before finish. Both come
    // before the check for a usable network, so the listing is complete even when there is none to
    // save.
    report.finished(built.layerCount);
    if (listing) listing->finish();
    if (!isUsable(built.network)) throw CommandError{arguments.data, noNetworkReason(*data)};
    Study study = studyOf(arranged.study, arguments.request);
    // Layers count from 1 and the vector from 0: with 3 layers kept of 4 built, the error is that
    // of element 2, the last layer kept and not the last one built.
    if (arguments.request.algorithm == Algorithm::layers && built.layerCount > 0) {
        study.selectionError = report.layers().at(static_cast<std::size_t>(built.layerCount) - 1).minimumError;
    }
    // saved tells the user of a network that exists, so the writing has to succeed first; a
    // failure that throws skips the summary.
    writeNetworkOutput(arguments.network, form, *built.network.root, counts, data->names, study, streams);
    report.saved(built.layerCount, built.endedByLayerLimit);
    // Returning here also spares the pass over the data that summarize needs.
    if (arguments.quiet) return;
    const FitSummary fit = summarize(*data, arranged.test.get(), *built.network.root);
    if (!textSummary) {
        told.out << report.summaryJson(built.layerCount, built.endedByLayerLimit, fit);
        return;
    }
    if (!data->names.empty()) told.out << inputsUsedText(*built.network.root, data->names) << "\n";
    told.out << fitSummaryText(fit);
}

}  // namespace morvale
