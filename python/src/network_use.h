// What a network computes and shows: its outputs for rows of X, its fit,
// forecasts of a series and the two pictures of the command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_summary.h"
#include "arrays.h"
#include "netfile/stored_network.h"

namespace morvale::python {

// The output for each row of x, as `morvale predict` computes it; ValueError
// when x has another number of columns than the network X variables, or a
// value that is not finite. Releases the GIL while it computes.
py::array_t<double> predictRows(const StoredNetwork& network, const Matrix& x);

// The PNG bytes of `morvale chart --kind KIND --labels LABELS` for the rows
// of x and y, the training set training rows long or as the network was
// built; ValueError with the command's words where it refuses.
std::vector<std::uint8_t> chartPng(const StoredNetwork& network, const Matrix& x, const Vector& y,
                                   std::optional<int> training, const std::string& kind, const std::string& labels);

// The fit on the rows of x and y, as `morvale summary` measures it: the
// training set training rows long or as the network was built.
FitSummary summarizeRows(const StoredNetwork& network, const Matrix& x, const Vector& y, std::optional<int> training);

// The fit on every row of x and y, rows kept apart from the build.
FitMeasures measureRows(const StoredNetwork& network, const Matrix& x, const Vector& y);

// The next horizon values of the series history, as `morvale predict
// --horizon` forecasts them from a network built on it with lags.
py::array_t<double> forecastSeries(const StoredNetwork& network, const Vector& history, int horizon);

// The PNG bytes of `morvale chart --horizon HORIZON --labels LABELS` for the series history.
std::vector<std::uint8_t> forecastChartPng(const StoredNetwork& network, const Vector& history, int horizon,
                                           const std::string& labels);

// The PNG bytes of `morvale draw --labels LABELS`: the network's structure.
std::vector<std::uint8_t> drawingPng(const StoredNetwork& network, const std::string& labels);

}  // namespace morvale::python
