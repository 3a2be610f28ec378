/*
 * Draws a network, its fit to data or its forecast, and delivers the picture to a file, standard
 * output or the terminal. Both commands first refuse an impossible destination, then load, draw,
 * check the picture's refusal and deliver. A horizon above 0 sends the chart down a separate path,
 * which reads a series of Y in place of rows with X values.
 */
#include "cli/picture_commands.h"

#include "cli/command_error.h"
#include "cli/files.h"
#include "cli/predict_command.h"
#include "platform/png_writer.h"

namespace morvale {

namespace {

constexpr const char* standardOutput = "-";

// The whole PNG is encoded in memory first, so a failed encoding throws before anything is written
// to path.
void writePicture(const std::string& path, const Framebuffer& picture, CommandStreams& streams) {
    std::vector<std::uint8_t> png;
    try {
        png = encodePng(picture);
    } catch (const PictureError& error) {
        throw CommandError{path, error.what()};
    }
    writeOutputFile(path, {reinterpret_cast<const char*>(png.data()), png.size()}, streams.out);
}

// A PNG file's bytes are no use on a terminal; before any input is read.
void refusePngOnTerminal(const std::string& output, const CommandStreams& streams) {
    // Only an explicit "-" is refused. An empty output means the terminal is to show the picture
    // itself, which deliverPicture handles.
    if (output == standardOutput && streams.outIsTerminal) {
        throw CommandError{"standard output",
                           "is a terminal: a PNG picture is binary; leave -o out to see the picture here, name a "
                           "file (-o NAME.png) or redirect standard output",
                           usageStatus};
    }
}

// Without -o the picture is shown where a terminal can show it and take a
// key, and is a PNG file on standard output anywhere else.
void deliverPicture(const std::string& output, const Framebuffer& picture, CommandStreams& streams) {
    if (!output.empty()) return writePicture(output, picture, streams);
    if (!streams.outIsTerminal) return writePicture(standardOutput, picture, streams);
    // Standard output is a terminal from here on, but showing also needs a terminal to read the
    // key from and a showPicture function that is set; calling an empty one would throw.
    if (!streams.inIsTerminal || !streams.showPicture) {
        throw CommandError{"standard input", "is no terminal to wait for a key at: name a file (-o NAME.png)",
                           usageStatus};
    }
    if (!streams.showPicture(picture)) throw CommandError{"", "the picture could not be shown"};
}

// The series and the forecast past its end.
void runForecastChart(const ChartArguments& arguments, CommandStreams& streams) {
    // series is also the default kind, so an explicit series passes here just as no kind does.
    if (arguments.kind != ChartKind::series) {
        throw CommandError{"--horizon", "draws the series and its forecast: it takes no --kind", usageStatus};
    }
    const StoredNetwork stored = loadNetwork(arguments.input.network, streams.in);
    // Keep this object alive while the picture is drawn: series() is a span into the data it owns,
    // not a copy.
    const SeriesForecast forecast =
        forecastFromFile(stored, arguments.input.data, arguments.input.selection, arguments.horizon, streams);
    const Picture picture = forecastPicture(forecast.series(), forecast.values, arguments.labels, stored.names);
    if (picture.refusal) throw CommandError{arguments.input.data, *picture.refusal};
    deliverPicture(arguments.output, picture.framebuffer, streams);
}

}  // namespace

void runChart(const ChartArguments& arguments, CommandStreams& streams) {
    refusePngOnTerminal(arguments.output, streams);
    refuseFileClashes({arguments.output}, {arguments.input.network, arguments.input.data});
    if (arguments.horizon > 0) return runForecastChart(arguments, streams);
    const NetworkAndData loaded = loadNetworkAndData(arguments.input, streams);
    const Picture picture =
        chartPicture(*loaded.data, *loaded.network.root, arguments.kind, arguments.labels, loaded.network.names);
    // A refusal is about what the data allows, so the error names the data file; the framebuffer
    // is used only once there is none.
    if (picture.refusal) throw CommandError{arguments.input.data, *picture.refusal};
    deliverPicture(arguments.output, picture.framebuffer, streams);
    // The note goes to standard error because standard output may be carrying the PNG bytes.
    streams.err << rowsNote(loaded, arguments.input.training.has_value());
}

void runDraw(const DrawArguments& arguments, CommandStreams& streams) {
    refusePngOnTerminal(arguments.output, streams);
    refuseFileClashes({arguments.output}, {arguments.network});
    const StoredNetwork stored = loadNetwork(arguments.network, streams.in);
    const Picture picture = networkPicture(*stored.root, stored.counts.variableCount, arguments.labels, stored.names);
    if (picture.refusal) throw CommandError{arguments.network, *picture.refusal};
    deliverPicture(arguments.output, picture.framebuffer, streams);
}

}  // namespace morvale
