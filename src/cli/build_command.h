// morvale build: reads a data file, builds a network and saves it.
#pragma once

#include <optional>
#include <string>

#include "cli/command_line.h"
#include "cli/data_input.h"
#include "cli/model_options.h"
#include "cli/summary_command.h"
#include "netfile/network_store.h"
#include "request/build_request.h"

namespace morvale {

struct BuildArguments {
    std::string data;
    std::string network;
    std::optional<NetworkForm> format;  // where the name does not say
    DataArguments selection;
    BuildRequest request;
    std::string listing;
    bool quiet = false;
    SummaryFormat summaryFormat = SummaryFormat::text;
    bool time = false;
    ModelArguments model;
};

void runBuild(const BuildArguments& arguments, CommandStreams& streams);

}  // namespace morvale
