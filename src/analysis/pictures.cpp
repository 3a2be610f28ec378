/*
 * Turns a network or a series into a finished picture or a refusal. Each function starts from a
 * blank framebuffer of the standard mode, settles which names to use as labels, hands both to a
 * drawing routine and translates that routine's failure into a sentence. Callers must look at the
 * refusal first, since the framebuffer is returned in either case.
 */
#include "analysis/pictures.h"

#include "analysis/forecast_chart.h"
#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "analysis/scatter_chart.h"
#include "platform/graphics_adapter.h"

namespace morvale {

namespace {

// The names a picture is labelled with, or null for the menus' numbers.
const ColumnNames* labelNames(PictureLabels labels, const ColumnNames& names) {
    // The pointer leads to the caller's own names, so it is valid only as long as they are.
    return labels == PictureLabels::names && !names.empty() ? &names : nullptr;
}

}  // namespace

Picture chartPicture(const DataSet& data, const NetworkNode& root, ChartKind kind, PictureLabels labels,
                     const ColumnNames& names) {
    Picture picture{blankFramebuffer(standardGraphicsMode), {}};
    const ColumnNames* named = labelNames(labels, names);
    // An empty string stands for no name, both when numbers are asked for and when the names lack
    // one for Y.
    const std::string yName = named != nullptr ? named->y : "";
    ChartProblem problem = ChartProblem::none;
    switch (kind) {
    case ChartKind::series: problem = drawOutputChart(picture.framebuffer, data, root, yName); break;
    case ChartKind::scatter:
        problem = drawScatterChart(picture.framebuffer, data, root, ScatterKind::actualAgainstComputed, yName);
        break;
    case ChartKind::residuals:
        problem = drawScatterChart(picture.framebuffer, data, root, ScatterKind::residualAgainstComputed, yName);
        break;
    }
    if (problem != ChartProblem::none) picture.refusal = std::string(chartProblemText(problem));
    return picture;
}

Picture forecastPicture(std::span<const double> series, std::span<const double> forecast, PictureLabels labels,
                        const ColumnNames& names) {
    Picture picture{blankFramebuffer(standardGraphicsMode), {}};
    const ColumnNames* named = labelNames(labels, names);
    const ChartProblem problem = drawForecastChart(picture.framebuffer, series, forecast, named ? named->y : "");
    if (problem != ChartProblem::none) picture.refusal = std::string(chartProblemText(problem));
    return picture;
}

Picture networkPicture(const NetworkNode& root, int variableCount, PictureLabels labels, const ColumnNames& names) {
    Picture picture{blankFramebuffer(standardGraphicsMode), {}};
    // Checked before anything is drawn, so a network refused here comes back with the framebuffer
    // still blank.
    if (variableLabelsOverlap(picture.framebuffer, variableCount)) {
        picture.refusal = "cannot be drawn: the labels of its " + std::to_string(variableCount) +
                          " X variables would run into each other in the picture";
        return picture;
    }
    // A copy, because a missing Y name may be filled in below and the caller's names are const. It
    // stays empty when numbers are wanted, and drawNetwork then receives null.
    ColumnNames named;
    if (const ColumnNames* chosen = labelNames(labels, names)) {
        named = *chosen;
        if (named.y.empty()) named.y = "Y";
    }
    if (!drawNetwork(picture.framebuffer, root, variableCount, named.empty() ? nullptr : &named)) {
        picture.refusal = "cannot be drawn: its X variables, or the nodes of a level, outnumber the picture's rows";
    }
    return picture;
}

}  // namespace morvale
