// morvale functions: the transfer-function listing of every node.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace morvale {

struct FunctionsArguments {
    std::string network;
    std::string output = "-";
};

void runFunctions(const FunctionsArguments& arguments, CommandStreams& streams);

}  // namespace morvale
