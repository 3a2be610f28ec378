// morvale chart (the Graph Output picture) and draw (the Graph Network one), as PNG.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "cli/network_data.h"

namespace morvale {

struct ChartArguments {
    NetworkDataArguments input;
    std::string output;
};

struct DrawArguments {
    std::string network;
    std::string output;
};

void runChart(const ChartArguments& arguments, CommandStreams& streams);
void runDraw(const DrawArguments& arguments, CommandStreams& streams);

}  // namespace morvale
