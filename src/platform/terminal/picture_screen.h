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

// The largest box that keeps the picture's shape. Pixels leave the bottom
// row free, so that the cursor below the image never scrolls the screen.
PicturePlace placePicture(int width, int height, const PictureTarget& target);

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
