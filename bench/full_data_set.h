// The largest data sets the program takes: 150 observations of 24 X variables.
#pragma once

#include <cmath>
#include <random>

#include "dataset/data_set.h"

namespace morvale {

// Near a quadratic of two variables, so every layer keeps 24 good survivors.
inline void fillFullDataSet(DataSet& data) {
    std::mt19937 random(150);
    std::uniform_real_distribution<double> value(0.5, 3.0);
    std::normal_distribution<double> noise(0.0, 0.01);
    data.observationCount = maxObservations;
    data.variableCount = maxVariables;
    data.trainingCount = 100;
    for (int r = 1; r <= maxObservations; ++r) {
        for (int v = 1; v <= maxVariables; ++v) data.x[r][v] = value(random);
        const double u = data.x[r][1], w = data.x[r][2];
        data.y[r] = 1 + u * w + 0.5 * u * u - w + noise(random);
    }
    storeSavedCopies(data);
}

// A product of all 24 variables: each layer can take in more of them, so the
// error keeps falling for many layers.
inline void fillSlowlyImprovingDataSet(DataSet& data) {
    fillFullDataSet(data);
    for (int r = 1; r <= maxObservations; ++r) {
        double logSum = 0;
        for (int v = 1; v <= maxVariables; ++v) logSum += std::log(data.x[r][v]);
        data.y[r] = std::exp(logSum / 8);
    }
    storeSavedCopies(data);
}

}  // namespace morvale
