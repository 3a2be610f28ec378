#include "build.h"

#include <chrono>
#include <limits>

#include "analysis/prediction_interval.h"
#include "dataset/arrangement.h"
#include "dataset/rules.h"
#include "network/construction.h"
#include "network/no_network.h"
#include "network/subset_search.h"

namespace morvale::python {

namespace {

// How often the candidates of a layer look for Ctrl+C: often enough to feel
// at once, seldom enough that taking the GIL costs nothing.
constexpr auto signalInterval = std::chrono::milliseconds(50);

// Sees the construction on the building thread, which holds no GIL.
class NotebookObserver final : public ConstructionObserver {
public:
    // Holds a Python reference, so the observer must be made and destroyed with the GIL held;
    // runBuild declares it outside the released scope, which ensures that.
    explicit NotebookObserver(py::object callback) : callback_(std::move(callback)) {}

    // Returns without the GIL until 50 ms have passed since the last check: of candidates made 10,
    // 30 and 60 ms after the start, the third alone takes it.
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
        // A nonzero return means a Python error is already set; error_already_set fetches it,
        // which needs the GIL that both callers hold.
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    }

    py::object callback_;
    std::chrono::steady_clock::time_point lastCheck_ = std::chrono::steady_clock::now();
};

void checkTaken(const Refusal& refusal, const char* parameter) {
    if (refusal) throw py::value_error(std::string(parameter) + ": " + *refusal);
}

// The pipeline's refusal, naming the parameter as the option table does.
[[noreturn]] void raiseArrangeError(const ArrangeError& error) {
    throw py::value_error((error.option.empty() ? std::string("X") : error.option) + ": " + error.what());
}

// The best linear model over subsets of the X variables by the selection's
// criterion, as a network of its output.
ConstructionResult searchLinearModels(const DataTable& data, int largestSubset, const Selection& selection) {
    return bestModelNetwork(searchSubsets(data, largestSubset, selection), data.variableCount,
                            NetworkDestination::json);
}

}  // namespace

BuiltNetwork runBuild(const py::object& callback, const NetworkCounts& counts,
                      const std::function<std::string()>& noNetwork,
                      const std::function<ConstructionResult(ConstructionObserver&)>& construction) {
    NotebookObserver observer(callback);
    ConstructionResult result;
    {
        py::gil_scoped_release released;
        result = construction(observer);
    }
    if (!isUsable(result.network)) throw py::value_error(noNetwork());
    // A network kept in memory, or saved as JSON, keeps every bit of its doubles.
    return {std::make_unique<StoredNetwork>(
                StoredNetwork{counts, std::move(result.network.nodes), result.network.root, {}, std::nullopt}),
            std::move(observer.layerErrors),
            {},
            {},
            {},
            false};
}

void requireBlockedRows(int observations, int training, int variables) {
    try {
        requireBuildableRows(observations);
        requireTrainingCount(training, observations, "training");
        requireNodeInputs(variables);
    } catch (const ArrangeError& error) {
        raiseArrangeError(error);
    }
}

BuiltNetwork buildFromArrays(const Matrix& x, const Vector& y, const BuildRequest& request,
                             const py::object& callback) {
    matrixShape(x, 2);
    CandidatePool pool;
    applyRequest(pool, request);
    const auto data = dataFromArrays(x, y, pool.fitSettings.workers.get());
    const bool subsets = request.algorithm == Algorithm::subsets;
    Study study;
    try {
        study = studyOf(arrangeRows(*data, {request.training, request.every, request.shuffle, request.seed, 0, {}}),
                        request);
        if (!subsets) requireNodeInputs(data->variableCount);
    } catch (const ArrangeError& error) {
        raiseArrangeError(error);
    }
    checkTaken(foldsRefusal(pool.selection, data->observationCount), "folds");
    checkTaken(ridgeRefusal(request), "ridge");
    const NetworkCounts counts{data->variableCount, data->observationCount, data->trainingCount};
    std::size_t keptLayers = 0;  // of the layers' network, before a blend
    BuiltNetwork built = runBuild(
        callback, counts, [&] { return noNetworkReason(*data); },
        [&](ConstructionObserver& observer) {
            if (subsets) return searchLinearModels(*data, request.subsetSize, pool.selection);
            ConstructionResult layers =
                buildNetwork({data->table(), stoppingRuleOf(request), NetworkDestination::json}, pool, observer);
            if (isUsable(layers.network)) keptLayers = static_cast<std::size_t>(layers.network.root->level);
            applyBlend(layers, data->table(), request, NetworkDestination::json);
            return layers;
        });
    if (!subsets && keptLayers <= built.layerErrors.size()) study.selectionError = built.layerErrors[keptLayers - 1];
    built.network->study = std::move(study);
    const NetworkNode& root = *built.network->root;
    built.fit = summarizeFit(*data, root);
    const PositionRange checking = observationsOf(ObservationSet::checking, *data);
    built.checkingResiduals = absoluteResiduals(*data, root, checking);
    built.inputs = inputImportance(*data, root, checking);
    built.checkingFitted = fitsCheckingRows(request);
    return built;
}

}  // namespace morvale::python
