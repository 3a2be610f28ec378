// The two pictures as the command line and Python make them, each a 640 x 480
// framebuffer or the reason there is none, so that both front ends show the
// same picture and refuse the same network with the same words.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "dataset/column_names.h"
#include "dataset/data_set.h"
#include "dataset/rules.h"
#include "network/criteria.h"
#include "network/node.h"
#include "platform/framebuffer.h"

namespace morvale {

// series: the menus' chart of actual and computed over the observations;
// scatter: actual against computed with the line of equality; residuals:
// actual minus computed against computed, around zero.
enum class ChartKind : std::uint8_t { series, scatter, residuals };

// numbers: as the menus label them; names: the network's own names of Y and
// of the X variables where it has them, numbers where it has none.
enum class PictureLabels : std::uint8_t { numbers, names };

// The kinds and labels as the command line and the Python module spell them.
inline constexpr std::array<NamedChoice<ChartKind>, 3> chartKindNames{
    {{"series", ChartKind::series}, {"scatter", ChartKind::scatter}, {"residuals", ChartKind::residuals}}};
inline constexpr std::array<NamedChoice<PictureLabels>, 2> pictureLabelNames{
    {{"numbers", PictureLabels::numbers}, {"names", PictureLabels::names}}};

struct Picture {
    Framebuffer framebuffer;
    Refusal refusal;  // set: no picture, and the reason
};

// The chart of the network's output on every observation of data; names are
// the network's (empty when it has none).
Picture chartPicture(const DataSet& data, const NetworkNode& root, ChartKind kind, PictureLabels labels,
                     const ColumnNames& names);

// The chart of a series of Y and the forecast past its end.
Picture forecastPicture(std::span<const double> series, std::span<const double> forecast, PictureLabels labels,
                        const ColumnNames& names);

// The drawing of the network whose first-level nodes read X variables 1..variableCount.
Picture networkPicture(const NetworkNode& root, int variableCount, PictureLabels labels, const ColumnNames& names);

}  // namespace morvale
