/*
 * Turns typed text into the fields of a StoppingRule; each setter returns a message when it
 * refuses the text and nothing when it accepts it, and changes the field only in the second case.
 */
#include "network/stopping_rule.h"

#include <optional>

#include "platform/numtext.h"
#include "platform/real6.h"

namespace morvale {

namespace {

// The bound is a 6-byte real as well, a little above 0.005, so a typed 0.005 passes.
Refusal setRounded(double& field, std::string_view text, double most, std::string_view message) {
    const std::optional<double> typed = textToReal(text);
    // The 0.0 merely stands in for text that is no number, which the next test refuses whatever
    // the value.
    const double value = typed ? roundToReal6(*typed) : 0.0;
    if (!typed || value < 0.0 || value > roundToReal6(most)) return std::string(message);
    field = value;
    return std::nullopt;
}

}  // namespace

Refusal setMinimumError(StoppingRule& rule, std::string_view text) {
    return setRounded(rule.minimumError, text, mostMinimumError, "Value must be between 0.0 and 0.005!");
}

Refusal setPercentImprovement(StoppingRule& rule, std::string_view text) {
    return setRounded(rule.percentImprovement, text, mostPercentImprovement, "Value must be between 0.0 and 50.00!");
}

Refusal setMaxLayers(StoppingRule& rule, std::string_view text) {
    // Text that yields no 16-bit integer gets the same message as 0; 32767 is accepted and equals
    // unlimitedLayers.
    const std::optional<std::int16_t> value = textToInt16(text);
    if (!value || *value < 1) return "Value must be >= 1!";
    rule.maxLayers = *value;
    return std::nullopt;
}

}  // namespace morvale
