// The graphics screen as the bytes that show it on a terminal, scaled to the
// terminal and centred: a sixel or kitty image, or Unicode block symbols
// whose foreground is the line or mark they cross, with the picture's texts
// written over them as characters. Pure; the host writes the bytes.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "terminal/colours.h"
#include "terminal/picture_mode.h"
#include "terminal/screen_update.h"
#include "terminal/session.h"

namespace morvale {

struct PictureTarget {
    PictureMode mode = PictureMode::symbols;
    ColourDepth depth = ColourDepth::eight;  // of the symbols' colours
    TerminalSize size{};                     // in cells
    CellPixels cell;                         // unknown: cells twice as tall as wide
    ImageLimit limit{};                      // of the images
    bool operator==(const PictureTarget&) const = default;
};

// Where the picture goes, in cells from the upper left (0-based).
struct PicturePlace {
    int column, row, columns, rows;
    bool operator==(const PicturePlace&) const = default;
};

// Symbols take the largest box of the screen's 4:3 shape; an image takes the
// cells its shownPictureSize covers. Images leave the bottom row free, so
// that the cursor below them never scrolls.
PicturePlace placePicture(const PictureTarget& target, const Framebuffer& picture);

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
