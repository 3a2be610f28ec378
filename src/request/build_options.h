// Every option of a build, declared once: its name, its values, its default
// and its help. The command line and the Python module bind their options
// from this table and print its texts; a build request holds the values.
// The table is constexpr rather than generated so that the compiler checks
// each default against its bounds and each name against the request.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "network/criteria.h"
#include "network/layer_columns.h"
#include "network/linear_blend.h"
#include "network/stopping_rule.h"

namespace morvale {

enum class Algorithm : std::uint8_t { layers, subsets };

// Which defaults the choices of the node fit and the split take: the menus'
// construction, or the settings measured for the estimator
// (estimatorDefaults in build_request.h).
enum class DefaultsSet : std::uint8_t { menus, estimator };
inline constexpr std::array<NamedChoice<DefaultsSet>, 2> defaultsSetNames{
    {{"menus", DefaultsSet::menus}, {"estimator", DefaultsSet::estimator}}};

// The bounds of --ridge and --clip: far beyond any useful value, short of overflow.
constexpr double mostRidge = 1e6;
constexpr double mostClip = 1e6;
inline constexpr std::array<NamedChoice<Algorithm>, 2> algorithmNames{
    {{"layers", Algorithm::layers}, {"subsets", Algorithm::subsets}}};

// The bounds of --threads and --keep.
constexpr int mostThreads = 1024;
constexpr int mostKept = std::numeric_limits<std::int16_t>::max();

// The threads of a build that names none: one for each core the process may use.
int defaultThreadCount();

struct WholeRange {
    std::uint64_t least, most;
};
struct RealRange {
    double least, most;  // reals are rounded to the network file's 6-byte reals before the test
};
using AllowedNames = std::span<const std::string_view>;
struct Flag {};

// A default of none stands for what noneMeans says.
using OptionDefault = std::variant<std::monostate, std::uint64_t, double, std::string_view, bool>;

struct OptionSpec {
    std::string_view name;  // as Python spells it; the command line's is --name with '-' for '_'
    std::variant<Flag, WholeRange, RealRange, AllowedNames> values;
    OptionDefault fallback = {};      // none unless given
    std::string_view noneMeans = {};  // what none stands for; empty where none only leaves the default
    std::string_view valueName = {};  // in the command line's help
    std::string_view help = {};
    bool boundedByData = false;  // its bounds depend on the data and are tested with it
};

namespace detail {
template <auto& choices>
inline constexpr auto namesOf = [] {
    std::array<std::string_view, choices.size()> names{};
    for (std::size_t k = 0; k < choices.size(); ++k) names[k] = choices[k].name;
    return names;
}();
constexpr std::uint64_t mostInt = std::numeric_limits<int>::max();
}  // namespace detail

// The front ends take the options in this order: defaults first, since it
// sets the values that the options after it may change.
inline constexpr auto buildOptions = std::to_array<OptionSpec>({
    {.name = "defaults",
     .values = AllowedNames(detail::namesOf<defaultsSetNames>),
     .fallback = std::string_view("menus"),
     .valueName = "SET",
     .help = "What criterion, solver, ridge, clip, shuffle, blend and the stop percentage are unless given: the "
             "menus' build, or the estimator's settings (kfold, robust, 0.01, 0, shuffled, linear, 1), measured by "
             "cross-validation"},
    {.name = "training",
     .values = WholeRange{minimumTrainingCount, detail::mostInt},
     .noneMeans = "two thirds of the observations, at least 6",
     .valueName = "N",
     .help = "Observations in the training set, the leading rows",
     .boundedByData = true},
    {.name = "stop_percent",
     .values = RealRange{0.0, mostPercentImprovement},
     .fallback = 0.0,
     .valueName = "P",
     .help = "Improvement in per cent a layer must bring for another to be built"},
    {.name = "min_error",
     .values = RealRange{0.0, mostMinimumError},
     .fallback = 0.0,
     .valueName = "E",
     .help = "Error below which no further layer is built"},
    {.name = "max_layers",
     .values = WholeRange{1, unlimitedLayers},
     .fallback = std::uint64_t{6},
     .noneMeans = "no limit but the rest of the stopping rule",
     .valueName = "L",
     .help = "Most layers built"},
    {.name = "keep",
     .values = WholeRange{1, mostKept},
     .noneMeans = "as many as there are X variables",
     .valueName = "N",
     .help = "Most nodes carried into the next layer"},
    {.name = "threads",
     .values = WholeRange{1, mostThreads},
     .noneMeans = "the cores the process may use",
     .valueName = "N",
     .help = "Most threads that fit a layer's candidates; a layer wakes one per million pair-rows of its work; the "
             "network is the same"},
    {.name = "node",
     .values = AllowedNames(detail::namesOf<nodeFormNames>),
     .fallback = std::string_view("quadratic"),
     .valueName = "FORM",
     .help = "Terms of a node: all six, A + B*u + C*w, or that plus F*u*w"},
    {.name = "criterion",
     .values = AllowedNames(detail::namesOf<criterionNames>),
     .fallback = std::string_view("checking"),
     .valueName = "NAME",
     .help = "What selects a layer's nodes, or the model of subsets: the checking rows' error, that plus the "
             "training rows' error of a fit on the checking rows, leave-one-out, or k-fold cross-validation"},
    {.name = "folds",
     .values = WholeRange{2, detail::mostInt},
     .fallback = std::uint64_t{5},
     .valueName = "K",
     .help = "kfold: the number of folds"},
    {.name = "seed",
     .values = WholeRange{0, std::numeric_limits<std::uint64_t>::max()},
     .fallback = std::uint64_t{1},
     .valueName = "S",
     .help = "The seed of the shuffle and of the folds"},
    {.name = "carry_all",
     .values = Flag{},
     .fallback = false,
     .help = "Carry the kept best nodes into the next layer even when their error is 1 or more"},
    {.name = "block_rows",
     .values = WholeRange{1, detail::mostInt},
     .fallback = std::uint64_t{defaultBlockRows},
     .valueName = "N",
     .help = "Rows whose sums are made as one block; the network depends on it and never on the threads or "
             "machines"},
    {.name = "shuffle",
     .values = Flag{},
     .fallback = false,
     .help = "Shuffle the rows by the seed before the leading training rows train"},
    {.name = "every",
     .values = WholeRange{2, detail::mostInt},
     .noneMeans = "the leading rows train",
     .valueName = "K",
     .help = "Every K-th row checks, the others train"},
    {.name = "algorithm",
     .values = AllowedNames(detail::namesOf<algorithmNames>),
     .fallback = std::string_view("layers"),
     .valueName = "NAME",
     .help = "What builds the model: layers of nodes, or a search of the best linear model over subsets of the X "
             "variables"},
    {.name = "subset_size",
     .values = WholeRange{1, detail::mostInt},
     .fallback = std::uint64_t{20},
     .valueName = "N",
     .help = "subsets: the most X variables of a model"},
    {.name = "solver",
     .values = AllowedNames(detail::namesOf<solverNames>),
     .fallback = std::string_view("lu"),
     .valueName = "NAME",
     .help = "How a node's least squares are solved: the menus' LU without pivoting, or scaled columns and an "
             "eigendecomposition with a tolerance relative to the matrix, least norm where the rows leave terms "
             "free"},
    {.name = "ridge",
     .values = RealRange{0.0, mostRidge},
     .fallback = 0.0,
     .valueName = "R",
     .help = "robust: the penalty of ridge regression on each node's terms centred and scaled, never on the "
             "constant"},
    {.name = "clip",
     .values = RealRange{0.0, mostClip},
     .noneMeans = "no clip",
     .valueName = "M",
     .help = "Each node's output kept within the range of its outputs on the rows it was fitted on, widened by "
             "this fraction of the range on each side"},
    {.name = "blend",
     .values = AllowedNames(detail::namesOf<blendNames>),
     .fallback = std::string_view("none"),
     .valueName = "NAME",
     .help = "The network alone, or the mean of the network and a ridge regression of Y on every X variable "
             "(standardised, its penalty chosen by leave-one-out error), fitted on the rows the nodes were fitted "
             "on; the clip keeps the mean within its outputs on those rows"},
});

namespace detail {
// constexpr rather than consteval, so that other compile-time helpers may pass
// it a parameter of theirs (clang 14 refuses that of a consteval function).
constexpr const OptionSpec& optionNamed(std::string_view name) {
    for (const OptionSpec& option : buildOptions) {
        if (option.name == name) return option;
    }
    throw "no build option of that name";
}
}  // namespace detail

// The option of that name; at compile time, a name not in the table does not compile.
consteval const OptionSpec& buildOption(std::string_view name) { return detail::optionNamed(name); }
const OptionSpec* findBuildOption(std::string_view name);

// How a front end spells an option and the absence of a value.
enum class Spelling : std::uint8_t { commandLine, python };
std::string optionLabel(const OptionSpec& option, Spelling spelling);

// "1 to 32767, or none: no limit ...", "quadratic, linear or bilinear"; empty for a flag.
std::string boundsText(const OptionSpec& option, Spelling spelling);
// "6", "quadratic", or what none stands for.
std::string defaultText(const OptionSpec& option);
// The help; the bounds, and the default in brackets.
std::string helpText(const OptionSpec& option, Spelling spelling);
// "32768 is not between 1 and 32767 (or none)": value is as given.
std::string outOfBoundsText(const OptionSpec& option, std::string_view value, Spelling spelling);
// A real in its shortest form, which reads back as itself.
std::string realText(double value);

}  // namespace morvale
