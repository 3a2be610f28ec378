// The graphics screen on the real terminal: asks once what the terminal can
// show, then shows the framebuffer and takes it away again.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "platform/terminal/picture_screen.h"

namespace morvale {

struct PictureHost {
    bool asked = false;
    TerminalFacts facts;
    ShownPicture shown;
};

// Shows the picture where it is new or the terminal changed. Returns the
// bytes typed while the terminal was being asked, for the key decoder.
std::string presentPicture(PictureHost& host, const Framebuffer& picture, TerminalSize size, ColourDepth depth,
                           const CursorSequences& cursor);

// True when a picture was on the screen: the text screen is then redrawn in full.
bool leavePicture(PictureHost& host);

}  // namespace morvale
