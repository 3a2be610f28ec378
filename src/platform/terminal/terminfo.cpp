// The one place that includes curses: only its terminal descriptions are used.
#include "platform/terminal/terminfo.h"

#include <unistd.h>

#include <curses.h>
#include <term.h>

namespace morvale {

namespace {

// Padding ("$<5>") is for terminals that need delays; it is not sent.
std::string withoutPadding(std::string text) {
    // The search resumes where the padding was cut out: "a$<5>b" becomes "ab". A "$<" without its
    // ">" stays as it is.
    for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) break;
        text.erase(at, end - at + 1);
    }
    return text;
}

std::string capability(const char* name, const char* fallback) {
    char* value = tigetstr(name);
    // tigetstr returns null for a capability the terminal lacks and -1 for a name that is no
    // string capability.
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return fallback;
    return withoutPadding(value);
}

}  // namespace

TerminalTraits readTerminalTraits() {
    int error = 0;
    // With an error pointer, setupterm returns on failure instead of ending the program; fixed
    // xterm-style sequences then stand in.
    const bool described = setupterm(nullptr, STDOUT_FILENO, &error) == OK;
    TerminalTraits traits;
    traits.cursor.hidden = described ? capability("civis", "") : "\x1b[?25l";
    traits.cursor.underline = described ? capability("cnorm", "") : "\x1b[?25h";
    // Terminals without cvvis get the underline cursor's sequence.
    traits.cursor.block = described ? capability("cvvis", traits.cursor.underline.c_str()) : "\x1b[?25h";
    traits.enterScreen = described ? capability("smcup", "") : "\x1b[?1049h";
    traits.leaveScreen = described ? capability("rmcup", "") : "\x1b[?1049l";
    traits.colours = described ? tigetnum("colors") : 8;
    // Freed only after the last lookup; the strings are already copied into traits.
    if (described) del_curterm(cur_term);
    return traits;
}

}  // namespace morvale
