/*
 * Tests the file picker from its parts up to the whole: expanding and matching masks, scanning a
 * directory, then pickFile itself, run in the harness on real files in a ScratchDir. pickFile
 * returns the key that ended it and replaces the pattern with the full path of the chosen file.
 * Its list comes in pages of ten lines, and the tests read text and attributes from the screen at
 * each wait, where wait n is the state after n keys. A single match is chosen without a wait, so
 * tests that need the list create several files.
 */
#include "screen/picker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "dataset/scratch_dir.h"
#include "platform/file_search.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

// Screen positions of the list window opened at (3, 2): line n is row 2 + n,
// its text starts in column 5.
constexpr int textColumn = 5;
// Lines count from 1, because row 2 holds the frame and the title.
int lineRow(int line) { return 2 + line; }

std::vector<std::string> names(const std::vector<FileEntry>& files) {
    std::vector<std::string> result;
    for (const FileEntry& f : files) result.push_back(f.name);
    return result;
}

// The expected directory is absolute and ends in a slash. An empty name becomes "*.*", a name
// without extension gets ".*" and a bare extension gets a leading "*". A pattern that names an
// existing directory means the files in it, so ".." gives the parent with "*.*", while "trees" is
// taken as a file name. A missing directory is no error at this stage.
TEST(FileMask, ExpandedAgainstTheCurrentDirectory) {
    ScratchDir d;
    fs::create_directory(d.path() / "sub");
    const std::string top = d.slash();
    const std::string sub = top + "sub/";
    CurrentDirectory inSub(d.path() / "sub");
    const struct {
        std::string pattern, directory, name;
    } cases[] = {
        {"*.dat", sub, "*.dat"},
        {"", sub, "*.*"},
        {"..", top, "*.*"},
        {"../", top, "*.*"},
        {"./x/../*.dat", sub, "*.dat"},
        {"trees", sub, "trees.*"},
        {".dat", sub, "*.dat"},
        {top + "sub", sub, "*.*"},
        {"../sub/A?.Txt", sub, "A?.Txt"},
        {"missing/*.dat", sub + "missing/", "*.dat"},
    };
    for (const auto& c : cases) {
        const FileMask mask = expandMask(c.pattern);
        EXPECT_EQ(mask.directory, c.directory) << c.pattern;
        EXPECT_EQ(mask.name, c.name) << c.pattern;
    }
}

// "*.*" also matches names without a dot, and "trees.*" matches "trees" itself but not "treesx". A
// "?" stands for exactly one character, so "a?c.*" takes "abc.txt" and refuses "ac.txt".
TEST(FileMask, MatchingIgnoresCase) {
    const struct {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"GAS.DAT", "*.dat", true},   {"gas.dat", "*.DAT", true},
        {"x.data", "*.dat", false},   {"x.dat.bak", "*.dat", false},
        {"README", "*.*", true},      {"a.b.c", "*.*", true},
        {"trees", "trees.*", true},   {"trees.nwk", "trees.*", true},
        {"treesx", "trees.*", false}, {"abc.txt", "a?c.*", true},
        {"ac.txt", "a?c.*", false},   {"data1.dat", "d*1.dat", true},
        {"d.dat", "d*1.dat", false},  {"x", "*", true},
    };
    for (const auto& c : cases) EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

// What counts is what a link leads to: the link to b.dat is listed, while the links to a directory
// and to nothing are left out, like the directory and the pipe themselves.
TEST(FileSearch, ListsOnlyVisibleRegularFiles) {
    ScratchDir d;
    d.write("b.dat");
    d.write("A.DAT");
    d.write(".hidden.dat");
    d.write("c.txt");
    fs::create_directory(d.path() / "dir.dat");
    fs::create_directory_symlink(d.path() / "dir.dat", d.path() / "link.dat");
    fs::create_symlink(d.path() / "b.dat", d.path() / "alias.dat");
    fs::create_symlink(d.path() / "gone", d.path() / "broken.dat");
    mkfifo((d.path() / "pipe.dat").c_str(), 0600);

    std::vector<FileEntry> files = scanDirectory(expandMask(d.slash() + "*.dat"));
    // The file system promises no order, so the list is sorted before it is compared.
    sortFileList(files);
    EXPECT_EQ(names(files), (std::vector<std::string>{"A.DAT", "alias.dat", "b.dat"}));
}

