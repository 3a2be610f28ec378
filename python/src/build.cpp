#include "build.h"

#include <chrono>

#include "dataset/rules.h"
#include "dataset/splits.h"
#include "network/construction.h"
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

void checkTaken(const Refusal& refusal, const char* parameter) {
    if (refusal) throw py::value_error(std::string(parameter) + ": " + *refusal);
}

// The best linear model over subsets of the X variables by the selection's
// criterion, as a network of its output.
ConstructionResult searchLinearModels(const DataTable& data, int largestSubset, const Selection& selection) {
    return bestModelNetwork(searchSubsets(data, largestSubset, selection), data.variableCount,
                            NetworkDestination::json);
}

}  // namespace

BuiltNetwork runBuild(const py::object& callback, const NetworkCounts& counts,
                      const std::function<ConstructionResult(ConstructionObserver&)>& construction) {
    NotebookObserver observer(callback);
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

BuiltNetwork buildFromArrays(const Matrix& x, const Vector& y, const BuildRequest& request,
                             const py::object& callback) {
    matrixShape(x, 2);
    CandidatePool pool;
    applyRequest(pool, request);
    const auto data = dataFromArrays(x, y, pool.fitSettings.workers.get());
    if (data->observationCount < minimumObservations) {
        throw py::value_error("a network needs at least " + std::to_string(minimumObservations) +
                              " observations, not " + std::to_string(data->observationCount));
    }
    if (request.every) {
        checkEveryRow(*data, *request.every);
        if (!trainingSizes(data->observationCount).contains(data->trainingCount)) {
            throw py::value_error("every leaves " + std::to_string(data->trainingCount) + " rows to train");
        }
    } else {
        const int training = request.training.value_or(defaultTrainingCount(data->observationCount));
        checkTaken(setTrainingSize(*data, std::to_string(training)), "training");
        if (request.shuffle) shuffleRows(*data, request.seed);
    }
    checkTaken(foldsRefusal(pool.selection, data->observationCount), "folds");
    const NetworkCounts counts{data->variableCount, data->observationCount, data->trainingCount};
    BuiltNetwork built = runBuild(callback, counts, [&](ConstructionObserver& observer) {
        if (request.algorithm == Algorithm::subsets) {
            return searchLinearModels(*data, request.subsetSize, pool.selection);
        }
        return buildNetwork({data->table(), stoppingRuleOf(request), NetworkDestination::json}, pool, observer);
    });
    built.fit = summarizeFit(*data, *built.network->root);
    return built;
}

}  // namespace morvale::python
