/*
 * Lists the nodes of a stored network, each once or under every path to it, below a legend of the
 * variables. The listing is gathered whole in memory and written only when complete.
 */
#include "cli/functions_command.h"

#include "analysis/result_text.h"
#include "analysis/transfer_listing.h"
#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_input.h"
#include "cli/table_output.h"

namespace morvale {

void runFunctions(const FunctionsArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.network});
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    // A node reached by several paths is repeated for each, so the lines can far outnumber the
    // nodes; they are counted before any text is made. Exactly maxPathListingLines lines still
    // pass.
    if (arguments.perPath && transferListingLines(*stored.root) > maxPathListingLines) {
        throw CommandError{arguments.network, "the listing of every path would have more than " +
                                                  std::to_string(maxPathListingLines) +
                                                  " lines; without --per-path each node is listed once"};
    }
    std::string listing;
    const auto append = [&](std::string_view text) { listing += text; };
    if (arguments.perPath) {
        writeTransferListing(*stored.root, append);
    } else {
        writeNodeListing(*stored.root, append);
    }
    writeOutputFile(arguments.output, variableLegend(stored.names) + plainText(listing), streams.out);
}

}  // namespace morvale