TEST(FileSearch, SizeAndTime) {
    ScratchDir d;
    const std::time_t when = localTime(1991, 3, 5, 14, 7);
    d.write("one.dat", "12345", when);
    const std::vector<FileEntry> files = scanDirectory(expandMask(d.slash()));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].size, 5);
    EXPECT_EQ(files[0].modified, when);
}

TEST(FileSearch, MissingOrUnusableDirectoriesGiveNothing) {
    ScratchDir d;
    const std::string file = d.write("plain.dat");
    EXPECT_TRUE(scanDirectory(expandMask(d.slash() + "nowhere/*.*")).empty());
    // Here a plain file stands where the path needs a directory.
    EXPECT_TRUE(scanDirectory(expandMask(file + "/*.*")).empty());
    if (geteuid() != 0) {  // permissions do not bind root
        fs::create_directory(d.path() / "locked");
        d.write("locked/x.dat");
        fs::permissions(d.path() / "locked", fs::perms::none);
        EXPECT_TRUE(scanDirectory(expandMask(d.slash() + "locked/*.dat")).empty());
        // Gives access back so that the file inside can be deleted afterwards.
        fs::permissions(d.path() / "locked", fs::perms::owner_all);
    }
}

TEST(FileSearch, AtMost512FilesSortedByteByByte) {
    ScratchDir d;
    std::set<std::string> written;
    // write returns the full path, and cutting off the directory leaves the bare name.
    for (int i = 0; i < 600; ++i) written.insert(d.write("f" + std::to_string(i) + ".dat").substr(d.slash().size()));
    std::vector<FileEntry> files = scanDirectory(expandMask(d.slash() + "*.dat"));
    sortFileList(files);
    // Which 512 of the 600 files are kept depends on the order the file system delivers them in.
    // The test therefore checks the count, the order and that the names are real, but not which
    // ones they are.
    ASSERT_EQ(files.size(), maxListedFiles);
    EXPECT_TRUE(std::is_sorted(files.begin(), files.end(),
                               [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; }));
    for (const FileEntry& f : files) EXPECT_TRUE(written.count(f.name)) << f.name;

    // Bytes compare as unsigned values: capitals come before small letters, a prefix before the
    // longer name, and 0xE9 last, where a signed comparison would put it first.
    std::vector<FileEntry> mixed{{0, 0, "b"}, {0, 0, "abc"}, {0, 0, "B"}, {0, 0, "ab"}, {0, 0, "\xE9"}, {0, 0, "a"}};
    sortFileList(mixed);
    EXPECT_EQ(names(mixed), (std::vector<std::string>{"B", "a", "ab", "abc", "b", "\xE9"}));
}

// returned is false when the run did not finish, and the key is then still kcNone.
struct Picked {
    KeyCode key;
    std::string pattern;
    bool returned;
};

// pickFile changes this copy of the pattern, so the copy handed back holds the chosen path.
Picked pick(Harness& h, std::string pattern) {
    KeyCode key = kcNone;
    const bool returned = h.run([&](Workspace& ws) { key = pickFile(ws.screen, 3, 2, pattern); });
    return {key, pattern, returned};
}

TEST(Picker, OneMatchIsChosenAtOnce) {
    ScratchDir d;
    d.write("Trees.DAT");
    d.write("notes.txt");
    // No key is queued, so the pick has to finish on its own. The path comes back with the
    // capitals of the name on disk, not those of the mask.
    Harness h;
    const Picked p = pick(h, d.slash() + "*.dat");
    EXPECT_TRUE(p.returned);
    EXPECT_TRUE(h.waits().empty());
    EXPECT_EQ(p.key, kcEnter);
    EXPECT_EQ(p.pattern, d.slash() + "Trees.DAT");

    CurrentDirectory here(d.path());
    Harness exact;
    EXPECT_EQ(pick(exact, "./notes.txt").pattern, d.slash() + "notes.txt");

    fs::create_directory(d.path() / "real");
    d.write("real/target.dat");
    fs::create_symlink(d.path() / "real" / "target.dat", d.path() / "alias.dat");
    Harness linked;
    // A symbolic link is followed: the result is the path of its target.
    EXPECT_EQ(pick(linked, "alias.dat").pattern, d.slash() + "real/target.dat");
}

