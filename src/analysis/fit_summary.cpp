#include "analysis/fit_summary.h"

#include <cmath>
#include <limits>

#include "network/evaluator.h"

namespace morvale {

FitMeasures measureFit(const DataTable& data, const NetworkNode& root, PositionRange range) {
    FitMeasures measures;
    if (range.last < range.first) return measures;
    NodeEvaluator evaluator(root);
    double sumY = 0, squaredY = 0, squaredError = 0, absoluteError = 0;
    for (int r = range.first; r <= range.last; ++r) {
        const double y = data.y[r];
        const double error = y - evaluator.evaluate(data.x[r]);
        sumY += y;
        squaredY += y * y;
        squaredError += error * error;
        absoluteError += std::abs(error);
    }
    const double n = range.last - range.first + 1;
    double aboutMean = 0;
    for (int r = range.first; r <= range.last; ++r) aboutMean += (data.y[r] - sumY / n) * (data.y[r] - sumY / n);
    measures.count = static_cast<int>(n);
    measures.rmse = std::sqrt(squaredError / n);
    measures.mae = absoluteError / n;
    constexpr double undefined = std::numeric_limits<double>::quiet_NaN();
    measures.rSquared = aboutMean > 0 ? 1 - squaredError / aboutMean : undefined;
    measures.relativeError = squaredY > 0 ? squaredError / squaredY : undefined;
    return measures;
}

FitSummary summarizeFit(const DataTable& data, const NetworkNode& root) {
    return {measureFit(data, root, observationsOf(ObservationSet::training, data)),
            measureFit(data, root, observationsOf(ObservationSet::checking, data))};
}

}  // namespace morvale
