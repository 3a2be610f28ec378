// What either front end may ask of a data set: the rows and columns read,
// the size of the training set and the named sets of observations. A value
// that is not taken gets a Refusal with the text the user is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dataset/data_set.h"

namespace morvale {

// The message, or none when the value is taken.
using Refusal = std::optional<std::string>;

constexpr int minimumTrainingCount = 6;
constexpr int minimumObservations = minimumTrainingCount + 1;  // a training set and one row to check

// Observations or columns first..last, numbered from firstPosition.
constexpr int firstPosition = 1;
struct PositionRange {
    int first = 0, last = 0;
    bool operator==(const PositionRange&) const = default;
};

// "FIRST:LAST" in decimal; none for any other text.
std::optional<PositionRange> parsePositionRange(std::string_view text);

// A range of rows or of X columns that is not taken, with at most most entries.
struct RangeRefusal {
    bool badRange;  // out of order or not positive, rather than of the wrong size
    std::string message;
};
std::optional<RangeRefusal> refuseRowRange(PositionRange range, int most = maxObservations);
std::optional<RangeRefusal> refuseColumnRange(PositionRange range, int most = maxVariables);

// The training-set sizes a data set of observationCount observations takes.
struct TrainingSizes {
    int least, most;
    bool contains(int size) const { return size >= least && size <= most; }
};
constexpr TrainingSizes trainingSizes(int observationCount) { return {minimumTrainingCount, observationCount - 1}; }

// The size when none is given: two thirds of the observations train, the rest check.
constexpr int defaultTrainingCount(int observationCount) {
    const int twoThirds = observationCount * 2 / 3;
    return twoThirds > minimumTrainingCount ? twoThirds : minimumTrainingCount;
}

// A training-set size typed as text becomes the data set's, in both tables.
Refusal setTrainingSize(DataSet& data, std::string_view text);

// The sets of observations that Output Comparison and compare name.
enum class ObservationSet : std::uint8_t { all, training, checking };
PositionRange observationsOf(ObservationSet set, const DataTable& data);

}  // namespace morvale
