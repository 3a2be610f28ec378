// Each subcommand adds itself, its options and its action to the command line.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/command_line.h"

namespace morvale {

void addBuildCommand(CLI::App& app, CommandStreams& streams);
void addCompareCommand(CLI::App& app, CommandStreams& streams);
void addExportCommand(CLI::App& app, CommandStreams& streams);
void addFunctionsCommand(CLI::App& app, CommandStreams& streams);
void addPictureCommands(CLI::App& app, CommandStreams& streams);  // chart and draw
void addPredictCommand(CLI::App& app, CommandStreams& streams);

}  // namespace morvale
