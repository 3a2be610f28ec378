/*
 * Runs a one-line editor over a string that is padded with blanks to its full length while it is
 * edited. Each key is read, filtered in numeric mode, and then applied to the text, the cursor
 * position and the scroll offset, which together decide what part of the text is shown. The edit
 * ends on a key such as Enter, Tab, Esc or a function key, or when Left or Right runs off the
 * text, and the caller gets that key to choose where to go next.
 */
#include "screen/editor.h"

#include <algorithm>

#include "screen/popup.h"

namespace morvale {

namespace {

constexpr char pad = ' ';
constexpr int beepFrequency = 100;
constexpr int beepMilliseconds = 250;

// Keys that cause no beep. The comparison leans on the order of KeyCode: kcNone, F1..F10, Enter
// and Tab are the values up to kcTab, so a code inserted among them becomes quiet and ends the
// edit too.
bool isQuiet(KeyCode code) {
    return code <= kcTab || code == kcUp || code == kcDown || code == kcEsc || code == kcPageUp || code == kcPageDown;
}

bool endsEdit(KeyCode code) { return code != kcNone && isQuiet(code); }

// The state of one edit. The text stays exactly maxLength characters long, so that at() is valid
// for positions 1..maxLength.
struct Field {
    Screen& screen;
    std::string& text;
    int width;
    int maxLength;
    int x;
    int y;
    // The cursor's 1-based position in the text.
    int pos = 1;
    // The 1-based position of the character shown in the leftmost column.
    int first = 1;
    bool insert = false;

    void redraw() {
        writeAt(screen, x, y,
                std::string_view(text).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width)));
    }

    void placeCursor() {
        int column = x + pos - first;
        // After typing in the last column the cursor is one past the visible part, and is shown on
        // the last column instead: with width 8, first 1 and pos 9 it stands at x + 7.
        if (pos - first == width) --column;
        int row = y;
        // A field running over the screen's right edge continues on the next row.
        while (column > screenColumns) {
            column -= screenColumns;
            ++row;
        }
        gotoXY(screen.console(), column, row);
    }

    char& at(int position) { return text[static_cast<std::size_t>(position - 1)]; }

    bool hasDotElsewhere() const {
        for (int i = 1; i <= maxLength; ++i) {
            if (i != pos && text[static_cast<std::size_t>(i - 1)] == '.') return true;
        }
        return false;
    }

    void deleteAt(int position) {
        text.erase(static_cast<std::size_t>(position - 1), 1);
        text.push_back(pad);
    }

    void type(char ch, bool overwrite) {
        if (pos == maxLength) {
            at(maxLength) = ch;
        } else if (insert && !overwrite) {
            // The last character is dropped first, so that the insertion keeps the length.
            text.pop_back();
            text.insert(static_cast<std::size_t>(pos - 1), 1, ch);
        } else {
            at(pos) = ch;
        }
        // Tested before pos advances, so the view scrolls one key late: with width 8 the eighth
        // character leaves first at 1, and the ninth, typed at pos 9, moves it to 2.
        if (pos == first + width) ++first;
        if (pos < maxLength) ++pos;
        redraw();
    }
};

void refuse(Screen& screen, KeyCode& code) {
    beep(screen, beepFrequency, beepMilliseconds);
    // With kcNone the key is neither typed nor beeped at again, and the edit goes on.
    code = kcNone;
}

}  // namespace

KeyCode editLine(Screen& screen, std::string& text, int width, int maxLength, int x, int y, EditMode mode) {
    maxLength = std::max(maxLength, 1);
    // This also cuts a text that is longer than maxLength.
    text.resize(static_cast<std::size_t>(maxLength), pad);
    Field field{screen, text, width, maxLength, x, y};
    field.redraw();
    KeyCode code = kcNone;
    bool leftField = false;  // Left at the start or Right at the end
    while (!leftField) {
        field.placeCursor();
        const CursorSetting waiting = field.insert ? CursorSetting::block : CursorSetting::normal;
        const KeyPress key = readKeyCode(screen, waiting, CursorSetting::hidden);
        code = key.code;
        const char ch = static_cast<char>(key.ch);
        bool overwriteDot = false;
        if (mode == EditMode::numeric) {
            if (code == kcOtherChar) {
                // A minus is accepted only at position 1, and not when one already stands there.
                refuse(screen, code);
            } else if (code == kcNumberChar && ch == '-' && (field.pos > 1 || text.front() == '-')) {
                refuse(screen, code);
            } else if (code == kcNumberChar && ch == '.') {
                if (field.hasDotElsewhere()) {
                    refuse(screen, code);
                } else {
                    // A dot typed on the existing dot replaces it even in insert mode, which would
                    // otherwise leave two.
                    overwriteDot = field.at(field.pos) == '.';
                }
            }
        }
        switch (code) {
        case kcOtherChar:
        case kcNumberChar:
        case kcSpace: field.type(ch, overwriteDot); break;
        case kcBackspace:
            if (field.pos > 1) {
                --field.pos;
                field.deleteAt(field.pos);
                if (field.first > 1) --field.first;
                field.redraw();
            } else {
                beep(screen, beepFrequency, beepMilliseconds);
            }
            break;
        case kcLeft:
            if (field.pos == 1) {
                leftField = true;
                break;
            }
            --field.pos;
            if (field.pos < field.first) {
                --field.first;
                field.redraw();
            }
            break;
        case kcRight:
            // A blank under the cursor counts as the end of the text, even when more characters
            // follow it.
            if (field.at(field.pos) == pad || field.pos >= maxLength) {
                leftField = true;
                break;
            }
            ++field.pos;
            if (field.pos == field.first + width) {
                ++field.first;
                field.redraw();
            }
            break;
        case kcDelete:
            field.deleteAt(field.pos);
            field.redraw();
            break;
        case kcInsert: field.insert = !field.insert; break;
        default:
            if (!isQuiet(code)) beep(screen, beepFrequency, beepMilliseconds);
            break;
        }
        if (endsEdit(code)) break;
    }
    // For an all-blank text the search gives npos, and npos + 1 is 0, so the whole text is erased.
    text.erase(text.find_last_not_of(pad) + 1);
    showNormalCursor(screen);
    return code;
}

}  // namespace morvale
