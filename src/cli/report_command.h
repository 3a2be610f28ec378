// morvale report: one self-contained HTML page about a network and a data file.
#pragma once

#include <string>

#include "cli/command_line.h"
#include "cli/network_data.h"

namespace morvale {

struct ReportArguments {
    NetworkDataArguments input;
    std::string output = "-";
};

void runReport(const ReportArguments& arguments, CommandStreams& streams);

}  // namespace morvale
