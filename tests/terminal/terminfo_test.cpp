#include "terminal/terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace morvale {
namespace {

// Sets TERM for one test and puts the caller's value back.
class TermVariable {
public:
    explicit TermVariable(const char* value) {
        if (const char* old = std::getenv("TERM")) previous_ = old;
        ::setenv("TERM", value, 1);
    }
    ~TermVariable() {
        if (previous_) {
            ::setenv("TERM", previous_->c_str(), 1);
        } else {
            ::unsetenv("TERM");
        }
    }
    TermVariable(const TermVariable&) = delete;
    TermVariable& operator=(const TermVariable&) = delete;

private:
    std::optional<std::string> previous_;
};

// Insert and overwrite mode must look different: where the terminal knows
// cursor styles, the underline and the block are real shapes, and the exit
// gives back the terminal's own shape rather than choosing one.
TEST(TerminalTraits, CursorShapes) {
    const struct {
        const char* term;
        CursorSequences cursor;
    } cases[] = {
        {"xterm-256color",
         {"\x1b[?25l", "\x1b[?12l\x1b[?25h\x1b[4 q", "\x1b[?12l\x1b[?25h\x1b[2 q", "\x1b[?12l\x1b[?25h\x1b[0 q"}},
        {"tmux", {"\x1b[?25l", "\x1b[34h\x1b[?25h\x1b[4 q", "\x1b[34h\x1b[?25h\x1b[2 q", "\x1b[34h\x1b[?25h\x1b[0 q"}},
        // No cursor styles: the console's own visible and very visible cursors.
        {"linux", {"\x1b[?25l\x1b[?1c", "\x1b[?25h\x1b[?0c", "\x1b[?25h\x1b[?8c", "\x1b[?25h\x1b[?0c"}},
        // No description at all: the standard sequences.
        {"no-such-terminal", {"\x1b[?25l", "\x1b[?25h\x1b[4 q", "\x1b[?25h\x1b[2 q", "\x1b[?25h\x1b[0 q"}},
    };
    for (const auto& c : cases) {
        const TermVariable term(c.term);
        const TerminalTraits traits = readTerminalTraits();
        EXPECT_EQ(traits.cursor.hidden, c.cursor.hidden) << c.term;
        EXPECT_EQ(traits.cursor.underline, c.cursor.underline) << c.term;
        EXPECT_EQ(traits.cursor.block, c.cursor.block) << c.term;
        EXPECT_EQ(traits.cursor.restore, c.cursor.restore) << c.term;
    }
}

}  // namespace
}  // namespace morvale
