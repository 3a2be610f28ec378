// morvale chart NET DATA -o FILE.png: the Graph Output picture.
// morvale draw NET -o FILE.png: the Graph Network picture.
#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/network_data.h"
#include "cli/subcommands.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"

namespace morvale {

namespace {

struct ChartArguments {
    NetworkDataArguments input;
    std::string output;
};

struct DrawArguments {
    std::string network;
    std::string output;
};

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

void addPictureCommands(CLI::App& app, CommandStreams& streams) {
    auto chart = std::make_shared<ChartArguments>();
    CLI::App* chartCommand = app.add_subcommand("chart", "Picture of actual and computed outputs (PNG)");
    addNetworkDataArguments(*chartCommand, chart->input);
    chartCommand->add_option("-o,--output", chart->output, "PNG file to write, - for standard output")->type_name("FILE")->required();
    chartCommand->callback([chart, &streams] {
        const NetworkAndData loaded = loadNetworkAndData(chart->input, streams);
        Framebuffer picture = blankFramebuffer(standardGraphicsMode);
        const ChartProblem problem = drawOutputChart(picture, *loaded.data, *loaded.network.root);
        if (problem != ChartProblem::none) throw CommandError{chart->input.data, std::string(chartProblemText(problem))};
        writePicture(chart->output, picture, streams);
    });

    auto draw = std::make_shared<DrawArguments>();
    CLI::App* drawCommand = app.add_subcommand("draw", "Picture of the network's structure (PNG)");
    drawCommand->add_option("NET", draw->network, "Network file (.nwk or JSON)")->required();
    drawCommand->add_option("-o,--output", draw->output, "PNG file to write, - for standard output")->type_name("FILE")->required();
    drawCommand->callback([draw, &streams] {
        const StoredNetwork stored = loadNetwork(draw->network, streams.in);
        Framebuffer picture = blankFramebuffer(standardGraphicsMode);
        if (!drawNetwork(picture, *stored.root, stored.counts.variableCount)) {
            throw CommandError{draw->network,
                               "cannot be drawn: its X variables, or the nodes of a level, outnumber the picture's rows"};
        }
        writePicture(draw->output, picture, streams);
    });
}

}  // namespace morvale
