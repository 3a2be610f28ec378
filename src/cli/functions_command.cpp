#include "cli/functions_command.h"

#include "analysis/transfer_listing.h"
#include "cli/files.h"
#include "cli/network_input.h"
#include "cli/table_output.h"

namespace morvale {

void runFunctions(const FunctionsArguments& arguments, CommandStreams& streams) {
    refuseOutputOverInput({arguments.output}, {arguments.network});
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    std::string listing;
    writeTransferListing(*stored.root, [&](std::string_view text) { listing += text; });
    writeOutputFile(arguments.output, plainText(listing), streams.out);
}

}  // namespace morvale
