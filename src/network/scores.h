// Stand-in scores: where the searches for a best candidate start, where the
// construction's minimums start, and the score of a candidate that cannot be used.
#pragma once

namespace morvale {

constexpr double noBestError = 9999.0;        // a layer's best scores below it
constexpr double noRemainingError = 99999.0;  // a carried candidate scores below it
constexpr double carryLimit = 1.0;            // and below this

// Every checking y is 0, or the sums overflowed.
constexpr double unusableError = 99999.0;

constexpr double startingCurrentMinimum = 50000.0;
constexpr double startingPreviousMinimum = 100000.0;
constexpr double startingRunningMinimum = 100000.0;

// An unusable candidate is never a layer's best and never carried...
static_assert(unusableError >= noBestError && unusableError >= noRemainingError && unusableError >= carryLimit);
// ...yet it still lowers the progress window's running minimum, in a field it fits.
static_assert(unusableError < startingRunningMinimum);
// The stopping rule at the start: a required improvement of 50 % or more
// builds no layer, anything less builds the first.
static_assert(startingCurrentMinimum == 0.5 * startingPreviousMinimum);

}  // namespace morvale
