#include "cli/picture_commands.h"

#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "cli/command_error.h"
#include "cli/files.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"

namespace morvale {

namespace {

void writePicture(const std::string& path, const Framebuffer& picture, CommandStreams& streams) {
    std::vector<std::uint8_t> png;
    try {
        png = encodePng(picture);
    } catch (const PictureError& error) {
        throw CommandError{path, error.what()};
    }
    writeOutputFile(path, {reinterpret_cast<const char*>(png.data()), png.size()}, streams.out);
}

}  // namespace

void runChart(const ChartArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.input.network, arguments.input.data});
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    const ChartProblem problem = drawOutputChart(picture, *loaded.data, *loaded.network.root);
    if (problem != ChartProblem::none) throw CommandError{arguments.input.data, std::string(chartProblemText(problem))};
    writePicture(arguments.output, picture, streams);
}

void runDraw(const DrawArguments& arguments, CommandStreams& streams) {
    refuseFileClashes({arguments.output}, {arguments.network});
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    if (variableLabelsOverlap(picture, stored.counts.variableCount)) {
        throw CommandError{arguments.network, "cannot be drawn: the numbers of its " +
                                                  std::to_string(stored.counts.variableCount) +
                                                  " X variables would run into each other in the picture"};
    }
    if (!drawNetwork(picture, *stored.root, stored.counts.variableCount)) {
        throw CommandError{arguments.network,
                           "cannot be drawn: its X variables, or the nodes of a level, outnumber the picture's rows"};
    }
    writePicture(arguments.output, picture, streams);
}

}  // namespace morvale
