// The request of a build: every option's value, filled by name from either
// front end and taken only within its bounds, so that the command line and
// Python refuse a value with the same words.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dataset/rules.h"
#include "network/construction.h"
#include "network/layers.h"
#include "request/build_options.h"

namespace morvale {

namespace detail {
template <typename Value>
consteval std::optional<Value> wholeDefault(std::string_view name) {
    const OptionDefault& fallback = optionNamed(name).fallback;
    if (std::holds_alternative<std::monostate>(fallback)) return std::nullopt;
    return static_cast<Value>(std::get<std::uint64_t>(fallback));
}
template <typename Value, std::size_t count>
consteval Value nameDefault(std::string_view name, const std::array<NamedChoice<Value>, count>& choices) {
    for (const auto& choice : choices) {
        if (choice.name == std::get<std::string_view>(optionNamed(name).fallback)) return choice.value;
    }
    throw "the default is not one of the names";
}
}  // namespace detail

struct BuildRequest {
    DefaultsSet defaults = detail::nameDefault("defaults", defaultsSetNames);
    std::optional<int> training = detail::wholeDefault<int>("training");  // none: the default split
    double stopPercent = std::get<double>(buildOption("stop_percent").fallback);
    double minError = std::get<double>(buildOption("min_error").fallback);
    std::optional<int> maxLayers = detail::wholeDefault<int>("max_layers");  // none: no limit
    std::optional<int> keep = detail::wholeDefault<int>("keep");             // none: every X variable's worth
    std::optional<int> threads = detail::wholeDefault<int>("threads");       // none: defaultThreadCount()
    NodeForm node = detail::nameDefault("node", nodeFormNames);
    Criterion criterion = detail::nameDefault("criterion", criterionNames);
    int folds = *detail::wholeDefault<int>("folds");
    std::uint64_t seed = *detail::wholeDefault<std::uint64_t>("seed");
    bool carryAll = std::get<bool>(buildOption("carry_all").fallback);
    int blockRows = *detail::wholeDefault<int>("block_rows");
    bool shuffle = std::get<bool>(buildOption("shuffle").fallback);
    std::optional<int> every = detail::wholeDefault<int>("every");  // none: the leading rows train
    Algorithm algorithm = detail::nameDefault("algorithm", algorithmNames);
    int subsetSize = *detail::wholeDefault<int>("subset_size");
    NodeSolver solver = detail::nameDefault("solver", solverNames);
    double ridge = std::get<double>(buildOption("ridge").fallback);
    std::optional<double> clip;  // none: no clip
    Blend blend = detail::nameDefault("blend", blendNames);
};

// The settings of --defaults estimator, chosen by 5-fold cross-validation
// against linear models and ensembles (doc/python.md): a node fit that stays
// sound on rank-deficient and badly scaled rows and shrinks a little, no node
// giving more or less than it gave on the rows it was fitted on (the worst
// folds fared better so than with a widened range), each candidate scored on
// rows its own fit left out, and checking rows that do not depend on the
// file's order; the network's output the mean of its own and a ridge
// linear model's, which shrinks its variance where Y is close to linear in
// many X at once; and no layer kept that betters the k-fold error by less
// than 1 %, a gain within that estimate's noise that only deepens the network.
struct EstimatorDefaults {
    Criterion criterion;
    NodeSolver solver;
    double ridge;
    double clip;
    bool shuffle;
    Blend blend;
    double stopPercent;
};
inline constexpr EstimatorDefaults estimatorDefaults{
    Criterion::kfold, NodeSolver::robust, 0.01, 0.0, true, Blend::linear, 1.0};

// The request of nothing but a set of defaults.
BuildRequest requestOfDefaults(DefaultsSet defaults);

// A ridge with a solver other than robust is refused.
Refusal ridgeRefusal(const BuildRequest& request);

// A value becomes the option's in the request, or the refusal says why
// (without the option's name, which each front end spells its own way).
// option is an entry of buildOptions.
// A whole number comes as its decimal text, so that no front end narrows it
// before its bounds are tested.
Refusal setWhole(BuildRequest& request, const OptionSpec& option, std::string_view digits, Spelling spelling);
Refusal setReal(BuildRequest& request, const OptionSpec& option, double value, Spelling spelling);
Refusal setName(BuildRequest& request, const OptionSpec& option, std::string_view name);
void setFlag(BuildRequest& request, const OptionSpec& option, bool value);
// What none stands for, or the default where it stands for nothing else.
void setNone(BuildRequest& request, const OptionSpec& option);
// A value typed on the command line, of any kind; "none" where none stands for something.
Refusal setTyped(BuildRequest& request, const OptionSpec& option, std::string_view text);

// The option's value in the request, in the form of its default: a name as its name.
OptionDefault valueOf(const BuildRequest& request, const OptionSpec& option);

StoppingRule stoppingRuleOf(const BuildRequest& request);
Selection selectionOf(const BuildRequest& request);
int threadCountOf(const BuildRequest& request);

// The threads, the nodes kept and carried, the selection and the block size set in pool.
void applyRequest(CandidatePool& pool, const BuildRequest& request);

// Whether the build fits its nodes on the checking rows too (leave-one-out,
// k-fold, the model of subsets): then their errors are no fresh row's, and
// an interval or an importance measured on them is too kind.
bool fitsCheckingRows(const BuildRequest& request);

// The layers' network built, with a blend asked for, made the blend of it
// and the ridge model of all X on the rows its nodes were fitted on. The
// model of subsets is left as it is.
void applyBlend(ConstructionResult& built, const DataTable& data, const BuildRequest& request,
                NetworkDestination destination);

}  // namespace morvale
