/*
 * Checks how a column name is written in generated C and Python: bare when it is plain, otherwise
 * as a quoted literal with escapes.
 */
#include "export/name_literals.h"

#include <gtest/gtest.h>

namespace morvale {
namespace {

struct NameCase {
    std::string name;
    std::string c;
    std::string python;
};

TEST(NameLiterals, PlainNamesStayAndOthersBecomeEscapedLiterals) {
    // C escapes work byte by byte in octal, Python's by code point, so ö is \303\266 in one and
    // \xf6 in the other. The invalid byte FF is escaped by its value. The raw strings need the
    // delimiter x because some contain )" themselves.
    const std::vector<NameCase> cases = {
        {"stack loss", "stack loss", "stack loss"},
        {"Air.Flow (m3/h)", R"x("Air.Flow (m3\057h)")x", R"x('Air.Flow (m3\x2fh)')x"},
        {"*/ x /*", R"x("\052\057 x \057\052")x", R"x('\x2a\x2f x \x2f\x2a')x"},
        {"a\"\"\"b", R"x("a\"\"\"b")x", R"x('a\"\"\"b')x"},
        {"it's", R"x("it\047s")x", R"x('it\'s')x"},
        {"back\\slash\n", R"x("back\\slash\n")x", R"x('back\\slash\n')x"},
        {std::string("nul\0", 4), R"x("nul\000")x", R"x('nul\x00')x"},
        {"?\?/", R"x("\077\077\057")x", R"x('\x3f\x3f\x2f')x"},
        {"H\xC3\xB6he", R"x("H\303\266he")x", R"x('H\xf6he')x"},
        {"\xE2\x80\xAE", R"x("\342\200\256")x", R"x('\u202e')x"},
        {"\xF0\x9F\x8C\xB2", R"x("\360\237\214\262")x", R"x('\U0001f332')x"},
        {"\xFF", R"x("\377")x", R"x('\xff')x"},
        {"", R"x("")x", "''"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(cNameText(c.name), c.c) << c.name;
        EXPECT_EQ(pythonNameText(c.name), c.python) << c.name;
    }
}

}  // namespace
}  // namespace morvale
