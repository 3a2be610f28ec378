// morvale functions: the transfer-function listing of every node.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace morvale {

struct FunctionsArguments {
    std::string network;
    std::string output = "-";
    bool perPath = false;  // the menus' listing of a node under every path to it
};

void runFunctions(const FunctionsArguments& arguments, CommandStreams& streams);

}  // namespace morvale
