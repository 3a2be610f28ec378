// The graphics screen as the bytes that show it on a terminal, drawn by
// libchafa in pixels or in Unicode block symbols, scaled to the terminal
// and centred. Pure; the host writes the bytes.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/picture_mode.h"
#include "platform/terminal/screen_update.h"
#include "platform/terminal/session.h"

namespace morvale {

struct PictureTarget {
    PictureMode mode = PictureMode::symbols;
    ColourDepth depth = ColourDepth::eight;  // of the symbols' colours
    TerminalSize size{};                     // in cells
    CellPixels cell;                         // unknown: cells twice as tall as wide
    bool operator==(const PictureTarget&) const = default;
};

// Where the picture goes, in cells from the upper left (0-based).
struct PicturePlace {
    int column, row, columns, rows;
    bool operator==(const PicturePlace&) const = default;
};

// The largest box of the screen's 4:3 shape, whatever the mode's pixels. Pixels
// leave the bottom row free, so that the cursor below the image never scrolls.
PicturePlace placePicture(const PictureTarget& target);

// The picture at another size. Each pixel takes, of the colours it covers,
// the one used least in the whole picture, the background (the most used)
// only where it covers nothing else: thin lines, and the curves over a grid,
// survive the shrinking that block symbols need.
Framebuffer shrinkKeepingLines(const Framebuffer& picture, int width, int height);

// The picture alone, from the reset colours back to them.
std::string pictureText(const Framebuffer& picture, const PictureTarget& target);

// What the terminal shows of the graphics screen.
struct ShownPicture {
    bool onScreen = false;
    PictureTarget target;
    Framebuffer picture;
};

// The whole screen again when the picture or the terminal changed, else nothing.
std::string pictureUpdate(ShownPicture& shown, const Framebuffer& picture, const PictureTarget& target,
                          const CursorSequences& cursor);

// What takes the picture away before the text screen is redrawn in full.
std::string pictureLeave(ShownPicture& shown);

}  // namespace morvale
