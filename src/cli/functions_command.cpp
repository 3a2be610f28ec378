// morvale functions NET [--per-path] [-o FILE]
#include "analysis/transfer_listing.h"
#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_input.h"
#include "cli/subcommands.h"

namespace morvale {

namespace {

struct FunctionsArguments {
    std::string network;
    std::string output = "-";
    bool perPath = false;
};

}  // namespace

void addFunctionsCommand(CLI::App& app, CommandStreams& streams) {
    auto arguments = std::make_shared<FunctionsArguments>();
    CLI::App* command = app.add_subcommand("functions", "The polynomial of every node, as the transfer-function listing");
    command->add_option("NET", arguments->network, "Network file (.nwk or JSON)")->required();
    command->add_option("-o,--output", arguments->output, "Output file, - for standard output (the default)")->type_name("FILE");
    command->add_flag("--per-path", arguments->perPath,
                      "List a node under every path to it with the path's node numbers, as the menus do (refused "
                      "beyond " + std::to_string(maxPathListingLines) + " lines)");
    command->callback([arguments, &streams] {
        const StoredNetwork stored = loadNetwork(arguments->network, streams.in);
        if (arguments->perPath && transferListingLines(*stored.root) > maxPathListingLines) {
            throw CommandError{arguments->network, "the listing of every path would have more than " +
                                                       std::to_string(maxPathListingLines) +
                                                       " lines; without --per-path each node is listed once"};
        }
        std::string listing;
        const auto append = [&](std::string_view text) { listing += text; };
        if (arguments->perPath) {
            writeTransferListing(*stored.root, append);
        } else {
            writeNodeListing(*stored.root, append);
        }
        writeOutputFile(arguments->output, listing, streams.out);
    });
}

}  // namespace morvale
