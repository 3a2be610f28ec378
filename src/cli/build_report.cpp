/*
 * Turns the events of a build into what the user sees and keeps their figures for the JSON
 * summary. After started, a layered build reports each candidate and each completed layer, while a
 * subset search reports its start and its outcome; finished closes the listing text and the times,
 * and saved or summaryJson gives the result. Listing text gathers in listingHeld_ and leaves in
 * blocks. The progress line can share a screen with the other output, so text written while it is
 * up goes through aside, and it is cleared before the closing text.
 */
#include "cli/build_report.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/summary_command.h"
#include "network/construction_listing.h"
#include "network/layer_sums.h"
#include "network/scores.h"
#include "platform/numtext.h"

namespace morvale {

namespace {

// Each candidate's error is told on the progress line; a layer's candidates
// come quickly once its sums are done, so not every one.
constexpr int candidatesPerTelling = 64;

// The listing's lines held before they are written: a layer of millions of
// candidates goes out in blocks, not held whole.
constexpr std::size_t listingBlockBytes = std::size_t{1} << 20;

double seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// "1 node", "3 nodes".
std::string counted(int count, const char* thing) {
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

BuildReport::BuildReport(CommandStreams& streams, BuildReportChoice choice)
    : streams_(streams), choice_(choice), progress_(streams.err, choice.progress) {}

// Both clocks take the same instant, so the time of layer 1 starts with the build's.
void BuildReport::started(int variableCount) {
    start_ = layerStart_ = Clock::now();
    tellFitting(1, variableCount);
    list(constructionStartText(true));
}

void BuildReport::list(const std::string& text) {
    if (!choice_.listing) return;
    listingHeld_ += text;
    // Checked after the text is added, so a block may exceed the limit of 1,048,576 bytes by part
    // of the last text; texts are not split.
    if (listingHeld_.size() >= listingBlockBytes) sendListing();
}

void BuildReport::sendListing() {
    // With nothing held this does nothing, so callers need not check first.
    if (!choice_.listing || listingHeld_.empty()) return;
    const auto send = [&] { choice_.listing->write(listingHeld_); };
    // On standard output, off the progress line's screen.
    if (choice_.listing->toStandardOutput()) {
        progress_.aside(send);
    } else {
        send();
    }
    listingHeld_.clear();
}

void BuildReport::tellFitting(int layer, int inputCount) {
    progress_.tell("Layer " + std::to_string(layer) + ": fitting " + std::to_string(pairCount(inputCount)) + " pairs");
}

void BuildReport::candidateMade(const ConstructionState& state, int p, int q, const CandidateMade& made) {
    // list would drop the text anyway without a listing; the test here spares making it for each
    // candidate.
    if (choice_.listing) list(candidateText(state, p, q, made));
    if (!choice_.progress) return;
    const auto pairs = pairCount(state.inputCount);
    // With 150 pairs the line changes at nodes 64, 128 and 150: the second test makes sure that
    // the last node is told even when it is no multiple of 64.
    if (made.number % candidatesPerTelling == 0 || static_cast<std::size_t>(made.number) == pairs) {
        progress_.tell("Layer " + std::to_string(state.layerCount) + ": node " + std::to_string(made.number) + " of " +
                       std::to_string(pairs) + ", minimum error " + realToText(state.runningMinimum, 0, 7));
    }
}

void BuildReport::searchingSubsets(int variableCount, int size) {
    progress_.tell("Searching the subsets of at most " + std::to_string(size) + " of " + std::to_string(variableCount) +
                   " X variables");
}

void BuildReport::layerCompleted(const ConstructionState& state) {
    // The clock is read once, so one layer ends exactly where the next begins. Writing out this
    // layer's remaining listing falls after that instant and counts toward the next layer's time.
    const Clock::time_point now = Clock::now();
    layerSeconds_.push_back(seconds(now - layerStart_));
    layerStart_ = now;
    list(layerText(state));
    sendListing();
    layers_.push_back({state.layerCount, state.currentMinimum, state.inputCount});
    // The nodes just carried are the inputs of the next layer. Whether there will be one is not
    // known here; finished clears the line if not.
    tellFitting(state.layerCount + 1, state.inputCount);
    if (!choice_.summary) return;
    progress_.aside([&] {
        streams_.out << "Layer " << state.layerCount << ": ";
        // An error at or above noBestError marks a layer without a usable candidate and is not a
        // figure to print.
        if (state.currentMinimum >= noBestError) {
            streams_.out << "no usable candidate";
        } else {
            streams_.out << "minimum error " << realToText(state.currentMinimum, 0, 7);
        }
        // Layer 1 has no layer before it to compare with.
        if (state.layerCount > 1) {
            streams_.out << " (layer " << state.layerCount - 1 << ": " << realToText(state.previousMinimum, 0, 7)
                         << ")";
        }
        streams_.out << ", " << counted(state.inputCount, "node") << " carried into the next layer\n" << std::flush;
    });
}

void BuildReport::finished(int layerCount) {
    progress_.tell("");
    progress_.clear();
    list(resultText(layerCount));
    sendListing();
    if (!choice_.times) return;
    streams_.err << "Build time: " << realToText(seconds(Clock::now() - start_), 0, 6) << " s\n";
    // These are the layers built, which may be more than layerCount. After a subset search the
    // list is empty and only the total appears.
    for (std::size_t i = 0; i < layerSeconds_.size(); ++i) {
        streams_.err << "Layer " << i + 1 << ": " << realToText(layerSeconds_[i], 0, 6) << " s\n";
    }
}

void BuildReport::subsetsSearched(const SubsetSearch& search, Criterion criterion, const ColumnNames& names) {
    progress_.tell("");
    progress_.clear();
    // The outcome is stored before the test for a summary, because summaryJson needs it when no
    // text is wanted.
    subsetsSearched_ = true;
    subsetCriterion_ = criterion;
    modelsFitted_ = search.modelsFitted;
    for (const LinearModel& best : search.bestOfSize) {
        // The reference is good only until the next emplace_back, which may move the vector's
        // elements; it is not used beyond this turn of the loop.
        SubsetOutcome& outcome = subsets_.emplace_back(SubsetOutcome{{}, best.error});
        for (int v : best.variables) outcome.variables.push_back(variableName(names, v));
    }
    if (!choice_.summary) return;
    for (const SubsetOutcome& outcome : subsets_) {
        streams_.out << "Best of " << counted(static_cast<int>(outcome.variables.size()), "variable") << ":";
        for (const std::string& name : outcome.variables) streams_.out << " " << name;
        streams_.out << ", " << criterionName(criterion) << " error " << realToText(outcome.error, 0, 7) << "\n";
    }
    streams_.out << modelsFitted_ << " models fitted\n";
}

void BuildReport::saved(int layerCount, bool endedByLayerLimit) {
    if (!choice_.summary) return;
    // One time is stored per completed layer, so this is the number built. With 4 built and 3 kept
    // the sentence reads "The network has 3 layers of the 4 built: the last made the error worse."
    // After a subset search it is 0 and that part is left out.
    const int built = static_cast<int>(layerSeconds_.size());
    streams_.out << "The network has " << counted(layerCount, "layer");
    if (built > layerCount) streams_.out << " of the " << built << " built: the last made the error worse";
    streams_.out << ".\n";
    if (endedByLayerLimit) {
        streams_.out << "The error was still falling when the layer limit ended the build (--max-layers).\n";
    }
}

std::string BuildReport::summaryJson(int layerCount, bool endedByLayerLimit, const FitSummary& fit) const {
    nlohmann::ordered_json document;
    document["layers_kept"] = layerCount;
    // A search of subsets makes its network whole, every layer of it kept.
    document["layers_built"] = subsetsSearched_ ? static_cast<std::size_t>(layerCount) : layers_.size();
    document["ended_by_layer_limit"] = endedByLayerLimit;
    // ordered_json keeps keys in the order they are added and stores them in a vector, so adding
    // another key to document may leave this reference dangling. The array must be filled before
    // "subsets" or "fit" is added.
    nlohmann::ordered_json& layers = document["layers"] = nlohmann::ordered_json::array();
    for (const LayerOutcome& layer : layers_) {
        // Each inner pair begins with a string, which makes the library build an object. A layer
        // without a usable candidate gets null as its error.
        layers.push_back(
            {{"layer", layer.layer},
             {"minimum_error", layer.minimumError >= noBestError ? nlohmann::ordered_json()
                                                                 : nlohmann::ordered_json(layer.minimumError)},
             {"nodes_carried", layer.nodesCarried}});
    }
    if (subsetsSearched_) {
        nlohmann::ordered_json& subsets = document["subsets"];
        subsets["criterion"] = criterionName(subsetCriterion_);
        subsets["models_fitted"] = modelsFitted_;
        // Added as the last key of subsets for the same reason: a later key there could invalidate
        // best.
        nlohmann::ordered_json& best = subsets["best_of_size"] = nlohmann::ordered_json::array();
        for (const SubsetOutcome& outcome : subsets_)
            best.push_back({{"variables", outcome.variables}, {"error", outcome.error}});
    }
    document["fit"] = fitSummaryJson(fit);
    return document.dump(2) + "\n";
}

}  // namespace morvale
