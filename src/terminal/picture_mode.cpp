/*
 * Turns the raw bytes a terminal sent back into facts and picks the picture mode from them.
 * readTerminalReplies walks the escape sequences and passes their contents to two readers, which
 * fill in one TerminalReplies and ignore what they don't recognise. choosePictureMode weighs that
 * record against the environment and falls back to symbols when a needed fact is missing.
 */
#include "terminal/picture_mode.h"

#include <charconv>
#include <vector>

namespace morvale {

const std::string_view pictureQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty: a one-pixel image, only queried
    "\x1b[16t"                                    // cell size in pixels
    "\x1b[?2;4;0S"                                // the largest sixel image
    "\x1b[>q"                                     // name and version
    "\x1b[c";                                     // device attributes

namespace {

// A field that doesn't start with a number becomes -1 instead of vanishing, so later fields keep
// their positions: "6;;8" gives 6, -1, 8.
std::vector<int> numbers(std::string_view text) {
    std::vector<int> values;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        int value = -1;
        std::from_chars(text.data(), text.data() + end, value);
        values.push_back(value);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return values;
}

void readControlSequence(std::string_view parameters, char final, TerminalReplies& replies) {
    if (final == 'c' && parameters.starts_with('?')) {
        replies.complete = true;
        for (const int attribute : numbers(parameters.substr(1))) replies.sixel = replies.sixel || attribute == 4;
    } else if (final == 'S' && parameters.starts_with('?')) {
        const std::vector<int> values = numbers(parameters.substr(1));
        // The second value is the status, 0 for success: "?2;0;800;480S" sets a limit of 800 x
        // 480.
        if (values.size() == 4 && values[0] == 2 && values[1] == 0 && values[2] > 0 && values[3] > 0) {
            replies.sixelLimit = {values[2], values[3]};
        }
    } else if (final == 't') {
        const std::vector<int> values = numbers(parameters);
        // The report names the height before the width: "6;16;8t" is a cell 8 wide and 16 high.
        if (values.size() == 3 && values[0] == 6 && values[1] > 0 && values[2] > 0) {
            replies.cell = {values[2], values[1]};
        }
    }
}

void readControlString(char introducer, std::string_view text, TerminalReplies& replies) {
    if (introducer == 'P' && text.starts_with(">|")) {
        text.remove_prefix(2);
        replies.multiplexer = replies.multiplexer || text.starts_with("tmux") || text.starts_with("screen");
    } else if (introducer == '_' && text.starts_with("Gi=31;")) {
        replies.kitty = text.substr(6) == "OK";
    }
}

}  // namespace

TerminalReplies readTerminalReplies(std::string_view bytes) {
    TerminalReplies replies;
    std::size_t at = 0;
    while ((at = bytes.find('\x1b', at)) != std::string_view::npos && at + 1 < bytes.size()) {
        const char kind = bytes[at + 1];
        if (kind == '[') {
            std::size_t end = at + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
            // A sequence cut off at the end of the bytes is left unread. askTerminal parses its
            // whole buffer again after each read, so the rest is picked up then.
            if (end == bytes.size()) break;
            readControlSequence(bytes.substr(at + 2, end - at - 2), bytes[end], replies);
            at = end + 1;
        } else if (kind == 'P' || kind == '_') {
            const std::size_t end = bytes.find("\x1b\\", at + 2);
            if (end == std::string_view::npos) break;
            readControlString(kind, bytes.substr(at + 2, end - at - 2), replies);
            at = end + 2;
        } else {
            // Steps over the escape alone, so that an Escape key typed just before a reply doesn't
            // hide the reply's own escape.
            at += 1;
        }
    }
    return replies;
}

bool worthAsking(const TerminalFacts& facts) {
    return !facts.multiplexer && !facts.term.starts_with("screen") && !facts.term.starts_with("tmux");
}

CellPixels cellPixels(const TerminalFacts& facts) {
    return facts.windowCell.known() ? facts.windowCell : facts.replies.cell;
}

PictureMode choosePictureMode(const TerminalFacts& facts) {
    const TerminalReplies& replies = facts.replies;
    if (!worthAsking(facts) || !replies.complete || replies.multiplexer || !cellPixels(facts).known()) {
        return PictureMode::symbols;
    }
    // A terminal offering both gets kitty images.
    if (replies.kitty) return PictureMode::kitty;
    if (replies.sixel) return PictureMode::sixel;
    return PictureMode::symbols;
}

}  // namespace morvale
