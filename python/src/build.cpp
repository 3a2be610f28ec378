#include "build.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <span>
#include <thread>

#include "dataset/arrangement.h"
#include "dataset/rules.h"
#include "network/construction.h"
#include "network/no_network.h"
#include "network/stopping_rule.h"
#include "network/subset_search.h"

namespace morvale::python {

namespace {

// How often the candidates of a layer look for Ctrl+C: often enough to feel
// at once, seldom enough that taking the GIL costs nothing.
constexpr auto signalInterval = std::chrono::milliseconds(50);

// Sees the construction on the building thread, which holds no GIL.
class NotebookObserver final : public ConstructionObserver {
public:
    explicit NotebookObserver(py::object callback) : callback_(std::move(callback)) {}

    void candidateMade(const ConstructionState&, int, int, const CandidateMade&) override {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastCheck_ < signalInterval) return;
        lastCheck_ = now;
        py::gil_scoped_acquire gil;
        checkSignals();
    }

    void layerCompleted(const ConstructionState& state) override {
        layerErrors.push_back(state.currentMinimum);
        py::gil_scoped_acquire gil;
        if (!callback_.is_none()) callback_(state.layerCount, state.currentMinimum);
        checkSignals();
    }

    std::vector<double> layerErrors;

private:
    // KeyboardInterrupt, or whatever a signal handler raised, leaves the build by exception.
    static void checkSignals() {
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }

    py::object callback_;
    std::chrono::steady_clock::time_point lastCheck_ = std::chrono::steady_clock::now();
};

// The setters take values as typed; a double in its shortest form reads back as itself.
std::string numberText(double value) {
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return {text, end};
}

void checkTaken(const Refusal& refusal, const char* parameter) {
    if (refusal) throw py::value_error(std::string(parameter) + ": " + *refusal);
}

// The bounds of --threads and --keep.
constexpr int mostThreads = 1024;
constexpr int mostKept = std::numeric_limits<std::int16_t>::max();

int checkedCount(std::optional<int> value, const char* parameter, int fallback, int most) {
    if (!value) return fallback;
    if (*value < 1 || *value > most) {
        throw py::value_error(std::string(parameter) + " must be between 1 and " + std::to_string(most) + ", not " +
                              std::to_string(*value));
    }
    return *value;
}

}  // namespace

StoppingRule stoppingRule(const BuildChoices& choices) {
    StoppingRule rule;
    checkTaken(setPercentImprovement(rule, numberText(choices.stopPercent)), "stop_percent");
    checkTaken(setMinimumError(rule, numberText(choices.minError)), "min_error");
    if (!choices.maxLayers) {
        rule.maxLayers = unlimitedLayers;
    } else {
        checkTaken(setMaxLayers(rule, std::to_string(*choices.maxLayers)), "max_layers");
    }
    return rule;
}

int defaultThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

namespace {

// One of the names a choice takes, as the command line spells them.
template <typename Value>
Value named(const std::string& text, const char* parameter, std::span<const NamedChoice<Value>> names) {
    std::string list;
    for (const auto& [name, value] : names) {
        if (text == name) return value;
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    throw py::value_error(std::string(parameter) + ": \"" + text + "\" is not one of " + list);
}

Selection selection(const BuildChoices& choices) {
    return {named<NodeForm>(choices.node, "node", nodeFormNames),
            named<Criterion>(choices.criterion, "criterion", criterionNames), choices.folds, choices.seed};
}

// The best linear model over subsets of the X variables by the selection's
// criterion, as a network of its output.
ConstructionResult searchLinearModels(const DataTable& data, int largestSubset, const Selection& selection) {
    return bestModelNetwork(searchSubsets(data, largestSubset, selection), data.variableCount,
                            NetworkDestination::json);
}

}  // namespace

void setUpPool(CandidatePool& pool, const BuildChoices& choices) {
    const int threads = checkedCount(choices.threads, "threads", defaultThreads(), mostThreads);
    if (threads > 1) pool.fitSettings.workers = std::make_shared<WorkerPool>(threads);
    pool.keepAtMost = checkedCount(choices.keep, "keep", 0, mostKept);
    if (choices.blockRows < 1) throw py::value_error("block_rows must be 1 or more");
    pool.selection = selection(choices);
    pool.carryAll = choices.carryAll;
    pool.fitSettings.blockRows = choices.blockRows;
}

BuiltNetwork runBuild(const BuildChoices& choices, const NetworkCounts& counts, const std::string& noNetwork,
                      const std::function<ConstructionResult(ConstructionObserver&)>& construction) {
    NotebookObserver observer(choices.callback);
    ConstructionResult result;
    {
        py::gil_scoped_release released;
        result = construction(observer);
    }
    if (!isUsable(result.network)) throw py::value_error(noNetwork);
    // A network kept in memory, or saved as JSON, keeps every bit of its doubles.
    return {std::make_unique<StoredNetwork>(
                StoredNetwork{counts, std::move(result.network.nodes), result.network.root, {}, std::nullopt}),
            std::move(observer.layerErrors),
            {}};
}

namespace {

// The pipeline's refusal, naming the parameter as the option table does.
[[noreturn]] void raiseArrangeError(const ArrangeError& error) {
    throw py::value_error((error.option.empty() ? std::string("X") : error.option) + ": " + error.what());
}

}  // namespace

void requireBlockedRows(int observations, int training, int variables) {
    try {
        requireBuildableRows(observations);
        requireTrainingCount(training, observations, "training");
        requireNodeInputs(variables);
    } catch (const ArrangeError& error) {
        raiseArrangeError(error);
    }
}

BuiltNetwork buildFromArrays(const Matrix& x, const Vector& y, const BuildChoices& choices) {
    matrixShape(x, 2);
    const StoppingRule rule = stoppingRule(choices);
    constexpr std::array<NamedChoice<bool>, 2> algorithms{{{"layers", false}, {"subsets", true}}};
    const bool subsets = named<bool>(choices.algorithm, "algorithm", algorithms);
    CandidatePool pool;
    setUpPool(pool, choices);
    const auto data = dataFromArrays(x, y, pool.fitSettings.workers.get());
    RowChoices rows;
    rows.training = choices.training;
    rows.every = choices.every;
    rows.shuffle = choices.shuffle;
    rows.seed = choices.seed;
    Study study{{}, choices.node, choices.criterion, choices.algorithm, choices.folds, choices.seed, choices.blockRows};
    try {
        study.rows = arrangeRows(*data, rows);
        if (!subsets) requireNodeInputs(data->variableCount);
    } catch (const ArrangeError& error) {
        raiseArrangeError(error);
    }
    checkTaken(foldsRefusal(pool.selection, data->observationCount), "folds");
    const NetworkCounts counts{data->variableCount, data->observationCount, data->trainingCount};
    BuiltNetwork built = runBuild(choices, counts, noNetworkReason(*data), [&](ConstructionObserver& observer) {
        if (subsets) return searchLinearModels(*data, choices.subsetSize, pool.selection);
        return buildNetwork({data->table(), rule, NetworkDestination::json}, pool, observer);
    });
    built.network->study = std::move(study);
    built.fit = summarizeFit(*data, *built.network->root);
    return built;
}

}  // namespace morvale::python