TEST(Picker, NoMatchingFiles) {
    ScratchDir d;
    Harness h;
    h.press(keys::enter);
    const Picked p = pick(h, d.slash() + "nothing/*.dat");
    // Enter only closes the message. The caller gets kcEsc, which tells it that no file was
    // chosen.
    EXPECT_EQ(p.key, kcEsc);
    ASSERT_EQ(h.waits().size(), 1u);
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(4, 3, 17), "No matching files");
    EXPECT_TRUE(s.row(24).find("Press any key to continue") != std::string::npos);
    EXPECT_EQ(h.screen().row(3), ScreenShot{TextConsole{}}.row(3));  // the window is gone
}

// A line is 39 columns wide: 8 for the name, a blank, 3 for the extension, 9 for the size, 11 for
// the date and 7 for the time. Parts that are too long end in "~", so "averylongname" becomes
// "averylo~" and "data" becomes "da~". The files appear in byte order, which puts README first.
TEST(Picker, LineLayout) {
    ScratchDir d;
    d.write("TREES.DAT", std::string(1234, 'x'), localTime(1991, 3, 5, 14, 7));
    d.write("averylongname.data", "", localTime(2009, 12, 25, 9, 30));
    d.write("README", "abc", localTime(2024, 1, 31, 0, 5));
    Harness h;
    h.press(keys::esc);
    const Picked p = pick(h, d.slash());
    EXPECT_EQ(p.key, kcEsc);
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(textColumn, lineRow(1), 39), "README              3  31-Jan-24   0:05");
    EXPECT_EQ(s.text(textColumn, lineRow(2), 39), "TREES    DAT     1234   5-Mar-91  14:07");
    EXPECT_EQ(s.text(textColumn, lineRow(3), 39), "averylo~ da~        0  25-Dec-09   9:30");
    // The first line starts out highlighted, the others have the plain attribute.
    EXPECT_EQ(s.attr(textColumn, lineRow(1)), 0x1F);
    EXPECT_EQ(s.attr(textColumn, lineRow(2)), 0x02);
    // The title is the mask with a blank on both sides, cut to 41 characters and centred in a
    // window 43 wide. At full length it starts at column 3 + (43 - 41) / 2 = 4.
    const std::string title = (" " + d.slash() + "*.* ").substr(0, 41);
    const int length = static_cast<int>(title.size());
    EXPECT_EQ(s.text(3 + (43 - length) / 2, 2, length), title);
}

TEST(Picker, YearsOutsideThe1900s) {
    const struct {
        int year;
        const char* shown;
    } cases[] = {{1899, "31-Dec-99"}, {1850, "31-Dec-50"}, {2150, "31-Dec-50"}};
    for (const auto& c : cases) {
        Harness h;
        h.run([&](Workspace& ws) {
            openPopup(ws.screen, {3, 2, 45, 13}, "", {14, 15});
            // The entry is made up and drawn directly, so no file has to carry such a date. The
            // year is shown by its last two digits, which makes 1850 and 2150 look alike.
            drawFileLine(ws.screen, {localTime(c.year, 12, 31, 23, 59), 7, "OLD.DAT"}, 1);
        });
        EXPECT_EQ(h.screen().text(textColumn + 21, lineRow(1), 18), std::string("  ") + c.shown + "  23:59") << c.year;
    }
}

// A file of the size given (sparse: nothing is written), changed on 1 June 2020 at 8:15.
void writeSizedFile(const ScratchDir& d, const std::string& name, long long size) {
    d.write(name);
    fs::resize_file(d.path() / name, static_cast<std::uintmax_t>(size));
    // The time is set last, because writing and resizing the file change it.
    const std::time_t when = localTime(2020, 6, 1, 8, 15);
    const utimbuf times{when, when};
    utime((d.path() / name).c_str(), &times);
}

