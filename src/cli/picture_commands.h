// morvale chart (the Graph Output picture, or a scatter of the fit) and draw
// (the Graph Network one): on the terminal, or as PNG.
#pragma once

#include <string>

#include "analysis/pictures.h"
#include "cli/command_line.h"
#include "cli/network_data.h"

namespace morvale {

struct ChartArguments {
    NetworkDataArguments input;
    std::string output;  // empty: shown on the terminal, or PNG on standard output when that is no terminal
    ChartKind kind = ChartKind::series;
    PictureLabels labels = PictureLabels::numbers;
    int horizon = 0;  // the data is a series of Y: its forecast this many steps on
};

struct DrawArguments {
    std::string network;
    std::string output;
    PictureLabels labels = PictureLabels::numbers;
};

void runChart(const ChartArguments& arguments, CommandStreams& streams);
void runDraw(const DrawArguments& arguments, CommandStreams& streams);

}  // namespace morvale
