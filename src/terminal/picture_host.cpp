#include "terminal/picture_host.h"

#include "terminal/picture_probe.h"
#include "terminal/session.h"

namespace morvale {

namespace {

// Long enough for a terminal across a slow link; every terminal answers the
// device attributes at once, so the wait is normally short.
constexpr std::chrono::milliseconds replyTimeout{500};

}  // namespace

std::string askTerminalOnce(PictureHost& host) {
    if (host.asked) return {};
    host.asked = true;
    host.facts = terminalFacts();
    if (!worthAsking(host.facts)) return {};
    std::string received = askTerminal(replyTimeout);
    host.facts.replies = readTerminalReplies(received);
    return received;
}

void presentPicture(PictureHost& host, const Framebuffer& picture, TerminalSize size, ColourDepth depth,
                    const CursorSequences& cursor) {
    host.facts.windowCell = windowCellPixels();  // the font may have been resized
    const PictureMode mode = choosePictureMode(host.facts);
    const ImageLimit limit = mode == PictureMode::sixel ? host.facts.replies.sixelLimit : ImageLimit{};
    const PictureTarget target{mode, depth, size, cellPixels(host.facts), limit};
    const std::string update = pictureUpdate(host.shown, picture, target, cursor);
    if (!update.empty()) writeToTerminal(update);
}

bool leavePicture(PictureHost& host) {
    if (!host.shown.onScreen) return false;
    const std::string leaving = pictureLeave(host.shown);
    if (!leaving.empty()) writeToTerminal(leaving);
    return true;
}

}  // namespace morvale
