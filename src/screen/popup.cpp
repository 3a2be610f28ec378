/*
 * Keeps a stack of framed windows, linked from the top one down, each owning the one before it.
 * Opening a window redraws the old top with a single line, saves the console state and the covered
 * cells, and draws a double frame; closing undoes this in reverse. Between calls the console's
 * window is expected to be the interior of the top pop-up, because closing and reframing find the
 * frame by growing that window. The text helpers write inside it.
 */
#include "screen/popup.h"

#include <algorithm>

namespace morvale {

ConsoleState saveConsoleState(const TextConsole& console) {
    return {console.windowMin, console.windowMax, console.cursorX, console.cursorY, console.textAttr};
}

void restoreConsoleState(TextConsole& console, const ConsoleState& state) {
    // The saved bounds are 0-based and setWindow takes 1-based ones. The window comes before the
    // cursor, whose position is relative to it.
    setWindow(console, state.windowMin.column + 1, state.windowMin.row + 1, state.windowMax.column + 1,
              state.windowMax.row + 1);
    gotoXY(console, state.cursorX, state.cursorY);
    console.textAttr = state.textAttr;
}

// Draws along the edges of the current window, then shrinks the window to the interior.
void drawFrame(TextConsole& console, std::string_view title, const BoxSet& box, FrameColours colours) {
    const std::uint8_t frameAttr = colours.frame;
    const int w = windowWidth(console);
    const int h = windowHeight(console);
    videoFill(console, 1, 1, 1, box[0], frameAttr);
    videoFill(console, 2, 1, w - 2, box[1], frameAttr);
    videoFill(console, w, 1, 1, box[2], frameAttr);
    // The title leaves the corners free; the lower limit keeps a tiny window from turning into a
    // huge unsigned length.
    const std::string_view shown = title.substr(0, static_cast<std::size_t>(std::max(w - 2, 0)));
    // Centres the title: 13 characters in a width of 43 start at column 16, with 15 columns on
    // either side.
    videoWriteText(console, (w - static_cast<int>(shown.size())) / 2 + 1, 1, shown, colours.title);
    for (int r = 2; r <= h - 1; ++r) {
        videoFill(console, 1, r, 1, box[3], frameAttr);
        videoFill(console, w, r, 1, box[4], frameAttr);
    }
    videoFill(console, 1, h, 1, box[5], frameAttr);
    videoFill(console, 2, h, w - 2, box[6], frameAttr);
    videoFill(console, w, h, 1, box[7], frameAttr);
    // Adds one for the 1-based call and one to step inside. For a frame over columns 10..30 the
    // bounds are 9 and 29, and the interior becomes 11..29.
    setWindow(console, console.windowMin.column + 2, console.windowMin.row + 2, console.windowMax.column,
              console.windowMax.row);
}

// The reverse of the shrinking in drawFrame, held to the screen: an interior of 11..29 grows back
// to 10..30.
void growWindow(TextConsole& console) {
    setWindow(console, std::max(console.windowMin.column, std::uint8_t{1}),
              std::max(console.windowMin.row, std::uint8_t{1}), std::min(console.windowMax.column + 2, screenColumns),
              std::min(console.windowMax.row + 2, screenRows));
}

void reframeTop(Screen& screen, bool active) {
    const PopupWindow* top = screen.topPopup.get();
    if (!top) return;
    TextConsole& console = screen.console();
    // Growing and drawing both change the window, so the caller's window, cursor and colours are
    // put back at the end.
    const ConsoleState inside = saveConsoleState(console);
    growWindow(console);
    if (active) {
        drawFrame(console, top->title, doubleLineBox, {top->titleAttr, top->frameAttr});
    } else {
        drawFrame(console, top->title, singleLineBox, {top->frameAttr, top->frameAttr});
    }
    restoreConsoleState(console, inside);
}

// Drops the windows without giving back the cells they cover.
void initPopups(Screen& screen) { screen.topPopup.reset(); }

void openPopup(Screen& screen, FrameRect frame, std::string_view title, FrameColours colours) {
    TextConsole& console = screen.console();
    title = title.substr(0, std::min(title.size(), maxTitleLength));
    // Comes before the new window is set, while the current one is still the old top's interior.
    reframeTop(screen, false);
    auto window = std::make_unique<PopupWindow>();
    window->previous = std::move(screen.topPopup);
    window->savedState = saveConsoleState(console);
    window->title = std::string(title);
    window->titleAttr = colours.title;
    window->frameAttr = colours.frame;
    setWindow(console, frame.x1, frame.y1, frame.x2, frame.y2);
    // The cells must be saved with the window on the full frame and before the frame is drawn over
    // them.
    saveWindowCells(console, window->savedCells);
    drawFrame(console, title, doubleLineBox, colours);
    screen.topPopup = std::move(window);
}

void closePopup(Screen& screen) {
    if (!screen.topPopup) return;
    TextConsole& console = screen.console();
    std::unique_ptr<PopupWindow> window = std::move(screen.topPopup);
    // The saved cells include those under the frame, so the window has to cover it again.
    growWindow(console);
    restoreWindowCells(console, window->savedCells);
    restoreConsoleState(console, window->savedState);
    screen.topPopup = std::move(window->previous);
    // Comes last: the restored cells hold the single-line frame drawn at opening, and the restored
    // window is the interior this call grows from.
    reframeTop(screen, true);
}

void writeAt(Screen& screen, int x, int y, std::string_view text) {
    gotoXY(screen.console(), x, y);
    writeText(screen.console(), text);
}

void writeClipped(Screen& screen, int x, int y, int width, std::string_view text) {
    writeAt(screen, x, y, text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
}

void writeToEdge(Screen& screen, int x, int y, std::string_view text) {
    TextConsole& console = screen.console();
    const auto room = static_cast<std::size_t>(std::max(windowWidth(console) - x + 1, 0));
    if (room == 0) return;
    const std::string_view shown = text.substr(0, room);
    // A text that stops short of the edge cannot wrap, so the ordinary output is enough.
    if (shown.size() < room) {
        writeAt(screen, x, y, shown);
        return;
    }
    // With 40 columns of room, 39 characters go through the console and the fortieth is put
    // straight into its cell in the current attribute.
    writeAt(screen, x, y, shown.substr(0, room - 1));
    videoWriteText(console, x + static_cast<int>(room) - 1, y, shown.substr(room - 1), console.textAttr);
}

void setColors(Screen& screen, TextColours colours) {
    setTextColor(screen.console(), colours.foreground);
    setTextBackground(screen.console(), colours.background);
}

void clearWindow(Screen& screen) { clearWindow(screen.console()); }

}  // namespace morvale
