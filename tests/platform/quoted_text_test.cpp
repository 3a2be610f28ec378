/*
 * Checks the helpers that prepare arbitrary text for a message: finding the first byte that breaks
 * UTF-8, quoting with escapes and a length limit, and joining names up to a maximum. In the raw
 * string literals the backslashes are characters that the functions have to produce.
 */
#include "platform/quoted_text.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

// The offset counts bytes, not characters, and is empty when the whole text is valid.
struct Utf8Case {
    std::string text;
    std::optional<std::size_t> invalidAt;
};

TEST(QuotedText, FindsTheFirstByteThatIsNotUtf8) {
    const std::vector<Utf8Case> cases = {
        {"plain", std::nullopt},
        {"H\xC3\xB6he \xE2\x80\xAE \xF0\x9F\x8C\xB2", std::nullopt},
        {std::string("nul\0ok", 6), std::nullopt},
        {"Gr\xF6\xDF"
         "e",
         2},                      // Latin-1
        {"a\xC0\xAF", 1},         // an overlong "/"
        {"ab\xED\xA0\x80", 2},    // a surrogate
        {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
        {"abc\xE2\x80", 3},       // cut short
        {"\x80", 0},              // a continuation alone
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(invalidUtf8At(c.text), c.invalidAt) << c.text;
}

TEST(QuotedText, EscapesWhatATerminalActsOnAndCutsLongText) {
    // The explicit length keeps the NUL and what follows it, where a plain literal would end after
    // "a".
    EXPECT_EQ(quotedForMessage(std::string("a\0b\n\t\x1b[2J\x7f", 10)), R"("a\0b\n\t\x1b[2J\x7f")");
    EXPECT_EQ(quotedForMessage("\xC2\x9B"
                               "31m \xC3\xA9t\xC3\xA9 \"q\" \\"),
              R"("\u009b31m été \"q\" \\")");
    EXPECT_EQ(quotedForMessage("\xFF\xFEok"), R"("\xff\xfeok")");
    EXPECT_EQ(quotedForMessage(std::string(100, 'x'), 10), "\"xxxxxxxxxx...\" (100 bytes)");
    // A character is never cut in two.
    EXPECT_EQ(quotedForMessage("abc\xC3\xA9z", 4), "\"abc\xC3\xA9...\" (6 bytes)");
}

TEST(QuotedText, ListsNamesUpToABound) {
    EXPECT_EQ(quotedList({"a", "b\nc"}), R"("a", "b\nc")");
    EXPECT_EQ(quotedList({"a", "b", "c", "d"}, 2), R"("a", "b" and 2 more)");
    EXPECT_EQ(quotedList({}), "");
}

}  // namespace
}  // namespace morvale
