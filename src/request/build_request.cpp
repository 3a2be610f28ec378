/*
 * Moves option values into and out of a BuildRequest and turns a filled request into what the
 * network construction takes. requestFields ties each entry of buildOptions to a member pointer,
 * or to a NameField for a named choice, and the setters, setNone and valueOf reach the field
 * through it. A setter that refuses returns the reason and leaves the request as it was. The
 * defaults option must be set before the others, because it overwrites the fields its set covers.
 * Checks across fields, such as ridgeRefusal, make sense only once all options are in.
 */
#include "request/build_request.h"

#include <charconv>
#include <memory>

#include "platform/numtext.h"
#include "platform/real6.h"

namespace morvale {

namespace {

// A field of one of a few named values: the value of a name (false for none
// of them), and the name of the value.
struct NameField {
    // Plain function pointers keep NameField a literal type, so that it can stand in the constexpr
    // table; the lambdas assigned to them capture nothing.
    bool (*set)(BuildRequest& request, std::string_view name);
    std::string_view (*get)(const BuildRequest& request);
};

// The member and its list of names are template arguments, which leaves the lambdas nothing to
// capture.
template <auto field, const auto& choices>
constexpr NameField nameField{[](BuildRequest& request, std::string_view name) {
                                  for (const auto& choice : choices) {
                                      if (choice.name != name) continue;
                                      request.*field = choice.value;
                                      return true;
                                  }
                                  return false;
                              },
                              [](const BuildRequest& request) {
                                  for (const auto& choice : choices) {
                                      if (choice.value == request.*field) return choice.name;
                                  }
                                  // Reached only by a value that has no entry in choices.
                                  return std::string_view{};
                              }};

// The set of defaults is taken first and sets the fields it covers.
constexpr NameField defaultsField{[](BuildRequest& request, std::string_view name) {
                                      for (const auto& choice : defaultsSetNames) {
                                          if (choice.name != name) continue;
                                          const BuildRequest set = requestOfDefaults(choice.value);
                                          // Copied one by one, so that options outside the set,
                                          // such as training or threads, keep their values. A
                                          // ridge of 0.5 set before "estimator" is lost to the
                                          // set's 0.01. A field newly covered by requestOfDefaults
                                          // has to be copied here too.
                                          request.defaults = set.defaults;
                                          request.criterion = set.criterion;
                                          request.solver = set.solver;
                                          request.ridge = set.ridge;
                                          request.clip = set.clip;
                                          request.shuffle = set.shuffle;
                                          request.blend = set.blend;
                                          request.stopPercent = set.stopPercent;
                                          return true;
                                      }
                                      return false;
                                  },
                                  [](const BuildRequest& request) {
                                      for (const auto& choice : defaultsSetNames) {
                                          if (choice.value == request.defaults) return choice.name;
                                      }
                                      return std::string_view{};
                                  }};

using Field =
    std::variant<std::optional<int> BuildRequest::*, int BuildRequest::*, std::uint64_t BuildRequest::*,
                 double BuildRequest::*, bool BuildRequest::*, std::optional<double> BuildRequest::*, NameField>;

// The name serves the compile-time check alone; at run time a field is found by its position.
struct NamedField {
    std::string_view name;
    Field field;
};

// In the order of buildOptions, which a test at compile time holds it to.
constexpr std::array<NamedField, buildOptions.size()> requestFields{{
    {"defaults", defaultsField},
    {"training", &BuildRequest::training},
    {"stop_percent", &BuildRequest::stopPercent},
    {"min_error", &BuildRequest::minError},
    {"max_layers", &BuildRequest::maxLayers},
    {"keep", &BuildRequest::keep},
    {"threads", &BuildRequest::threads},
    {"node", nameField<&BuildRequest::node, nodeFormNames>},
    {"criterion", nameField<&BuildRequest::criterion, criterionNames>},
    {"folds", &BuildRequest::folds},
    {"seed", &BuildRequest::seed},
    {"carry_all", &BuildRequest::carryAll},
    {"block_rows", &BuildRequest::blockRows},
    {"shuffle", &BuildRequest::shuffle},
    {"every", &BuildRequest::every},
    {"algorithm", nameField<&BuildRequest::algorithm, algorithmNames>},
    {"subset_size", &BuildRequest::subsetSize},
    {"solver", nameField<&BuildRequest::solver, solverNames>},
    {"ridge", &BuildRequest::ridge},
    {"clip", &BuildRequest::clip},
    {"blend", nameField<&BuildRequest::blend, blendNames>},
}};

// fieldOf trusts the position, so two swapped rows would send one option's value into another's
// field. A row left out fails here as well, since the array has the table's size and its last name
// would be empty.
consteval bool fieldsFollowTheTable() {
    for (std::size_t k = 0; k < buildOptions.size(); ++k) {
        if (requestFields[k].name != buildOptions[k].name) return false;
    }
    return true;
}
static_assert(fieldsFollowTheTable());

// The index is the distance of option from the start of buildOptions: 1 for "training". It must
// therefore be a reference into the table itself; a copy of an entry has no valid distance.
Field fieldOf(const OptionSpec& option) {
    return requestFields[static_cast<std::size_t>(&option - buildOptions.data())].field;
}

// Null when the field has another type, which lets a setter try one type after another: for
// "folds" member<std::optional<int>> is null and member<int> is not.
template <typename Member>
Member* member(BuildRequest& request, const OptionSpec& option) {
    const Field field = fieldOf(option);
    const auto* pointer = std::get_if<Member BuildRequest::*>(&field);
    return pointer ? &(request.**pointer) : nullptr;
}

// A field as it is in defaults.
struct ResetField {
    BuildRequest& request;
    const BuildRequest& defaults;
    // The value travels as its name. For the option defaults itself this sets the whole set again,
    // with each field it covers.
    void operator()(NameField field) const { field.set(request, field.get(defaults)); }
    void operator()(auto pointer) const { request.*pointer = defaults.*pointer; }
};

// Text as typed, between quotes.
std::string quoted(std::string_view text) { return std::string(1, '"').append(text).append(1, '"'); }

// Holds a sign and digits only: "-" then digits, or digits.
bool isWholeText(std::string_view text) {
    // One minus is allowed, so that "-5" is refused as out of bounds rather than as no number;
    // "-", "--5", "+5" and empty text fail here.
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

Refusal setWhole(BuildRequest& request, const OptionSpec& option, std::string_view digits, Spelling spelling) {
    if (!isWholeText(digits)) return quoted(digits) + " is not a whole number";
    const WholeRange range = std::get<WholeRange>(option.values);
    std::uint64_t value = 0;
    // A number past 64 bits leaves value at 0, which seed would accept, so the error code has to
    // be tested beside the bounds.
    const auto error = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec;
    // A bound that depends on the data is tested with it, the range of the field here.
    const std::uint64_t least = option.boundedByData ? 0 : range.least;
    if (digits.starts_with('-') || error != std::errc{} || value < least || value > range.most) {
        return outOfBoundsText(option, digits, spelling);
    }
    // The casts hold because the options kept as int have upper bounds that fit one; folds ends
    // exactly at mostInt. seed may use all 64 bits and takes the last branch.
    if (auto* field = member<std::optional<int>>(request, option)) {
        *field = static_cast<int>(value);
    } else if (auto* whole = member<int>(request, option)) {
        *whole = static_cast<int>(value);
    } else {
        *member<std::uint64_t>(request, option) = value;
    }
    return std::nullopt;
}

Refusal setReal(BuildRequest& request, const OptionSpec& option, double value, Spelling spelling) {
    const RealRange range = std::get<RealRange>(option.values);
    const double rounded = roundToReal6(value);
    // The upper bound is rounded like the value, so that giving the bound itself passes. The test
    // is negated because a NaN fails both comparisons and is thereby refused.
    if (!(rounded >= range.least && rounded <= roundToReal6(range.most))) {
        return outOfBoundsText(option, realText(value), spelling);
    }
    if (auto* optional = member<std::optional<double>>(request, option)) {
        *optional = rounded;
    } else {
        *member<double>(request, option) = rounded;
    }
    return std::nullopt;
}

Refusal setName(BuildRequest& request, const OptionSpec& option, std::string_view name) {
    // The NameField writes only on a match, so an unknown name changes nothing. "trees" for
    // algorithm gives: "trees" is not one of layers, subsets.
    if (std::get<NameField>(fieldOf(option)).set(request, name)) return std::nullopt;
    std::string list;
    for (const std::string_view allowed : std::get<AllowedNames>(option.values)) {
        list.append(list.empty() ? "" : ", ").append(allowed);
    }
    return quoted(name) + " is not one of " + list;
}

// option must be a flag, carry_all or shuffle; for another kind member gives null, which is not
// tested here.
void setFlag(BuildRequest& request, const OptionSpec& option, bool value) { *member<bool>(request, option) = value; }

void setNone(BuildRequest& request, const OptionSpec& option) {
    // Under the estimator's defaults none is the estimator's value of what they cover.
    const BuildRequest defaults = requestOfDefaults(request.defaults);
    const BuildRequest menus;
    // With max_layers both sets say 6, so none becomes no limit. With clip under the estimator's
    // set 0 differs from the menus' none, so the field goes back to 0. An option with a noneMeans
    // must have an optional field for the branches below.
    if (!option.noneMeans.empty() && valueOf(defaults, option) == valueOf(menus, option)) {
        if (auto* whole = member<std::optional<int>>(request, option)) {
            *whole = std::nullopt;
        } else {
            *member<std::optional<double>>(request, option) = std::nullopt;
        }
        return;
    }
    std::visit(ResetField{request, defaults}, fieldOf(option));
}

Refusal setTyped(BuildRequest& request, const OptionSpec& option, std::string_view text) {
    // blend has no noneMeans, so its "none" passes on to setName as an ordinary name.
    if (text == "none" && !option.noneMeans.empty()) {
        setNone(request, option);
        return std::nullopt;
    }
    if (std::holds_alternative<WholeRange>(option.values))
        return setWhole(request, option, text, Spelling::commandLine);
    if (std::holds_alternative<AllowedNames>(option.values)) return setName(request, option, text);
    // What is left is read as a real, so a flag must go through setFlag instead.
    if (const std::optional<double> value = textToReal(text)) {
        return setReal(request, option, *value, Spelling::commandLine);
    }
    if (decimalExponent(text)) return outOfBoundsText(option, text, Spelling::commandLine);
    return quoted(text) + " is not a number";
}

// Variants are equal only when they hold the same kind, so clip at none differs from clip at 0;
// setNone relies on that.
OptionDefault valueOf(const BuildRequest& request, const OptionSpec& option) {
    struct Value {
        const BuildRequest& request;
        OptionDefault operator()(std::optional<int> BuildRequest::*field) const {
            const std::optional<int> value = request.*field;
            if (!value) return std::monostate{};
            // Widened to the type of the table's whole defaults; an int alone does not convert to
            // OptionDefault without narrowing.
            return static_cast<std::uint64_t>(*value);
        }
        OptionDefault operator()(int BuildRequest::*field) const { return static_cast<std::uint64_t>(request.*field); }
        OptionDefault operator()(std::uint64_t BuildRequest::*field) const { return request.*field; }
        OptionDefault operator()(double BuildRequest::*field) const { return request.*field; }
        OptionDefault operator()(bool BuildRequest::*field) const { return request.*field; }
        OptionDefault operator()(std::optional<double> BuildRequest::*field) const {
            const std::optional<double> value = request.*field;
            if (!value) return std::monostate{};
            return *value;
        }
        OptionDefault operator()(NameField field) const { return field.get(request); }
    };
    return std::visit(Value{request}, fieldOf(option));
}

StoppingRule stoppingRuleOf(const BuildRequest& request) {
    // No limit travels as unlimitedLayers, also the upper bound of max_layers, so that number and
    // none give the same rule.
    return {request.minError, request.stopPercent,
            static_cast<std::int16_t>(request.maxLayers.value_or(unlimitedLayers))};
}

BuildRequest requestOfDefaults(DefaultsSet defaults) {
    BuildRequest request;
    request.defaults = defaults;
    if (defaults == DefaultsSet::estimator) {
        request.criterion = estimatorDefaults.criterion;
        request.solver = estimatorDefaults.solver;
        // Rounded as setReal rounds, so that 0.01 typed and 0.01 from the set are the same value.
        request.ridge = roundToReal6(estimatorDefaults.ridge);
        request.clip = roundToReal6(estimatorDefaults.clip);
        request.shuffle = estimatorDefaults.shuffle;
        request.blend = estimatorDefaults.blend;
        request.stopPercent = roundToReal6(estimatorDefaults.stopPercent);
    }
    return request;
}

Refusal ridgeRefusal(const BuildRequest& request) {
    // Under the estimator's defaults, choosing lu alone is refused, since ridge is still 0.01; it
    // takes a ridge of 0 as well.
    if (request.ridge > 0.0 && request.solver != NodeSolver::robust) return "needs the robust solver";
    return std::nullopt;
}

Selection selectionOf(const BuildRequest& request) {
    Selection selection{request.node, request.criterion, request.folds, request.seed};
    selection.solver = request.solver;
    selection.ridge = request.ridge;
    selection.clip = request.clip;
    return selection;
}

int threadCountOf(const BuildRequest& request) { return request.threads.value_or(defaultThreadCount()); }

void applyRequest(CandidatePool& pool, const BuildRequest& request) {
    // One thread makes no WorkerPool and leaves workers as they are.
    if (const int threads = threadCountOf(request); threads > 1) {
        pool.fitSettings.workers = std::make_shared<WorkerPool>(threads);
    }
    // 0 can only mean that keep was not given, as its range starts at 1.
    pool.keepAtMost = request.keep.value_or(0);
    pool.selection = selectionOf(request);
    pool.carryAll = request.carryAll;
    pool.fitSettings.blockRows = request.blockRows;
}

bool fitsCheckingRows(const BuildRequest& request) {
    return request.algorithm == Algorithm::subsets || request.criterion == Criterion::press ||
           request.criterion == Criterion::kfold;
}

void applyBlend(ConstructionResult& built, const DataTable& data, const BuildRequest& request,
                NetworkDestination destination) {
    // isUsable comes before the root is dereferenced below.
    if (request.blend == Blend::none || request.algorithm != Algorithm::layers || !isUsable(built.network)) return;
    // The linear model sees as many rows as the nodes did: with 30 observations, 20 of them
    // training, that is 20 under the checking criterion and 30 under kfold.
    const int rows = fitsCheckingRows(request) ? data.observationCount : data.trainingCount;
    const RidgeModel ridge = fitRidgeModel(data, rows);
    built.network.root = blendWithLinearModel(*built.network.root, ridge.model, data, rows, request.clip, destination,
                                              built.network.nodes);
}

}  // namespace morvale
