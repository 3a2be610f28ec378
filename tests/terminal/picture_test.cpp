/*
 * Follows a graphics picture on its way to the terminal. Replies from the terminal are parsed into
 * facts, the facts choose between sixel, kitty and block symbols, the target then fixes a box of
 * cells, and the picture is written into that box as escape sequences. Symbol output is mostly
 * checked by reading it back through a small terminal model, HalfCells, so that those tests depend
 * on the colours seen and not on the exact bytes. The update tests pass one ShownPicture through
 * several calls, and there the order of updates and leaves decides what is expected.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/graphics_adapter.h"
#include "platform/palette.h"
#include "platform/picture_scaling.h"
#include "support/picture.h"
#include "terminal/picture_mode.h"
#include "terminal/picture_screen.h"

namespace morvale {
namespace {

// The 4 between the semicolons is what announces sixel; the plain reply below differs only in
// lacking it.
const std::string deviceAttributesWithSixel = "\x1b[?62;4;22c";
const std::string deviceAttributesPlain = "\x1b[?62;22c";
// Only OK counts as acceptance. A refusal has the same shape with an error name in that place, as
// in the "kitty refused" row.
const std::string kittyAccepted = "\x1b_Gi=31;OK\x1b\\";
// The report gives the height first, while CellPixels holds the width first, so the tables expect
// {10, 20} from it.
const std::string cellReport = "\x1b[6;20;10t";  // 20 pixels tall, 10 wide

TEST(PictureReplies, PickedOutOfWhateverArrives) {
    // In these rows complete follows the device attributes reply alone: it is true where that
    // reply is whole, with or without others, and false where it is absent or cut off.
    struct Case {
        const char* what;
        std::string bytes;
        bool complete, sixel, kitty, multiplexer;
        CellPixels cell;
    };
    // Parameters are compared whole, so 64, 14 and 24 do not count as a 4. The reply's leading
    // number matters as well: "\x1b[4;600;800t" ends in t like the cell report but starts with 4
    // instead of 6, and leaves the cell size empty.
    const Case cases[] = {
        {"nothing yet", "", false, false, false, false, {}},
        {"sixel listed", deviceAttributesWithSixel, true, true, false, false, {}},
        {"no sixel", deviceAttributesPlain, true, false, false, false, {}},
        {"a 4 inside a larger number is not sixel", "\x1b[?64;14;24c", true, false, false, false, {}},
        {"all replies", kittyAccepted + cellReport + deviceAttributesPlain, true, false, true, false, {10, 20}},
        {"kitty refused", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\" + deviceAttributesPlain, true, false, false, false, {}},
        {"keys around the replies",
         "ab" + cellReport + "\x1b[A" + deviceAttributesWithSixel + "q",
         true,
         true,
         false,
         false,
         {10, 20}},
        {"a multiplexer's version", "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", true, false, false, true, {}},
        {"another terminal's version",
         "\x1bP>|XTerm(388)\x1b\\" + deviceAttributesWithSixel,
         true,
         true,
         false,
         false,
         {}},
        {"attributes cut off", "\x1b[?62;4", false, false, false, false, {}},
        {"other window reports", "\x1b[4;600;800t" + deviceAttributesPlain, true, false, false, false, {}},
    };
    for (const Case& c : cases) {
        const TerminalReplies replies = readTerminalReplies(c.bytes);
        EXPECT_EQ(replies.complete, c.complete) << c.what;
        EXPECT_EQ(replies.sixel, c.sixel) << c.what;
        EXPECT_EQ(replies.kitty, c.kitty) << c.what;
        EXPECT_EQ(replies.multiplexer, c.multiplexer) << c.what;
        EXPECT_EQ(replies.cell, c.cell) << c.what;
    }
}

TEST(PictureReplies, TheLargestSixelImage) {
    // A limit is taken only from a reply whose first number is 2 and whose second, the status, is
    // 0; width and height follow. The second row has no device attributes, so the limit is filled
    // in even while the replies are incomplete. An empty limit means that none was reported.
    const std::pair<std::string, ImageLimit> cases[] = {
        {"\x1b[?2;0;1000;1000S" + deviceAttributesWithSixel, {1000, 1000}},
        {"\x1b[?2;0;4096;2048S", {4096, 2048}},
        {"\x1b[?2;3;0S" + deviceAttributesWithSixel, {}},  // refused
        {"\x1b[?1;0;256S", {}},                            // the colour registers
        {deviceAttributesWithSixel, {}},
    };
    // Dropping the first byte, an Esc, keeps the failure message from opening with a live control
    // sequence.
    for (const auto& [bytes, limit] : cases) EXPECT_EQ(readTerminalReplies(bytes).sixelLimit, limit) << bytes.substr(1);
}

TEST(PictureMode, PixelsOnlyWhereTheTerminalSaidSo) {
    // The windowCell is the cell size known without asking, empty if unknown; the replies may
    // supply it instead. The multiplexer flag stands for what the environment says, apart from the
    // terminal type and the version reply, which can reveal one too.
    struct Case {
        const char* what;
        std::string term;
        bool multiplexer;
        CellPixels windowCell;
        std::string replies;
        bool worthAsking;
        PictureMode mode;
    };
    // The rows fix an order of precedence. A multiplexer, however detected, forces symbols even
    // when sixel is listed. Otherwise kitty wins over sixel, and both need a cell size from the
    // window or the report; without one the choice falls back to symbols.
    const Case cases[] = {
        {"sixel, cell from the window size",
         "xterm-256color",
         false,
         {9, 18},
         deviceAttributesWithSixel,
         true,
         PictureMode::sixel},
        {"sixel, cell from the report",
         "xterm-256color",
         false,
         {},
         cellReport + deviceAttributesWithSixel,
         true,
         PictureMode::sixel},
        {"sixel, cell size unknown",
         "xterm-256color",
         false,
         {},
         deviceAttributesWithSixel,
         true,
         PictureMode::symbols},
        {"kitty first",
         "xterm-kitty",
         false,
         {10, 20},
         kittyAccepted + deviceAttributesWithSixel,
         true,
         PictureMode::kitty},
        {"kitty, cell size unknown",
         "xterm-kitty",
         false,
         {},
         kittyAccepted + deviceAttributesPlain,
         true,
         PictureMode::symbols},
        {"neither", "xterm-256color", false, {10, 20}, cellReport + deviceAttributesPlain, true, PictureMode::symbols},
        {"no answer", "xterm-256color", false, {10, 20}, "", true, PictureMode::symbols},
        {"tmux by its variable",
         "xterm-256color",
         true,
         {10, 20},
         deviceAttributesWithSixel,
         false,
         PictureMode::symbols},
        {"tmux by its terminal type",
         "tmux-256color",
         false,
         {10, 20},
         deviceAttributesWithSixel,
         false,
         PictureMode::symbols},
        {"screen by its terminal type",
         "screen",
         false,
         {10, 20},
         deviceAttributesWithSixel,
         false,
         PictureMode::symbols},
        {"tmux by its version reply",
         "xterm-256color",
         false,
         {16, 32},
         "\x1bP>|tmux 3.4\x1b\\" + deviceAttributesWithSixel,
         true,
         PictureMode::symbols},
        {"the Linux console", "linux", false, {}, "\x1b[?6c", true, PictureMode::symbols},
    };
    for (const Case& c : cases) {
        // The replies start empty because worthAsking has to decide before anything was sent to
        // the terminal. They are filled in afterwards for the choice of mode, even in rows not
        // worth asking, which shows that the answer is then disregarded.
        TerminalFacts facts{c.term, c.multiplexer, c.windowCell, {}};
        EXPECT_EQ(worthAsking(facts), c.worthAsking) << c.what;
        facts.replies = readTerminalReplies(c.replies);
        EXPECT_EQ(choosePictureMode(facts), c.mode) << c.what;
    }
}

// The cell size stays empty; the boxes expected for symbols work out with cells of 8 x 16 pixels.
PictureTarget symbolsTarget(int columns, int rows, ColourDepth depth = ColourDepth::sixteen) {
    return {PictureMode::symbols, depth, {columns, rows}, {}};
}

TEST(PicturePlace, LargestBoxOfTheScreensShapeCentred) {
    struct Case {
        const char* what;
        PictureTarget target;
        // The order is column, row, columns, rows, with the position counted from 0.
        PicturePlace place;
    };
    // The shape is 4:3. On 80 x 25 symbols, 25 rows are 400 pixels, which calls for 533 pixels or
    // 67 columns, and (80 - 67) / 2 rounds down to column 6. Pixel modes give up the bottom row
    // and, where 640 x 480 fits, grow only in whole multiples: 200 x 70 cells of 8 x 16 leave 1600
    // x 1104, enough for 1280 x 960, or 160 x 60 cells. With an image limit of 1000 x 1000 that is
    // too wide, so the size drops back to 80 x 30.
    const Case cases[] = {
        {"symbols on 80 x 25", symbolsTarget(80, 25), {6, 0, 67, 25}},
        {"symbols on a wide terminal", symbolsTarget(200, 25), {66, 0, 67, 25}},
        {"symbols on a tall terminal", symbolsTarget(40, 50), {0, 17, 40, 15}},
        {"sixel keeps the bottom row free",
         {PictureMode::sixel, ColourDepth::trueColour, {80, 25}, {10, 20}},
         {8, 0, 64, 24}},
        {"kitty with square cells",
         {PictureMode::kitty, ColourDepth::trueColour, {100, 40}, {12, 12}},
         {24, 0, 52, 39}},
        {"one cell", symbolsTarget(1, 1), {0, 0, 1, 1}},
        {"sixel at 1:1", {PictureMode::sixel, ColourDepth::trueColour, {100, 40}, {8, 16}}, {10, 4, 80, 30}},
        {"sixel at twice the size",
         {PictureMode::sixel, ColourDepth::trueColour, {200, 70}, {8, 16}},
         {20, 4, 160, 60}},
        {"no larger than the terminal shows",
         {PictureMode::sixel, ColourDepth::trueColour, {200, 70}, {8, 16}, {1000, 1000}},
         {60, 19, 80, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placePicture(c.target, blankFramebuffer(standardGraphicsMode)), c.place) << c.what;
}

Framebuffer filledPicture(int width, int height, std::uint8_t colour) {
    return {width, height, 15, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), colour), {}};
}

// Pixels are stored row by row and the position is not checked: x must stay below the width, or
// the colour lands in the next row.
void paint(Framebuffer& picture, int x, int y, std::uint8_t colour) {
    picture.pixels[static_cast<std::size_t>(y * picture.width + x)] = colour;
}

TEST(ShrinkKeepingLines, ThinDetailSurvives) {
    // Shrinking 16 x 16 to 8 x 4 makes blocks 2 wide and 4 high. The line fills 2 of the 8 pixels
    // in its block, so picking the commonest colour would lose it.
    Framebuffer lined = filledPicture(16, 16, 0);
    for (int x = 0; x < 16; ++x) paint(lined, x, 9, 15);  // one pixel high, in the third band of four
    const Framebuffer shrunk = shrinkKeepingLines(lined, 8, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) EXPECT_EQ(shrunk.at(x, y), y == 2 ? 15 : 0) << x << ',' << y;
    }

    // A grid of many pixels and a curve of few cross in one block: the curve shows.
    Framebuffer crossing = filledPicture(8, 8, 0);
    for (int i = 0; i < 8; ++i) {
        paint(crossing, i, 0, 8);
        paint(crossing, 0, i, 8);
    }
    paint(crossing, 1, 1, 11);
    // Block (0, 0) covers 2 x 2 pixels, three of colour 8 and one of 11, and the single 11 wins
    // because that colour is the rarer one in the picture.
    EXPECT_EQ(shrinkKeepingLines(crossing, 4, 4).at(0, 0), 11);
    // This block holds two grid pixels and two of the background, and the grid shows: the
    // background yields to any detail.
    EXPECT_EQ(shrinkKeepingLines(crossing, 4, 4).at(3, 0), 8);
    EXPECT_EQ(shrinkKeepingLines(crossing, 4, 4).at(3, 3), 0);

    // The background is whatever colour fills most of the picture.
    Framebuffer blue = filledPicture(8, 8, 1);
    // Pixel (5, 6) lies in the last of the four 4 x 4 blocks. Colour 0 is the detail here, so it
    // must win there against fifteen pixels of blue; 0 is not treated as background by its number.
    paint(blue, 5, 6, 0);
    const Framebuffer shrunkBlue = shrinkKeepingLines(blue, 2, 2);
    EXPECT_EQ(shrunkBlue.pixels, (std::vector<std::uint8_t>{1, 1, 1, 0}));
}

TEST(ShrinkKeepingLines, GrowingRepeatsPixels) {
    Framebuffer small = filledPicture(2, 2, 0);
    paint(small, 1, 0, 4);
    paint(small, 0, 1, 4);
    paint(small, 1, 1, 14);
    // Each pixel becomes a 2 x 2 block: the 4 at (1, 0) fills columns 2 and 3 of the first two
    // rows.
    const Framebuffer grown = shrinkKeepingLines(small, 4, 4);
    EXPECT_EQ(grown.pixels, (std::vector<std::uint8_t>{0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 14, 14, 4, 4, 14, 14}));
}

// The colours a terminal would show in the upper and lower half of each
// cell, read back from block symbols and colour sequences.
struct HalfCells {
    struct Cell {
        std::string upper, lower;
    };
    // A cell that was never drawn has no entry, so the size of the map tells how many cells the
    // output covered.
    std::map<std::pair<int, int>, Cell> cells;  // by column and row

    explicit HalfCells(std::string_view bytes) {
        // A glyph drawn before any colour was set would be recorded as "?" and fail the comparison
        // with a real colour.
        std::string foreground = "?";
        std::string background = "?";
        bool inverse = false;
        int column = 0;
        int row = 0;
        for (std::size_t at = 0; at < bytes.size();) {
            if (bytes.substr(at, 2) == "\x1b[") {
                // Only sequences ending in m or H are understood. Output that also holds an erase
                // must be cut behind it before it is passed in, as the update test does.
                const std::size_t end = bytes.find_first_of("mH", at);
                const std::string parameters(bytes.substr(at + 2, end - at - 2));
                if (bytes[end] == 'H') {
                    // The position is given as row, then column, both counted from 1: "\x1b[2;1H"
                    // gives row 1, column 0. The conversion of the row stops at the semicolon by
                    // itself.
                    row = std::stoi(parameters) - 1;
                    column = std::stoi(parameters.substr(parameters.find(';') + 1)) - 1;
                } else {
                    colours(parameters, foreground, background, inverse);
                }
                at = end + 1;
                continue;
            }
            // A space is one byte, while the block symbols take three each in UTF-8.
            const std::string_view glyph = bytes.substr(at, bytes[at] == ' ' ? 1 : 3);
            // Inverse is applied when a glyph is drawn, not when the colours are set, so a colour
            // changed while inverse is on still ends up on the right side.
            const std::string& ink = inverse ? background : foreground;
            const std::string& paper = inverse ? foreground : background;
            if (glyph == " ")
                cells[{column, row}] = {paper, paper};
            else if (glyph == "\u2580")
                cells[{column, row}] = {ink, paper};
            else if (glyph == "\u2584")
                cells[{column, row}] = {paper, ink};
            else if (glyph == "\u2588")
                cells[{column, row}] = {ink, ink};
            else
                ADD_FAILURE() << "unexpected glyph at " << at;
            at += glyph.size();
            // The column advances as a terminal's cursor would, but nothing wraps: the row changes
            // only through an H sequence.
            ++column;
        }
    }

    // Applies one colour sequence, parameter by parameter, to the state the caller holds. Bold is
    // not tracked, so the test for eight colours looks at the raw bytes instead.
    static void colours(const std::string& parameters, std::string& foreground, std::string& background,
                        bool& inverse) {
        std::vector<std::string> values;
        // The <= lets empty parameters still yield one empty value, so that "\x1b[m" counts as a
        // reset like "\x1b[0m". The minimum turns a missing semicolon into the end of the text.
        for (std::size_t start = 0; start <= parameters.size();) {
            const std::size_t end = std::min(parameters.find(';', start), parameters.size());
            values.push_back(parameters.substr(start, end - start));
            start = end + 1;
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int value = values[i].empty() ? 0 : std::stoi(values[i]);
            if (value == 0) {
                foreground = background = "default";
                inverse = false;
            } else if (value == 7) {
                inverse = true;
            } else if ((value == 38 || value == 48) && i + 4 < values.size() && values[i + 1] == "2") {
                (value == 38 ? foreground : background) = values[i + 2] + ',' + values[i + 3] + ',' + values[i + 4];
                // Skips the 2 and the three components. Otherwise the zeros in 48;2;0;0;170 would
                // be taken as resets.
                i += 4;
            } else if ((value >= 30 && value <= 37) || (value >= 90 && value <= 97)) {
                foreground = std::to_string(value);
            } else if ((value >= 40 && value <= 47) || (value >= 100 && value <= 107)) {
                // Backgrounds are stored under the matching foreground number, 41 as 31 and 104 as
                // 94, so a colour compares equal whether it was drawn as ink or as paper.
                background = std::to_string(value - 10);
            }
        }
    }
};

// Cells of 8 x 16 pixels in bands: the left half red over blue, the right
// half yellow over black. Each cell of symbols takes one block.
Framebuffer bandedPicture(int columns, int rows) {
    const int width = columns * 8;
    const int height = rows * 16;
    Framebuffer picture{width, height, 15, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height)), {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool upper = y % 16 < 8;
            // The middle falls on a cell border only when the number of columns is even; with one
            // column it would split the cell.
            picture.pixels[static_cast<std::size_t>(y * width + x)] =
                x < width / 2 ? (upper ? 4 : 1) : (upper ? 14 : 0);
        }
    }
    return picture;
}

Framebuffer twoCellPicture() { return bandedPicture(2, 1); }

// Joins the components with commas, the form in which HalfCells records true colours.
std::string rgbText(int pcColour) {
    const Rgb rgb = pcRgb(pcColour);
    return std::to_string(rgb.red) + ',' + std::to_string(rgb.green) + ',' + std::to_string(rgb.blue);
}

TEST(PictureText, SymbolsInThePcColours) {
    struct Case {
        ColourDepth depth;
        std::string red, blue, yellow, black;
    };
    // The PC counts red as 4 and blue as 1, ANSI the other way round. Yellow, 14, is bright 6;
    // with the two bits swapped 6 becomes 3, and the bright range starting at 90 makes it 93.
    const Case cases[] = {
        {ColourDepth::sixteen, "31", "34", "93", "30"},  // ANSI order: red and blue swap places
        {ColourDepth::trueColour, rgbText(4), rgbText(1), rgbText(14), rgbText(0)},
    };
    for (const Case& c : cases) {
        const std::string text = pictureText(twoCellPicture(), symbolsTarget(2, 1, c.depth));
        const HalfCells shown(text);
        // The test has to stop here if a cell is missing, because at() below would throw.
        ASSERT_EQ(shown.cells.size(), 2u) << text;
        const HalfCells::Cell& left = shown.cells.at({0, 0});
        const HalfCells::Cell& right = shown.cells.at({1, 0});
        EXPECT_EQ(left.upper, c.red);
        EXPECT_EQ(left.lower, c.blue);
        EXPECT_EQ(right.upper, c.yellow);
        EXPECT_EQ(right.lower, c.black);
        EXPECT_TRUE(text.ends_with("\x1b[0m")) << "colours reset after the picture";
    }
}

TEST(PictureText, WithEightColoursABrightHalfIsTheForeground) {
    // Only the size of this picture is used; the loop paints over every pixel.
    Framebuffer picture = bandedPicture(1, 1);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) paint(picture, x, y, y < 8 ? 7 : 15);  // light grey over white
    }
    const std::string text = pictureText(picture, symbolsTarget(1, 1, ColourDepth::eight));
    // With eight colours, brightness comes only from bold, which acts on the foreground. White is
    // 7 made bright, so it has to be the ink, 1;37, with light grey, 47, as the paper.
    EXPECT_TRUE(text.find("\x1b[0;1;37;47m\u2584") != std::string::npos ||
                text.find("\x1b[0;1;37;47m\u2580") != std::string::npos)
        << "white in bold over light grey: " << text;
}

TEST(PictureText, EachRowOfSymbolsIsPlacedOnItsOwn) {
    const HalfCells shown(pictureText(bandedPicture(4, 2), symbolsTarget(4, 2)));
    ASSERT_EQ(shown.cells.size(), 8u);
    // Columns 1 and 2 lie on either side of the middle. The second row is found only if the output
    // moves the cursor there itself, since HalfCells does not wrap.
    for (const int row : {0, 1}) {
        EXPECT_EQ(shown.cells.at({1, row}).upper, "31") << row;
        EXPECT_EQ(shown.cells.at({2, row}).lower, "30") << row;
    }
}

TEST(PictureText, PixelsAsSixelOrKittyImagesAtTheBox) {
    const Framebuffer picture = blankFramebuffer(standardGraphicsMode);
    // The box is the one from the placement table, column 10 and row 4, written as 5;11 because
    // the terminal counts from 1. The picture is sent at its own size, 640 x 480.
    const PictureTarget sixel{PictureMode::sixel, ColourDepth::eight, {100, 40}, {8, 16}};
    EXPECT_TRUE(pictureText(picture, sixel).starts_with("\x1b[5;11H\x1bP0;1;0q\"1;1;640;480"));
    // Here the picture is shown at twice its size, from column 20, so the sequence starts at 5;21.
    // The f=100 marks the data as PNG.
    const PictureTarget kitty{PictureMode::kitty, ColourDepth::eight, {200, 70}, {8, 16}};
    EXPECT_TRUE(pictureText(picture, kitty).starts_with("\x1b[5;21H\x1b_Ga=T,f=100"));
}

// A text on a blue bar over black: the symbols of 8 x 16 cells around it.
Framebuffer titledPicture() {
    // At 8 x 16 pixels a cell, 64 x 48 fills the 8 x 3 target exactly, so nothing is scaled or
    // shifted.
    Framebuffer picture = blankFramebuffer({64, 48, 15});
    test::drawTextOnBar(picture, {8, 16, 40, 31, true}, 1, 16, 20, 14, "H i");
    return picture;
}

TEST(PictureText, SymbolsCarryThePicturesTextsAsCharacters) {
    // The same yellow on blue in each depth. With eight colours the bright 93 becomes 33 with
    // bold.
    const struct {
        ColourDepth depth;
        std::string textColours;
    } cases[] = {
        {ColourDepth::sixteen, "\x1b[0;93;44m"},
        {ColourDepth::eight, "\x1b[0;1;33;44m"},
        {ColourDepth::trueColour, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
    };
    for (const auto& c : cases) {
        const std::string text = pictureText(titledPicture(), symbolsTarget(8, 3, c.depth));
        const std::size_t row = text.find("\x1b[2;1H");  // the row nearest the text's middle
        ASSERT_NE(row, std::string::npos);
        // Cutting the output where the third row starts keeps a text placed in the wrong row from
        // passing.
        const std::string line = text.substr(row, text.find("\x1b[3;1H") - row);
        // The colours must be followed directly by the whole text, so its space is written as part
        // of the same run and not as a cell of the picture.
        EXPECT_NE(line.find(c.textColours + "H i"), std::string::npos) << line;
    }
}

const CursorSequences cursor{"<hide>", "<underline>", "<block>", "<restore>"};

TEST(PictureUpdate, RedrawnOnlyWhenThePictureOrTheTerminalChanges) {
    // This carries what was last drawn from one call to the next; a caller has to keep the same
    // object for unchanged pictures to cost no output.
    ShownPicture shown;
    Framebuffer picture = twoCellPicture();
    const std::string first = pictureUpdate(shown, picture, symbolsTarget(2, 1), cursor);
    EXPECT_TRUE(first.starts_with("<hide>\x1b[0;30;40m\x1b[H\x1b[2J")) << "cursor hidden, screen cleared to black";
    // The 4 is the length of the erase sequence, which HalfCells cannot read.
    EXPECT_EQ(HalfCells(first.substr(first.find("\x1b[2J") + 4)).cells.size(), 2u);
    EXPECT_EQ(pictureUpdate(shown, picture, symbolsTarget(2, 1), cursor), "");

    // The terminal grew while the picture was shown: drawn again, three
    // columns wide now and centred anew.
    const std::string resized = pictureUpdate(shown, picture, symbolsTarget(10, 1), cursor);
    EXPECT_NE(resized.find("\x1b[2J\x1b[1;4H"), std::string::npos) << resized;
    EXPECT_EQ(pictureUpdate(shown, picture, symbolsTarget(10, 1), cursor), "");

    // One changed pixel, from 4 to 2, must be enough for a redraw with the target unchanged.
    picture.pixels[0] = 2;
    EXPECT_NE(pictureUpdate(shown, picture, symbolsTarget(10, 1), cursor), "");
}

// Whatever the terminal's own background, the screen around the picture is the picture's black.
TEST(PictureUpdate, TheScreenIsErasedInBlackInEveryMode) {
    const struct {
        PictureTarget target;
        std::string black;
    } cases[] = {
        {symbolsTarget(2, 1, ColourDepth::eight), "\x1b[0;30;40m"},
        {symbolsTarget(2, 1, ColourDepth::trueColour), "\x1b[0;38;2;0;0;0;48;2;0;0;0m"},
        {{PictureMode::sixel, ColourDepth::sixteen, {4, 2}, {8, 16}}, "\x1b[0;30;40m"},
        {{PictureMode::kitty, ColourDepth::trueColour, {4, 2}, {8, 16}}, "\x1b[0;38;2;0;0;0;48;2;0;0;0m"},
    };
    for (const auto& c : cases) {
        // A new state for each case makes its update a first one, which erases the screen.
        ShownPicture shown;
        const std::string update = pictureUpdate(shown, twoCellPicture(), c.target, cursor);
        const std::size_t erase = update.find("\x1b[2J");
        ASSERT_NE(erase, std::string::npos);
        // The colour has to come before the erase, because terminals that support it fill the
        // erased cells with the current background. The cast is there because a scoped enumeration
        // does not print by itself.
        EXPECT_EQ(update.substr(0, erase), "<hide>" + c.black + "\x1b[H") << int(c.target.mode);
    }
}

TEST(PictureUpdate, LeavingTakesKittyImagesAway) {
    const Framebuffer picture = twoCellPicture();
    ShownPicture shown;
    // With nothing shown there is nothing to remove.
    EXPECT_EQ(pictureLeave(shown), "");

    pictureUpdate(shown, picture, symbolsTarget(2, 1), cursor);
    EXPECT_EQ(pictureLeave(shown), "") << "the full redraw of the text covers symbols and sixels";
    // Leaving clears the flag even when it has no bytes to send.
    EXPECT_FALSE(shown.onScreen);

    // Kitty images lie apart from the text cells, so writing text over them does not remove them
    // and they need a delete command.
    const PictureTarget kitty{PictureMode::kitty, ColourDepth::trueColour, {4, 2}, {8, 16}};
    pictureUpdate(shown, picture, kitty, cursor);
    EXPECT_NE(pictureUpdate(shown, picture, {PictureMode::kitty, ColourDepth::trueColour, {6, 2}, {8, 16}}, cursor)
                  .find("\x1b_Ga=d"),
              std::string::npos)
        << "the old image goes before a new one";
    // Comparing with 0 asks for the delete command at the very start; a missing one gives npos and
    // fails as well.
    EXPECT_EQ(pictureLeave(shown).find("\x1b_Ga=d"), 0u);
    EXPECT_FALSE(shown.onScreen);
    EXPECT_NE(pictureUpdate(shown, picture, kitty, cursor), "") << "shown again after it was left";
}

}  // namespace
}  // namespace morvale
