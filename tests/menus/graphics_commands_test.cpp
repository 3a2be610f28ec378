/*
 * Runs the chart and network drawing commands as if chosen from their submenu and checks what the
 * user sees and what is left behind. A command first checks that it has what it needs, then starts
 * graphics, shows the picture, waits for a key and returns to the text screen. The tests follow
 * that order, with a failure at each stage and then the normal path, including saving the picture
 * as a PNG. Most of them compare the console with a copy taken just before the command began, so a
 * popup or colour left behind is noticed.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string_view>

#include "analysis/graph_fixtures.h"
#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "menus/commands.h"
#include "menus/graphics_screen.h"
#include "platform/graphics_adapter.h"
#include "platform/palette.h"
#include "support/console_expect.h"
#include "support/harness.h"
#include "support/picture.h"
#include "support/temp_dir.h"

namespace morvale::test {
namespace {

// What follows "morvale-KIND-YYYYMMDD-HHMMSS" in text, if text starts so.
std::optional<std::string_view> afterPictureStamp(std::string_view text, std::string_view kind) {
    // The stamp is 15 characters long: eight digits, a hyphen at index 8 and six digits. The
    // digits are not checked as a real date or time. The returned view points into text, so the
    // string behind it must outlive the result.
    const std::string prefix = "morvale-" + std::string(kind) + "-";
    if (!text.starts_with(prefix) || text.size() < prefix.size() + 15) return std::nullopt;
    const std::string_view stamp = text.substr(prefix.size(), 15);
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if (i == 8 ? stamp[i] != '-' : !digit) return std::nullopt;
    }
    return text.substr(prefix.size() + 15);
}

namespace fs = std::filesystem;
using namespace keys;

using Command = void (*)(Workspace&);

// Lets one test body run for both commands; pictureKind is the word expected in the names of saved
// files.
struct GraphicsCommand {
    const char* name;
    Command run;
    const char* pictureKind;
};
const GraphicsCommand graphicsCommands[] = {{"Graph Output", runGraphOutput, "chart"},
                                            {"Graph Network", runGraphNetwork, "network"}};

// The menus as a command finds them: the Network Analysis submenu open.
void openAnalysisMenu(Workspace& ws) {
    openPopup(ws.screen, {36, 12, 61, 20}, "", {113, 15});
    setColors(ws.screen, {15, 1});
}

// Runs the command from the submenu; returns the console as it was when the command began.
TextConsole runFromMenu(Harness& h, Command command) {
    TextConsole before;
    EXPECT_TRUE(h.run([&](Workspace& ws) {
        openAnalysisMenu(ws);
        // Copied inside the run, after the submenu has opened, so a later comparison expects the
        // submenu to be still there.
        before = ws.screen.console();
        command(ws);
    }));
    return before;
}

// The box as the press-any-key box over it shows it: single-line.
void expectErrorBox(const ScreenShot& s, int left, int top, int right, std::string_view message) {
    EXPECT_FALSE(s.graphicsShown);
    // 218 and 217 are the upper left and lower right corners of a single-line frame. The box is
    // three rows high with one message line, hence top + 2.
    EXPECT_EQ(s.ch(left, top), 218);
    EXPECT_EQ(s.ch(right, top + 2), 217);
    EXPECT_EQ(s.attr(left, top), 79);
    // The title is seven wide and centred: for columns 14 to 66 it starts at 40 - 3 = 37.
    EXPECT_EQ(s.text((left + right) / 2 - 3, top, 7), " Error ");
    EXPECT_EQ(s.text(left + 1, top + 1, int(message.size())), message);
    EXPECT_EQ(s.attr(left + 1, top + 1), 79);
}

TEST(GraphicsGates, RefuseWithoutANetworkOrARootFirstThenWithoutData) {
    // With both missing, the chart command reports the network, so that check comes before the one
    // for data. The network command's box is one row higher than the chart's, at 17 instead of 18.
    const struct {
        Command run;
        bool root, data;
        int left, top, right;
        const char* message;
    } cases[] = {
        {runGraphOutput, false, false, 14, 18, 66, " The Neural Network has not been constructed yet!"},
        {runGraphOutput, false, true, 14, 18, 66, " The Neural Network has not been constructed yet!"},
        {runGraphOutput, true, false, 19, 18, 61, " Data has not been read into memory yet!"},
        {runGraphNetwork, false, true, 14, 17, 66, " The Neural Network has not been constructed yet!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Harness h;
        if (c.root) installPassThrough(h.ws->network);
        if (c.data) {
            h.ws->data = *chartData();
            h.ws->dataLoaded = true;
        }
        h.press(ch('x'));
        const TextConsole before = runFromMenu(h, c.run);
        ASSERT_EQ(h.waits().size(), 1u);
        expectErrorBox(h.wait(0), c.left, c.top, c.right, c.message);
        expectSameConsole(h.pc.console, before);
        // The refusal comes before graphics are started, so not even the first driver has been
        // registered.
        EXPECT_FALSE(h.pc.graphics.registered[0]);
    }
}

TEST(GraphicsGates, ValuesWithoutAScaleGetABoxInsteadOfAChart) {
    Harness h;
    installPassThrough(h.ws->network);
    // No number in this data is above zero, so the chart would have nothing to scale its axis by.
    h.ws->data = *makeDataSet({{0, -1, 0}, {-4, 0, 0}}, 1);
    h.ws->dataLoaded = true;
    h.press(ch('x'));
    runFromMenu(h, runGraphOutput);
    ASSERT_EQ(h.waits().size(), 1u);
    expectErrorBox(h.wait(0), 14, 18, 66, " No value is above zero: the chart has no scale!");
}

TEST(GraphicsStart, ARefusedDriverIsReportedAndGraphicsNeverStart) {
    for (const GraphicsCommand& command : graphicsCommands) {
        SCOPED_TRACE(command.name);
        Harness h;
        loadChartCase(*h.ws);
        // Hercules is the third of five drivers to be registered. The two before it are accepted,
        // it stays unregistered itself, and the two after it are not tried.
        h.pc.graphics.refusedDriver = GraphicsDriver::hercules;
        h.press(ch('x'));
        const TextConsole before = runFromMenu(h, command.run);
        ASSERT_EQ(h.waits().size(), 1u);
        expectErrorBox(h.wait(0), 14, 17, 66, " Error registering driver driver not accepted");
        expectSameConsole(h.pc.console, before);
        // Registered in their order up to the one refused.
        EXPECT_EQ(h.pc.graphics.registered, (std::array{true, true, false, false, false}));
    }
}

TEST(GraphicsStart, NoAdapterLeavesTheTextScreenAsItWas) {
    Harness h;
    loadChartCase(*h.ws);
    // An empty mode stands for a machine on which detection finds no graphics adapter.
    h.pc.graphics.detectedMode.reset();
    h.press(ch('x'));
    const TextConsole before = runFromMenu(h, runGraphOutput);
    ASSERT_EQ(h.waits().size(), 1u);
    expectErrorBox(h.wait(0), 14, 17, 66, " Graphics not available: no graphics adapter found");
    expectSameConsole(h.pc.console, before);
    EXPECT_EQ(h.ws->screen.topPopup->previous, nullptr);  // only the submenu is open
}

TEST(GraphicsScreen, ShowsTheDrawingUntilAnyKeyThenGivesTheTextScreenBack) {
    for (const GraphicsCommand& command : graphicsCommands) {
        // F1 arrives as two bytes and the others as one. The z behind each key must still be
        // waiting afterwards, which shows that the command took exactly one key.
        for (const Key& key : {ch('x'), f(1), enter, esc}) {
            SCOPED_TRACE(command.name);
            Harness h;
            loadChartCase(*h.ws);
            h.press(key).press(ch('z'));
            const TextConsole before = runFromMenu(h, command.run);
            ASSERT_EQ(h.waits().size(), 1u);
            const ScreenShot& shown = h.wait(0);
            EXPECT_TRUE(shown.graphicsShown);
            // The expected picture comes from the same drawing functions on a blank framebuffer.
            // This test is therefore about showing the picture unchanged, not about whether the
            // drawing itself is right.
            Framebuffer expected = blankFramebuffer(standardGraphicsMode);
            if (command.run == runGraphOutput) {
                drawOutputChart(expected, h.ws->data, *h.ws->network.root);
            } else {
                drawNetwork(expected, *h.ws->network.root, h.ws->data.variableCount);
            }
            EXPECT_TRUE(shown.picture.pixels == expected.pixels);
            EXPECT_FALSE(h.pc.graphicsShown);
            // Graphics must be closed and not merely hidden, so the mode has to be empty again.
            EXPECT_FALSE(h.pc.graphics.mode.has_value());
            expectSameConsole(h.pc.console, before);
            EXPECT_TRUE(h.pc.keys.empty());  // a two-character key is consumed whole
            EXPECT_EQ(h.keysLeft(), 1u);
        }
    }
}

// Runs with the current directory set to dir.
class InDirectory {
public:
    // The old directory is remembered before the change, which affects the whole process. Declare
    // the object after the TempDir it enters: it is then destroyed first, and the process has left
    // the directory before the TempDir goes.
    explicit InDirectory(const fs::path& dir) : previous_(fs::current_path()) { fs::current_path(dir); }
    ~InDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

Framebuffer readPng(const fs::path& path) {
    png_image image{};
    // libpng's simplified interface requires the version to be set before the first call and the
    // rest of the structure to be zero.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
    Framebuffer picture = blankFramebuffer({int(image.width), int(image.height), 15});
    // Turns three bytes per pixel back into a colour number from 0 to 15, so the file can be
    // compared with a framebuffer. A colour outside the palette leaves the pixel at its blank
    // value.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const Rgb pixel{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
        for (int colour = 0; colour < 16; ++colour) {
            if (pcRgb(colour) == pixel) picture.pixels[i] = std::uint8_t(colour);
        }
    }
    return picture;
}

TEST(GraphicsScreen, SSavesThePictureAsANewPngAndReturns) {
    for (const GraphicsCommand& command : graphicsCommands) {
        SCOPED_TRACE(command.name);
        TempDir dir;
        InDirectory inside(dir.path());
        Harness h;
        loadChartCase(*h.ws);
        // The note of each saved picture stays until the next key, which it
        // leaves for the menu: here the second S, and then x.
        h.press({ch('s'), ch('S'), ch('x')});
        // The first run shows the picture at wait 0, takes s and shows its note at wait 1. The S
        // that ends the note is left in the queue, so the second run finds it there and saves
        // without waiting. Its note is wait 2, and the x that ends it stays queued.
        runFromMenu(h, command.run);
        runFromMenu(h, command.run);
        ASSERT_EQ(h.waits().size(), 3u);
        EXPECT_EQ(h.pc.keys, std::deque<std::uint8_t>{'x'});
        const std::vector<std::string> files = namesIn(dir.path());
        ASSERT_EQ(files.size(), 2u);
        const std::string note = h.wait(2).text(15, 22, 50);
        // Which name is the newer one depends on the clock. In different seconds the later stamp
        // sorts last, but within one second the second file ends in -2.png, which sorts before
        // .png because a hyphen comes before a dot.
        EXPECT_TRUE(note.starts_with(" Written to " + files.back()) || note.starts_with(" Written to " + files.front()))
            << note;
        for (const std::string& file : files) {
            const auto rest = afterPictureStamp(file, command.pictureKind);
            EXPECT_TRUE(rest == ".png" || rest == "-2.png") << file;
            // Both runs draw the same data, so the two files must match the one picture captured
            // at wait 0.
            EXPECT_TRUE(readPng(dir.path() / file).pixels == h.wait(0).picture.pixels);
        }
        EXPECT_FALSE(h.pc.graphicsShown);
    }
}

TEST(GraphicsScreen, APictureThatCannotBeWrittenIsReportedOnTheTextScreen) {
    TempDir dir;
    const fs::path gone = dir.path() / "gone";
    fs::create_directory(gone);
    // Entered first and removed afterwards: the process is then in a directory that no longer
    // exists, and creating a file there fails with the error expected below.
    InDirectory inside(gone);
    fs::remove(gone);
    Harness h;
    loadChartCase(*h.ws);
    h.press({ch('S'), ch('x')});
    const TextConsole before = runFromMenu(h, runGraphOutput);
    ASSERT_EQ(h.waits().size(), 2u);
    const ScreenShot& box = h.wait(1);
    EXPECT_FALSE(box.graphicsShown);
    EXPECT_EQ(box.ch(14, 17), 218);
    // This box has two message lines, the file name and the system's reason, so it ends at row 20,
    // one lower than a box with one line.
    EXPECT_EQ(box.ch(66, 20), 217);
    const std::string message = box.text(15, 18, 50);
    ASSERT_TRUE(message.starts_with(" Cannot write ")) << message;
    // Skips the 14 characters of the opening words and their blanks. After the name only .png and
    // padding up to the box's edge may follow.
    const auto rest = afterPictureStamp(std::string_view(message).substr(14), "chart");
    EXPECT_TRUE(rest && rest->starts_with(".png") && rest->substr(4).find_first_not_of(' ') == std::string_view::npos)
        << message;
    EXPECT_EQ(box.text(15, 19, 26), " No such file or directory");
    EXPECT_EQ(box.text(28, 24, 25), "Press any key to continue");
    expectSameConsole(h.pc.console, before);
}

TEST(GraphicsScreen, PictureNamesTellWhatAndWhen) {
    std::tm time{};
    // tm_year counts from 1900 and tm_mon from 0, so 11 is December. Minute 3 and second 9 check
    // that single digits are padded with a zero.
    time.tm_year = 2026 - 1900, time.tm_mon = 11, time.tm_mday = 20;
    time.tm_hour = 15, time.tm_min = 3, time.tm_sec = 9;
    EXPECT_EQ(pictureStem("chart", time), "morvale-chart-20261220-150309");
    EXPECT_EQ(pictureStem("network", time), "morvale-network-20261220-150309");
}

}  // namespace
}  // namespace morvale::test
