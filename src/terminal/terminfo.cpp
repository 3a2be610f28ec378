// The one place that includes curses: only its terminal descriptions are used.
#include "terminal/terminfo.h"

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace morvale {

namespace {

// Padding ("$<5>") is for terminals that need delays; it is not sent.
std::string withoutPadding(std::string text) {
    for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        text.erase(at, end - at + 1);
    }
    return text;
}

std::string capability(const char* name, const char* fallback) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return fallback;
    return withoutPadding(value);
}

// The cursor style sequence with its shape number (0 the terminal's own,
// 2 steady block, 4 steady underline); empty where the description has none.
std::string cursorStyle(int shape) {
    char* style = tigetstr("Ss");
    if (style == nullptr || style == reinterpret_cast<char*>(-1)) return "";
    return withoutPadding(tiparm(style, shape));
}

constexpr int ownShape = 0;
constexpr int steadyBlock = 2;
constexpr int steadyUnderline = 4;

// Where the description knows the cursor styles, the shapes are real ones;
// otherwise its visible and very visible cursors stand for them.
CursorSequences describedCursor() {
    const std::string visible = capability("cnorm", "");
    if (cursorStyle(ownShape).empty()) {
        return {capability("civis", ""), visible, capability("cvvis", visible.c_str()), visible};
    }
    return {capability("civis", ""), visible + cursorStyle(steadyUnderline), visible + cursorStyle(steadyBlock),
            visible + cursorStyle(ownShape)};
}

const CursorSequences standardCursor{"\x1b[?25l", "\x1b[?25h\x1b[4 q", "\x1b[?25h\x1b[2 q", "\x1b[?25h\x1b[0 q"};

}  // namespace

TerminalTraits readTerminalTraits() {
    int error = 0;
    const bool described = setupterm(nullptr, STDOUT_FILENO, &error) == OK;
    TerminalTraits traits;
    traits.cursor = described ? describedCursor() : standardCursor;
    traits.enterScreen = described ? capability("smcup", "") : "\x1b[?1049h";
    traits.leaveScreen = described ? capability("rmcup", "") : "\x1b[?1049l";
    traits.colours = described ? tigetnum("colors") : 8;
    if (described) del_curterm(cur_term);
    return traits;
}

}  // namespace morvale
