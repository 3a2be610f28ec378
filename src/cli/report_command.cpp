/*
 * Writes one page about a network and its data, after checking that the output does not clash with
 * either input.
 */
#include "cli/report_command.h"

#include <filesystem>

#include "analysis/model_report.h"
#include "cli/files.h"

namespace morvale {

void runReport(const ReportArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.input.network, arguments.input.data});
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    // Only file names reach the title: nets/a.json and data/b.csv give "Network a.json on b.csv".
    const std::string title = "Network " + std::filesystem::path(arguments.input.network).filename().string() + " on " +
                              std::filesystem::path(arguments.input.data).filename().string();
    writeOutputFile(arguments.output, modelReportPage(loaded.network, *loaded.data, title), streams.out);
}

}  // namespace morvale
