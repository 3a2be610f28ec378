/*
 * Measures how closely a network's outputs follow the Y values of a span of observations, and lays
 * the measures out as a text table. The training and checking spans each get their own
 * measurement; the test set stays at a count of 0 until a caller fills it in. That count is what
 * the table goes by when it decides which sets get a line.
 */
#include "analysis/fit_summary.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "network/block_evaluator.h"

namespace morvale {

FitMeasures measureFit(const DataTable& data, const NetworkNode& root, PositionRange range) {
    FitMeasures measures;
    // Returning here keeps n from being 0 in the divisions below.
    if (range.last < range.first) return measures;
    const std::vector<double> outputs = BlockEvaluator(root).evaluate(tableRows(data, range));
    double sumY = 0, squaredY = 0, squaredError = 0, absoluteError = 0;
    for (int r = range.first; r <= range.last; ++r) {
        const double y = data.y[r];
        const double error = y - outputs[static_cast<std::size_t>(r - range.first)];
        sumY += y;
        squaredY += y * y;
        squaredError += error * error;
        absoluteError += std::abs(error);
    }
    const double n = range.last - range.first + 1;
    double aboutMean = 0;
    // A second pass is needed because the mean is known only after the first. With Y 1 and 3 and
    // outputs 1 and 2, squaredError is 1 and aboutMean 2, so R^2 is 0.5, the RMSE about 0.707 and
    // the relative error 1/10.
    for (int r = range.first; r <= range.last; ++r) aboutMean += (data.y[r] - sumY / n) * (data.y[r] - sumY / n);
    measures.count = static_cast<int>(n);
    measures.rmse = std::sqrt(squaredError / n);
    measures.mae = absoluteError / n;
    constexpr double undefined = std::numeric_limits<double>::quiet_NaN();
    // Without spread about the mean there is nothing to divide by; NaN marks that, and measureText
    // prints it as n/a.
    measures.rSquared = aboutMean > 0 ? 1 - squaredError / aboutMean : undefined;
    measures.relativeError = squaredY > 0 ? squaredError / squaredY : undefined;
    return measures;
}

FitSummary summarizeFit(const DataTable& data, const NetworkNode& root) {
    FitSummary summary;
    summary.training = measureFit(data, root, observationsOf(ObservationSet::training, data));
    summary.checking = measureFit(data, root, observationsOf(ObservationSet::checking, data));
    return summary;
}

std::array<NamedMeasure, 4> namedMeasures(const FitMeasures& m) {
    return {{{"rmse", m.rmse}, {"mae", m.mae}, {"r_squared", m.rSquared}, {"relative_error", m.relativeError}}};
}

// Each entry refers to the measures inside summary instead of copying them, so summary must
// outlive the returned array.
std::array<NamedSet, 3> namedSets(const FitSummary& summary) {
    return {{{"training", summary.training}, {"checking", summary.checking}, {"test", summary.test}}};
}

namespace {

// Seven significant digits, or n/a for a measure that is not defined.
std::string measureText(double value, int width) {
    char text[32];
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "%*s", width, "n/a");
    } else {
        std::snprintf(text, sizeof text, "%*.7g", width, value);
    }
    return text;
}

}  // namespace

std::string fitSummaryText(const FitSummary& summary) {
    std::string text = "set          rows          RMSE           MAE           R^2  relative error\n";
    const auto line = [&](const char* name, const FitMeasures& m) {
        if (m.count == 0) return;
        char head[32];
        std::snprintf(head, sizeof head, "%-8s %8d", name, m.count);
        text += head + measureText(m.rmse, 14) + measureText(m.mae, 14) + measureText(m.rSquared, 14) +
                measureText(m.relativeError, 16) + "\n";
    };
    line("training", summary.training);
    line("checking", summary.checking);
    line("test", summary.test);
    return text;
}

}  // namespace morvale
