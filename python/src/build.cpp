#include "build.h"

#include <charconv>
#include <chrono>
#include <limits>
#include <span>
#include <thread>

#include "dataset/rules.h"
#include "dataset/splits.h"
#include "network/construction.h"
#include "network/estimator_defaults.h"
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
        // A layer without a usable candidate has no error to show.
        const double error = state.bestNode ? state.currentMinimum : std::numeric_limits<double>::quiet_NaN();
        layerErrors.push_back(error);
        py::gil_scoped_acquire gil;
        if (!callback_.is_none()) callback_(state.layerCount, error);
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
    Selection chosen{named<NodeForm>(choices.node, "node", nodeFormNames),
                     named<Criterion>(choices.criterion, "criterion", criterionNames), choices.folds, choices.seed};
    chosen.solver = named<NodeSolver>(choices.solver, "solver", solverNames);
    chosen.ridge = choices.ridge;
    chosen.clip = choices.clip;
    if (const Refusal refusal = ridgeRefusal(chosen)) throw py::value_error("ridge " + *refusal);
    if (const Refusal refusal = clipRefusal(chosen)) throw py::value_error("clip " + *refusal);
    return chosen;
}

// The best linear model over subsets of the X variables by the selection's
// criterion, as a network of its output.
ConstructionResult searchLinearModels(const DataTable& data, int largestSubset, const Selection& selection) {
    return bestModelNetwork(searchSubsets(data, largestSubset, selection), data.variableCount,
                            NetworkDestination::json);
}

}  // namespace

void takeDefaults(BuildChoices& choices, const std::string& defaults) {
    if (named<DefaultsSet>(defaults, "defaults", defaultsSetNames) == DefaultsSet::menus) return;
    const EstimatorDefaults& chosen = estimatorDefaults;
    choices.criterion = criterionName(chosen.criterion);
    choices.solver = solverName(chosen.solver);
    choices.ridge = chosen.ridge;
    choices.clip = chosen.clip;
    choices.shuffle = chosen.shuffle;
}

void setUpPool(CandidatePool& pool, const BuildChoices& choices) {
    const int threads = checkedCount(choices.threads, "threads", defaultThreads(), mostThreads);
    if (threads > 1) pool.fitSettings.workers = std::make_shared<WorkerPool>(threads);
    pool.keepAtMost = checkedCount(choices.keep, "keep", 0, mostKept);
    if (choices.blockRows < 1) throw py::value_error("block_rows must be 1 or more");
    pool.selection = selection(choices);
    pool.carryAll = choices.carryAll;
    pool.fitSettings.blockRows = choices.blockRows;
}

BuiltNetwork runBuild(const BuildChoices& choices, const NetworkCounts& counts,
                      const std::function<ConstructionResult(ConstructionObserver&)>& construction) {
    NotebookObserver observer(choices.callback);
    ConstructionResult result;
    {
        py::gil_scoped_release released;
        result = construction(observer);
    }
    if (!isUsable(result.network)) {
        throw py::value_error(
            "no network: no layer had a usable candidate (where every Y of the checking rows is 0, "
            "no error can be measured)");
    }
    // A network kept in memory, or saved as JSON, keeps every bit of its doubles.
    return {std::make_unique<StoredNetwork>(
                StoredNetwork{counts, std::move(result.network.nodes), result.network.root, {}}),
            std::move(observer.layerErrors),
            {}};
}

BuiltNetwork buildFromArrays(const Matrix& x, const Vector& y, const BuildChoices& choices) {
    matrixShape(x, 2);
    const StoppingRule rule = stoppingRule(choices);
    constexpr std::array<NamedChoice<bool>, 2> algorithms{{{"layers", false}, {"subsets", true}}};
    const bool subsets = named<bool>(choices.algorithm, "algorithm", algorithms);
    CandidatePool pool;
    setUpPool(pool, choices);
    const auto data = dataFromArrays(x, y, pool.fitSettings.workers.get());
    if (data->observationCount < minimumObservations) {
        throw py::value_error("a network needs at least " + std::to_string(minimumObservations) +
                              " observations, not " + std::to_string(data->observationCount));
    }
    if (choices.every > 0) {
        if (choices.every < 2) throw py::value_error("every must be 2 or more");
        checkEveryRow(*data, choices.every);
        if (!trainingSizes(data->observationCount).contains(data->trainingCount)) {
            throw py::value_error("every leaves " + std::to_string(data->trainingCount) + " rows to train");
        }
    } else {
        const int training = choices.training.value_or(defaultTrainingCount(data->observationCount));
        checkTaken(setTrainingSize(*data, std::to_string(training)), "training");
        if (choices.shuffle) shuffleRows(*data, choices.seed);
    }
    checkTaken(foldsRefusal(pool.selection, data->observationCount), "folds");
    const NetworkCounts counts{data->variableCount, data->observationCount, data->trainingCount};
    BuiltNetwork built = runBuild(choices, counts, [&](ConstructionObserver& observer) {
        if (subsets) return searchLinearModels(*data, choices.subsetSize, pool.selection);
        return buildNetwork({data->table(), rule, NetworkDestination::json}, pool, observer);
    });
    built.fit = summarizeFit(*data, *built.network->root);
    return built;
}

}  // namespace morvale::python