TEST(Picker, HugeSizesDoNotBreakTheWindow) {
    ScratchDir d;
    // Two files, since a single one would be chosen without showing the list.
    for (const char* name : {"a.dat", "b.dat"}) writeSizedFile(d, name, 12'345'678'901LL);
    Harness h;
    h.press({keys::down, keys::esc});
    pick(h, d.slash());
    const ScreenShot& s = h.wait(1);
    EXPECT_EQ(s.text(textColumn, lineRow(1), 3), "a  ");  // nothing scrolled
    // Eleven digits stretch the line to 42 columns. The window has room for 40, so the last two,
    // the minutes, are lost.
    EXPECT_EQ(s.text(textColumn, lineRow(2), 40), "b        dat 12345678901   1-Jun-20   8:");
    EXPECT_EQ(s.ch(textColumn + 40, lineRow(2)), 186);  // cut at the window's edge
}

// A 9-digit size makes a line of 40 columns, which ends in the window's last
// column: written whole on every line, the last of the page too.
TEST(Picker, NineDigitSizesKeepTheWholeTime) {
    ScratchDir d;
    for (int i = 0; i < 10; ++i) writeSizedFile(d, "a" + std::to_string(i) + ".dat", 123'456'789);
    Harness h;
    // Up from the first line wraps to the tenth, so the bottom line is drawn again with the
    // highlight. Writing its last column is the case that could scroll the window.
    h.press({keys::up, keys::esc});
    pick(h, d.slash());
    for (std::size_t wait : {0u, 1u}) {
        const ScreenShot& s = h.wait(wait);
        for (int line = 1; line <= 10; ++line) {
            EXPECT_EQ(s.text(textColumn, lineRow(line), 40),
                      "a" + std::to_string(line - 1) + "       dat 123456789   1-Jun-20   8:15")
                << "wait " << wait << ", line " << line;
        }
        EXPECT_EQ(s.ch(3, 13), 200);  // the frame's lower left corner: nothing scrolled
    }
    EXPECT_EQ(h.wait(1).attr(textColumn + 39, lineRow(10)), 0x1F);  // the highlight reaches the last column
    EXPECT_EQ(h.wait(1).attr(textColumn + 39, lineRow(1)), 0x02);
}

TEST(Picker, PagesOf25Files) {
    ScratchDir d;
    // The leading zero makes byte order the same as numeric order. 25 files give pages of 10, 10
    // and 5.
    for (int i = 0; i < 25; ++i) d.write("f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".dat");
    Harness h;
    // The expectations below are numbered by keys handled: wait 1 follows the first PgUp, wait 2
    // the PgDn after it.
    h.press({keys::pageUp, keys::pageDown, keys::down,    keys::pageDown, keys::up,      keys::pageDown, keys::down,
             keys::down,   keys::down,     keys::down,    keys::down,     keys::up,      keys::pageUp,   keys::up,
             keys::down,   keys::ch('P'),  keys::ch('Q'), keys::ch('I'),  keys::ch('H'), keys::enter});
    const Picked p = pick(h, d.slash() + "*.DAT");
    auto shown = [&](std::size_t wait, int line) { return h.wait(wait).text(textColumn, lineRow(line), 3); };
    // Gives the line with the highlight, or 0 if there is none.
    auto highlighted = [&](std::size_t wait) {
        for (int line = 1; line <= 10; ++line) {
            if (h.wait(wait).attr(textColumn, lineRow(line)) == 0x1F) return line;
        }
        return 0;
    };
    EXPECT_EQ(shown(0, 1), "f00");
    EXPECT_EQ(shown(0, 10), "f09");
    EXPECT_EQ(shown(1, 1), "f00");  // PgUp on the first page keeps it
    EXPECT_EQ(highlighted(1), 1);
    EXPECT_EQ(shown(2, 1), "f10");
    EXPECT_EQ(highlighted(3), 2);
    EXPECT_EQ(shown(4, 1), "f20");  // third page: five entries, the rest cleared
    EXPECT_EQ(h.wait(4).text(textColumn, lineRow(6), 3), "   ");
    EXPECT_EQ(highlighted(5), 5);   // Up on the first line: the last entry of the page
    EXPECT_EQ(shown(6, 1), "f20");  // PgDn on the last page keeps it
    EXPECT_EQ(highlighted(6), 1);
    EXPECT_EQ(highlighted(10), 5);
    EXPECT_EQ(highlighted(11), 1);  // Down on the fifth and last: the first
    EXPECT_EQ(highlighted(12), 5);
    EXPECT_EQ(shown(13, 1), "f10");
    EXPECT_EQ(highlighted(14), 10);  // Up on the first line of a full page: the tenth
    EXPECT_EQ(highlighted(15), 1);
    EXPECT_EQ(highlighted(16), 2);   // the letters act as the keys: P down
    EXPECT_EQ(shown(17, 1), "f20");  // Q next page
    EXPECT_EQ(shown(18, 1), "f10");  // I previous page
    EXPECT_EQ(highlighted(19), 10);  // H up
    EXPECT_EQ(p.key, kcEnter);
    // The tenth line of the second page is file 10 + 9 = 19, counting from 0.
    EXPECT_EQ(p.pattern, d.slash() + "f19.dat");
}

}  // namespace
}  // namespace morvale::test
