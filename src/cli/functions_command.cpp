// morvale functions NET [-o FILE]
#include "analysis/transfer_listing.h"
#include "cli/files.h"
#include "cli/network_input.h"
#include "cli/subcommands.h"

namespace morvale {

namespace {

struct FunctionsArguments {
    std::string network;
    std::string output = "-";
};

}  // namespace

void addFunctionsCommand(CLI::App& app, CommandStreams& streams) {
    auto arguments = std::make_shared<FunctionsArguments>();
    CLI::App* command = app.add_subcommand("functions", "The polynomial of every node, as the transfer-function listing");
    command->add_option("NET", arguments->network, "Network file (.nwk or JSON)")->required();
    command->add_option("-o,--output", arguments->output, "Output file, - for standard output (the default)")->type_name("FILE");
    command->callback([arguments, &streams] {
        const StoredNetwork stored = loadNetwork(arguments->network, streams.in);
        std::string listing = variableLegend(stored.names);
        writeTransferListing(*stored.root, [&](std::string_view text) { listing += text; });
        writeOutputFile(arguments->output, listing, streams.out);
    });
}

}  // namespace morvale
