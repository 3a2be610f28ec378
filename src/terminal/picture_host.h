// The graphics screen on the real terminal: asks once what the terminal can
// show, then shows the framebuffer and takes it away again.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "terminal/picture_screen.h"

namespace morvale {

struct PictureHost {
    bool asked = false;
    TerminalFacts facts;
    ShownPicture shown;
};

// The first time, asks the terminal what it can show. Returns the bytes that
// arrived meanwhile, keys among them, for the key decoder.
std::string askTerminalOnce(PictureHost& host);

// Shows the picture where it is new or the terminal changed.
void presentPicture(PictureHost& host, const Framebuffer& picture, TerminalSize size, ColourDepth depth,
                    const CursorSequences& cursor);

// True when a picture was on the screen: the text screen is then redrawn in full.
bool leavePicture(PictureHost& host);

}  // namespace morvale
