// morvale export: the network as stand-alone code, a formula or JSON.
#pragma once

#include <cstdint>
#include <string>

#include "cli/command_line.h"

namespace morvale {

enum class ExportTo : std::uint8_t { c, python, formula, json };

struct ExportArguments {
    std::string network;
    ExportTo to = ExportTo::c;
    bool expand = false;
    std::string output = "-";
};

void runExport(const ExportArguments& arguments, CommandStreams& streams);

}  // namespace morvale
