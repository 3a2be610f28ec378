/*
 * Decides whether a range of rows or columns, or a training-set size, is taken, and answers with
 * the message to show when it is not. Range text is first parsed into two positions, which one
 * shared check then tests against the rule for rows or for columns. An accepted training size is
 * stored in the data set, and the counts held there later give the bounds of the named sets.
 */
#include "dataset/rules.h"

#include <charconv>

#include "platform/numtext.h"

namespace morvale {

namespace {

struct RangeRule {
    std::string_view unit;
    int leastSpan;  // last - first is at least this
    std::string_view tooFewMessage;
};

constexpr RangeRule rowRule{" rows.", minimumObservations - 1, "Range entered contains less than 7 rows."};
constexpr RangeRule columnRule{" columns.", 1, "Range entered contains less than 2 columns."};

// Both ends must be found positive and in order first, so that last - first + 1 cannot overflow.
// For rows the least span is 6: 1:7 reaches it, 1:6 with its span of 5 does not.
std::optional<RangeRefusal> refuseRange(const RangeRule& rule, PositionRange range, int most) {
    const auto [first, last] = range;
    if (last < first || last < firstPosition || first < firstPosition)
        return RangeRefusal{true, "Bad range entered, try again."};
    if (last - first + 1 > most) {
        return RangeRefusal{false, "Range entered contains more than " + intToText(most) + std::string(rule.unit)};
    }
    if (last - first < rule.leastSpan) return RangeRefusal{false, std::string(rule.tooFewMessage)};
    return std::nullopt;
}

// Empty text needs its own test, as from_chars would stop at once with ptr equal to end. Comparing
// ptr with end refuses trailing characters, so "3x" fails.
bool parseWhole(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    return !text.empty() && std::from_chars(text.data(), end, value).ptr == end;
}

}  // namespace

std::optional<PositionRange> parsePositionRange(std::string_view text) {
    const auto colon = text.find(':');
    PositionRange range;
    if (colon == std::string_view::npos || !parseWhole(text.substr(0, colon), range.first) ||
        !parseWhole(text.substr(colon + 1), range.last)) {
        return std::nullopt;
    }
    return range;
}

std::optional<RangeRefusal> refuseRowRange(PositionRange range, int most) { return refuseRange(rowRule, range, most); }

std::optional<RangeRefusal> refuseColumnRange(PositionRange range, int most) {
    return refuseRange(columnRule, range, most);
}

Refusal setTrainingSize(DataSet& data, std::string_view text) {
    const TrainingSizes sizes = trainingSizes(data.observationCount);
    const std::optional<int> value = textToInt(text);
    // With 10 observations, 6 to 9 are taken; with fewer than 7, most is below least and no size
    // is.
    if (!value || !sizes.contains(*value)) {
        return "Value must be between " + intToText(sizes.least) + " and " + intToText(sizes.most) + "!";
    }
    data.trainingCount = *value;
    data.saved.trainingCount = *value;
    return std::nullopt;
}

PositionRange observationsOf(ObservationSet set, const DataTable& data) {
    switch (set) {
    case ObservationSet::training: return {1, data.trainingCount};
    // When all observations train, first is one past last: an empty set.
    case ObservationSet::checking: return {data.trainingCount + 1, data.observationCount};
    case ObservationSet::all: break;
    }
    return {1, data.observationCount};
}

}  // namespace morvale
