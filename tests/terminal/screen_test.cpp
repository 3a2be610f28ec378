/*
 * Tests screenUpdate by playing its bytes into FakeTerminal, a small model of a terminal, and
 * comparing the result with the TextConsole they were made from. ShownScreen carries what the
 * terminal already shows from one call to the next, so a test must play the updates made with one
 * ShownScreen in order into the same FakeTerminal. The glyph count of the last play tells a full
 * redraw from a partial one. The last test covers sizeNoticeLines, which wraps the message for a
 * terminal that is too small.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/screen_update.h"

namespace morvale {
namespace {

// Hidden, underline and block each have their own bytes, so comparing the last sequence played
// tells these shapes apart. All end in 'h' or 'l', the final bytes that FakeTerminal::control
// records as a cursor change.
const CursorSequences cursorSequences{"\x1b[?25l", "\x1b[?25h", "\x1b[?12;25h", "\x1b[?25h"};

// Plays the bytes the way a terminal would: cursor moves, colours, clears,
// cursor shapes and UTF-8 glyphs; anything else fails the test.
struct FakeTerminal {
    // Cells start as '?' with an empty colour, so one that an update leaves out does not pass for
    // a drawn blank.
    std::vector<char32_t> glyphs = std::vector<char32_t>(screenColumns * screenRows, U'?');
    std::vector<std::string> colours = std::vector<std::string>(screenColumns * screenRows);
    int column = 0;
    int row = 0;
    std::string colour;
    std::string cursor;  // the last shape sequence
    int glyphsWritten = 0;

    // Only the glyph count starts afresh; cells, colour and cursor carry over, as partial updates
    // rely on them. Each handler returns the index just past the bytes it used.
    void play(std::string_view bytes) {
        glyphsWritten = 0;
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\x1b') {
                i = control(bytes, i);
            } else {
                i = glyph(bytes, i);
            }
        }
    }

    std::size_t control(std::string_view bytes, std::size_t start) {
        EXPECT_EQ(bytes.substr(start, 2), "\x1b[");
        // The search for the final byte starts after '[', which itself lies in the range 0x40 to
        // 0x7E and would end it at once.
        std::size_t end = start + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        const std::string sequence(bytes.substr(start, end - start + 1));
        const std::string parameters(bytes.substr(start + 2, end - start - 2));
        switch (bytes[end]) {
        // Positions are 1-based in the sequence and 0-based here: "9;31" gives row 8, column 30.
        // No parameters means the top left corner.
        case 'H':
            row = parameters.empty() ? 0 : std::stoi(parameters) - 1;
            column = parameters.empty() ? 0 : std::stoi(parameters.substr(parameters.find(';') + 1)) - 1;
            break;
        // The sequence is kept unparsed and replaces the one before, so a cell's full colour has
        // to arrive in a single sequence to match colourSequence.
        case 'm': colour = sequence; break;
        case 'J':
            EXPECT_EQ(parameters, "2");
            // Erased cells take the colour in force at that moment, and the cursor stays where it
            // is.
            std::fill(glyphs.begin(), glyphs.end(), U' ');
            std::fill(colours.begin(), colours.end(), colour);
            break;
        case 'h':
        case 'l': cursor = sequence; break;
        default: ADD_FAILURE() << "unexpected sequence " << sequence.substr(1);
        }
        return end + 1;
    }

    std::size_t glyph(std::string_view bytes, std::size_t start) {
        const auto lead = static_cast<unsigned char>(bytes[start]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // E2 95 90 gives 2, then 0x95, then 0x2550, the double horizontal line.
        auto value = static_cast<char32_t>(length == 1 ? lead : lead & (0x3F >> (length - 1)));
        for (std::size_t i = 1; i < length; ++i) value = (value << 6) | static_cast<char32_t>(bytes[start + i] & 0x3F);
        // There is no wrapping: after the last column a further glyph fails here, so an update has
        // to move the cursor before it starts another row.
        EXPECT_TRUE(column < screenColumns && row < screenRows);
        const auto at = static_cast<std::size_t>(row * screenColumns + column);
        glyphs[at] = value;
        colours[at] = colour;
        ++column;
        ++glyphsWritten;
        return start + length;
    }
};

// ASSERT leaves only this helper at the first wrong cell; the calling test goes on with its other
// checks.
void expectShows(const FakeTerminal& terminal, const TextConsole& console, ColourDepth depth) {
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < screenColumns; ++column) {
            const Cell& cell = cellAt(console, column, row);
            const auto at = static_cast<std::size_t>(row * screenColumns + column);
            ASSERT_EQ(terminal.glyphs[at], cp437ToUnicode(cell.ch)) << column << ',' << row;
            ASSERT_EQ(terminal.colours[at], colourSequence(cell.attr, depth)) << column << ',' << row;
        }
    }
}

// A framed window with text in several colours, the cursor inside it.
TextConsole sampleScreen() {
    TextConsole console;
    for (int column = 0; column < screenColumns; ++column) cellAt(console, column, 0) = Cell{205, 7};
    cellAt(console, 0, 0) = Cell{201, 7};
    // Window corners are 1-based screen positions, whereas cellAt counts from 0.
    setWindow(console, 29, 8, 52, 12);
    setTextBackground(console, 1);
    setTextColor(console, 14);
    clearWindow(console);
    writeText(console, " Data Manipulation \x1a");
    // Relative to the window: column 29 + 3 - 2 = 30 and row 8 + 2 - 2 = 8, counted from 0, which
    // the tests below expect.
    gotoXY(console, 3, 2);
    console.cursorShape = CursorShape::block;
    return console;
}

TEST(ScreenUpdate, FirstUpdateDrawsEveryCellInItsColoursAndPlacesTheCursor) {
    for (ColourDepth depth : {ColourDepth::eight, ColourDepth::sixteen, ColourDepth::trueColour}) {
        const TextConsole console = sampleScreen();
        ShownScreen shown;
        FakeTerminal terminal;
        terminal.play(screenUpdate(shown, console, depth, cursorSequences));
        EXPECT_EQ(terminal.glyphsWritten, screenColumns * screenRows);
        expectShows(terminal, console, depth);
        EXPECT_EQ(terminal.column, 30);  // window column 3 of a window at screen column 29, 0-based
        EXPECT_EQ(terminal.row, 8);
        EXPECT_EQ(terminal.cursor, cursorSequences.block);
    }
}

TEST(ScreenUpdate, LaterUpdatesSendOnlyTheChangedCells) {
    TextConsole console = sampleScreen();
    ShownScreen shown;
    FakeTerminal terminal;
    terminal.play(screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences));

    // With nothing changed not even a cursor sequence may be sent.
    EXPECT_EQ(screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences), "");

    cellAt(console, 10, 3) = Cell{'x', 0x4F};
    cellAt(console, 11, 3) = Cell{179, 0x4F};
    // The bottom right cell leaves the terminal's column past the edge, so the position checks
    // below also prove that the cursor is brought back.
    cellAt(console, 79, 24) = Cell{219, 0x71};
    const std::string update = screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences);
    terminal.play(update);
    EXPECT_EQ(terminal.glyphsWritten, 3);
    expectShows(terminal, console, ColourDepth::sixteen);
    // The cursor is hidden while cells are drawn and shown again after.
    EXPECT_EQ(update.substr(0, cursorSequences.hidden.size()), cursorSequences.hidden);
    EXPECT_EQ(terminal.cursor, cursorSequences.block);
    EXPECT_EQ(terminal.column, 30);
    EXPECT_EQ(terminal.row, 8);
}

TEST(ScreenUpdate, CursorChangesAloneSendOnlyTheCursor) {
    TextConsole console = sampleScreen();
    ShownScreen shown;
    FakeTerminal terminal;
    terminal.play(screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences));

    gotoXY(console, 5, 1);
    console.cursorShape = CursorShape::underline;
    terminal.play(screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences));
    EXPECT_EQ(terminal.glyphsWritten, 0);
    // 29 + 5 - 2 = 32, and the row is 8 + 1 - 2 = 7.
    EXPECT_EQ(terminal.column, 32);
    EXPECT_EQ(terminal.row, 7);
    EXPECT_EQ(terminal.cursor, cursorSequences.underline);

    console.cursorShape = CursorShape::hidden;
    // Hiding sends that one sequence and no cursor move.
    EXPECT_EQ(screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences), cursorSequences.hidden);
}

TEST(ScreenUpdate, AnUnknownTerminalIsClearedAndRedrawnWhole) {
    const TextConsole console = sampleScreen();
    ShownScreen shown;
    screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences);
    // The recorded cells still equal the console's, so the flag alone must force the redraw.
    shown.valid = false;  // a resize or a return from the shell
    FakeTerminal terminal;
    const std::string update = screenUpdate(shown, console, ColourDepth::sixteen, cursorSequences);
    // The colour is reset before the clear, so that the screen is not erased in a leftover
    // background.
    EXPECT_NE(update.find("\x1b[0m\x1b[H\x1b[2J"), std::string::npos);
    terminal.play(update);
    EXPECT_EQ(terminal.glyphsWritten, screenColumns * screenRows);
    EXPECT_EQ(terminal.cursor, cursorSequences.block);
}

TEST(SizeNotice, WrapsAtTheTerminalWidth) {
    EXPECT_EQ(sizeNoticeLines(100, 20),
              std::vector<std::string>{"MORVALE needs a terminal of at least 80 x 25 characters; this one is 100x20."});
    // The first line is 56 characters long; " this" would make it 61, over the limit of 60.
    EXPECT_EQ(
        sizeNoticeLines(60, 20),
        (std::vector<std::string>{"MORVALE needs a terminal of at least 80 x 25 characters;", "this one is 60x20."}));
    // At width 7 "characters;" is longer than a line and has to be broken, so the check on the
    // joined text looks only at the closing words, which fit whole.
    for (int width : {7, 12, 30}) {
        std::string joined;
        for (const std::string& line : sizeNoticeLines(width, 30)) {
            EXPECT_LE(static_cast<int>(line.size()), width) << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_NE(joined.find("this one is " + std::to_string(width) + "x30."), std::string::npos) << joined;
    }
    // The text needs far more than two lines of 12, so the height caps the count.
    EXPECT_EQ(sizeNoticeLines(12, 2).size(), 2u);
    EXPECT_TRUE(sizeNoticeLines(0, 0).empty());
}

}  // namespace
}  // namespace morvale
