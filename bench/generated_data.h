// Random observations near a quadratic of six variables, for data sets of
// any size beyond the menus' limits.
#pragma once

#include <memory>
#include <random>

#include "dataset/data_set.h"

namespace morvale {

// One table, as the command line reads it: no saved copy.
inline std::unique_ptr<DataTable> generatedDataSet(int rows, int columns, int training) {
    auto data = std::make_unique<DataTable>(rows, columns);
    std::mt19937 random(100);
    std::uniform_real_distribution<double> value(-3.0, 3.0);
    std::normal_distribution<double> noise(0.0, 0.5);
    for (int r = 1; r <= rows; ++r) {
        for (int v = 1; v <= columns; ++v) data->x[r][v] = value(random);
        const auto x = data->x[r];
        data->y[r] = 1 + x[1] * x[2] + 0.5 * x[3] * x[3] - x[4] + 0.3 * x[5] * x[6] + noise(random);
    }
    data->observationCount = rows;
    data->variableCount = columns;
    data->trainingCount = training;
    return data;
}

}  // namespace morvale
