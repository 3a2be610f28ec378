/*
 * Finds build options and writes the texts about them, taking names, bounds and defaults from the
 * buildOptions table. helpText joins boundsText and defaultText, while outOfBoundsText words the
 * refusal of a value; they branch on the kind of values or default the option holds.
 * defaultsAreValues checks the table at compile time, so a default outside its option's values
 * stops the build. Spelling selects the Python or the command-line form of names and of none.
 */
#include "request/build_options.h"

#include <algorithm>
#include <charconv>
#include <type_traits>

#include "network/usable_cores.h"

namespace morvale {

namespace {

std::string shortest(double value) {
    char text[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // 0.1 stays "0.1". That takes at most 24 characters, which fit. No terminating zero is
    // written, hence the pointer pair below.
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return {text, end};
}

std::string namesList(AllowedNames names) {
    std::string list;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Three names read "a, b or c", two read "a or b", and a single one stands alone.
        list.append(k == 0 ? "" : k + 1 == names.size() ? " or " : ", ").append(names[k]);
    }
    return list;
}

// Where none is a value in its own right rather than the default.
bool noneIsAValue(const OptionSpec& option) {
    // Both parts are needed: noneMeans is also filled where none is itself the default, and there
    // it must not be offered as an extra value.
    return !option.noneMeans.empty() && !std::holds_alternative<std::monostate>(option.fallback);
}

std::string noneWord(Spelling spelling) { return spelling == Spelling::python ? "None" : "none"; }

// Each default is one of the option's values, and none a default only where it says what it stands for.
consteval bool defaultsAreValues() {
    for (const OptionSpec& option : buildOptions) {
        const OptionDefault& fallback = option.fallback;
        const bool taken = std::visit(
            [&](const auto& values) {
                using Values = std::decay_t<decltype(values)>;
                // Comes before the checks by kind, so a default of none is judged the same way for
                // every kind of option.
                if (std::holds_alternative<std::monostate>(fallback)) return !option.noneMeans.empty();
                if constexpr (std::is_same_v<Values, Flag>) return std::holds_alternative<bool>(fallback);
                if constexpr (std::is_same_v<Values, WholeRange>) {
                    // get_if gives null for a default of another type, so a real number cannot
                    // pass as the default of a whole range; the real and name checks below work
                    // alike.
                    const auto* whole = std::get_if<std::uint64_t>(&fallback);
                    return whole && *whole >= values.least && *whole <= values.most;
                }
                if constexpr (std::is_same_v<Values, RealRange>) {
                    const auto* real = std::get_if<double>(&fallback);
                    return real && *real >= values.least && *real <= values.most;
                }
                if constexpr (std::is_same_v<Values, AllowedNames>) {
                    const auto* name = std::get_if<std::string_view>(&fallback);
                    return name && std::find(values.begin(), values.end(), *name) != values.end();
                }
            },
            option.values);
        if (!taken) return false;
    }
    return true;
}
static_assert(defaultsAreValues());

}  // namespace

int defaultThreadCount() { return usableCores(); }

// The name must match the table's spelling exactly; the dashes optionLabel puts in are not turned
// back here. The result points into buildOptions and is null for an unknown name.
const OptionSpec* findBuildOption(std::string_view name) {
    const auto found = std::find_if(buildOptions.begin(), buildOptions.end(),
                                    [&](const OptionSpec& option) { return option.name == name; });
    return found == buildOptions.end() ? nullptr : &*found;
}

std::string optionLabel(const OptionSpec& option, Spelling spelling) {
    std::string label(option.name);
    if (spelling == Spelling::python) return label;
    // Only the command-line form changes: a_b becomes --a-b.
    std::replace(label.begin(), label.end(), '_', '-');
    return "--" + label;
}

std::string boundsText(const OptionSpec& option, Spelling spelling) {
    std::string bounds;
    if (const auto* whole = std::get_if<WholeRange>(&option.values)) {
        bounds = std::to_string(whole->least) + " to " +
                 (option.boundedByData ? std::string("one less than the observations") : std::to_string(whole->most));
    } else if (const auto* real = std::get_if<RealRange>(&option.values)) {
        bounds = shortest(real->least) + " to " + shortest(real->most);
    } else if (const auto* names = std::get_if<AllowedNames>(&option.values)) {
        bounds = namesList(*names);
    }
    // Added after the bounds, giving for example "1 to 8, or none: " and then what none means.
    if (noneIsAValue(option)) bounds += ", or " + noneWord(spelling) + ": " + std::string(option.noneMeans);
    return bounds;
}

std::string defaultText(const OptionSpec& option) {
    // One overload for each type a default can have. For none it shows noneMeans, which the
    // compile-time check keeps from being empty in the table's options.
    struct Text {
        const OptionSpec& option;
        std::string operator()(std::monostate) const { return std::string(option.noneMeans); }
        std::string operator()(std::uint64_t value) const { return std::to_string(value); }
        std::string operator()(double value) const { return shortest(value); }
        std::string operator()(std::string_view name) const { return std::string(name); }
        std::string operator()(bool on) const { return on ? "on" : "off"; }
    };
    return std::visit(Text{option}, option.fallback);
}

std::string helpText(const OptionSpec& option, Spelling spelling) {
    // A flag has no bounds to tell, and its default is not mentioned.
    if (std::holds_alternative<Flag>(option.values)) return std::string(option.help);
    const bool byDefaultNone = std::holds_alternative<std::monostate>(option.fallback);
    // A range of 1 to 8 with default 4 ends in "; 1 to 8 (4)"; where the default is none, the
    // brackets hold "by default" and its meaning.
    return std::string(option.help) + "; " + boundsText(option, spelling) + " (" +
           (byDefaultNone ? "by default " : "") + defaultText(option) + ")";
}

std::string outOfBoundsText(const OptionSpec& option, std::string_view value, Spelling spelling) {
    std::string text(value);
    // Only numeric ranges add a clause. The upper limit is the table's number, even for an option
    // whose boundsText speaks of the observations.
    if (const auto* whole = std::get_if<WholeRange>(&option.values)) {
        text += " is not between " + std::to_string(whole->least) + " and " + std::to_string(whole->most);
    } else if (const auto* real = std::get_if<RealRange>(&option.values)) {
        text += " is not between " + shortest(real->least) + " and " + shortest(real->most);
    }
    if (noneIsAValue(option)) text += " (or " + noneWord(spelling) + ")";
    return text;
}

// Gives callers outside the same number format the texts here use.
std::string realText(double value) { return shortest(value); }

}  // namespace morvale
