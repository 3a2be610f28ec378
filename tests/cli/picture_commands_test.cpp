/*
 * Checks the chart and draw commands from the command line to the finished picture: which picture
 * they make, and whether it is shown on the terminal, written to standard output as PNG, or
 * refused. runPictureCommand runs the program in process with string streams and made-up terminal
 * flags, and keeps the framebuffer that would have been displayed. The PictureCommands fixture
 * builds one network twice, through the build command into a file and in a Harness, so that a test
 * can draw the expected picture from the Harness and compare it with the command's. Pictures are
 * compared as encoded PNG. The forecast test uses no fixture, since it needs a series and a
 * network of lags.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "analysis/pictures.h"
#include "cli/cli_run.h"
#include "cli/command_line.h"
#include "platform/graphics_adapter.h"
#include "platform/png_writer.h"
#include "support/example_network.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// The command line as it runs with standard output and input on a terminal
// or not, and what it handed the terminal to show.
struct PictureRun {
    int status;
    std::string out, err;
    // Empty when the command never tried to show a picture. It is set even when the showing then
    // failed, so a test can tell the two apart.
    std::optional<Framebuffer> shown;
};

PictureRun runPictureCommand(const std::vector<std::string>& arguments, bool outIsTerminal, bool inIsTerminal,
                             bool canShow = true) {
    // Holds pointers into the strings of arguments, so these have to stay alive and unchanged
    // until runCommandLine returns.
    std::vector<const char*> argv{"morvale"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    PictureRun run{0, {}, {}, std::nullopt};
    // Keeps the picture before it answers, so run.shown is filled for canShow false as well.
    const PictureShower shower = [&run, canShow](const Framebuffer& picture) {
        run.shown = picture;
        return canShow;
    };
    run.status = runCommandLine(static_cast<int>(argv.size()), argv.data(),
                                {in, out, err, false, outIsTerminal, inIsTerminal, shower});
    run.out = out.str();
    run.err = err.str();
    return run;
}

class PictureCommands : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on to read a
        // net.json that was not written.
        ASSERT_EQ(runCli({"build", data, "-o", net, "--training", "15", "-q"}).status, 0);
        // Takes the same data and the same 15 as --training above: the comparisons hold only while
        // both ways give the same network.
        buildExampleNetwork(h, "stackls.dat", 15, 6);
    }
    TempDir dir;
    // Must stay declared after dir, whose path it uses: members are initialised in the order of
    // their declaration.
    const std::string net = dir.file("net.json");
    const std::string data = examplePath("stackls.dat");
    Harness h;
};

TEST_F(PictureCommands, WithoutAnOutputTheTerminalShowsTheMenusPicture) {
    // The menus' pictures, drawn as Graph Output and Graph Network draw them.
    Framebuffer chart = blankFramebuffer(standardGraphicsMode);
    drawOutputChart(chart, h.ws->data, *h.ws->network.root);
    Framebuffer drawing = blankFramebuffer(standardGraphicsMode);
    drawNetwork(drawing, *h.ws->network.root, h.ws->data.variableCount);
    for (const auto& [arguments, expected] : {std::pair{std::vector<std::string>{"chart", net, data}, &chart},
                                              std::pair{std::vector<std::string>{"draw", net}, &drawing}}) {
        const PictureRun run = runPictureCommand(arguments, true, true);
        EXPECT_EQ(run.status, 0) << run.err;
        // A picture that is shown must leave no PNG bytes on standard output, which here is the
        // terminal itself.
        EXPECT_EQ(run.out, "");
        ASSERT_TRUE(run.shown) << arguments[0];
        EXPECT_EQ(encodePng(*run.shown), encodePng(*expected)) << arguments[0];
    }
}

TEST_F(PictureCommands, WhereThePictureGoes) {
    // The hex escape ends at P, which is no hex digit, so these are the four bytes with which a
    // PNG file begins.
    const std::string pngStart = "\x89PNG";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        bool outIsTerminal, inIsTerminal, canShow;
        int status;
        // Tells that showing was tried, not that it worked: the last case expects true here
        // together with status 1.
        bool shown;
        // Only the start of the output is given, as the bytes after the PNG signature depend on
        // the picture; err is compared whole.
        std::string outStart, err;
    } cases[] = {
        {"redirected without -o: PNG on standard output", {"draw", net}, false, true, true, 0, false, pngStart, ""},
        {"-o - redirected", {"draw", net, "-o", "-"}, false, false, true, 0, false, pngStart, ""},
        {"-o - on a terminal",
         {"chart", net, data, "-o", "-"},
         true,
         true,
         true,
         2,
         false,
         "",
         "morvale: standard output: is a terminal: a PNG picture is binary; leave -o out to see the picture here, "
         "name a file (-o NAME.png) or redirect standard output\n" +
             usageHint},
        {"a terminal with no keyboard",
         {"draw", net},
         true,
         false,
         true,
         2,
         false,
         "",
         "morvale: standard input: is no terminal to wait for a key at: name a file (-o NAME.png)\n" + usageHint},
        {"a terminal that cannot show it",
         {"draw", net},
         true,
         true,
         false,
         1,
         true,
         "",
         "morvale: the picture could not be shown\n"},
    };
    for (const auto& c : cases) {
        const PictureRun run = runPictureCommand(c.arguments, c.outIsTerminal, c.inIsTerminal, c.canShow);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.shown.has_value(), c.shown) << c.name;
        EXPECT_TRUE(run.out.starts_with(c.outStart)) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

TEST_F(PictureCommands, KindsAndLabelsAreTheModelsPictures) {
    // The command below gives no --labels, so this also pins numbers as the labels it draws by
    // default.
    const Picture scatter =
        chartPicture(h.ws->data, *h.ws->network.root, ChartKind::scatter, PictureLabels::numbers, {});
    const PictureRun run = runPictureCommand({"chart", net, data, "--kind", "scatter"}, true, true);
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(encodePng(*run.shown), encodePng(scatter.framebuffer));

    const CliResult wrong = runCli({"chart", net, data, "--kind", "pie", "-o", "-"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("\"pie\" is not one of series, scatter, residuals"), std::string::npos) << wrong.err;
    const CliResult labels = runCli({"draw", net, "--labels", "words", "-o", "-"});
    EXPECT_EQ(labels.status, 2);
    EXPECT_NE(labels.err.find("\"words\" is not one of numbers, names"), std::string::npos) << labels.err;
}

TEST(ForecastChart, TheSeriesAndItsForecastAsTheModelDrawsThem) {
    TempDir dir;
    std::string series;
    // A sine of height 20 and a period of about 38 steps (2π · 6) on a line that rises by 0.2 a
    // step, starting at 50.
    for (int t = 0; t < 120; ++t) series += std::to_string(50 + 20 * std::sin(t / 6.0) + t * 0.2) + "\n";
    dir.write("series.dat", series);
    const std::string net = dir.file("series.json");
    ASSERT_EQ(runCli({"build", dir.file("series.dat"), "--lags", "4", "-o", net, "-q"}).status, 0);
    const CliResult chart = runCli({"chart", net, dir.file("series.dat"), "--horizon", "12", "-o", "-"});
    EXPECT_EQ(chart.status, 0) << chart.err;
    EXPECT_TRUE(chart.out.starts_with("\x89PNG"));

    // scatter is a valid kind by itself, so the refusal is about its use together with --horizon.
    const CliResult kind = runCli({"chart", net, dir.file("series.dat"), "--horizon", "12", "--kind", "scatter"});
    EXPECT_EQ(kind.err, "morvale: --horizon: draws the series and its forecast: it takes no --kind\n" + usageHint);
    // Two numbers a row leave one beside Y, which is the 1 in the message expected below.
    dir.write("table.dat", "1 2\n3 4\n5 6\n7 8\n");
    const CliResult table = runCli({"chart", net, dir.file("table.dat"), "--horizon", "2", "-o", "-"});
    EXPECT_EQ(table.err, "morvale: " + dir.file("table.dat") +
                             ": holds 1 values beside Y: a forecast runs on a series of Y alone\n");
}

}  // namespace
}  // namespace morvale::test
