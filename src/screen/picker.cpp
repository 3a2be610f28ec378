/*
 * Expands a pattern into a sorted list of matching files and lets the user choose one with a
 * highlight bar, ten lines to a page. A single match is taken without opening a window; otherwise
 * the list runs inside a pop-up that is closed before the result goes back. The chosen name is
 * joined to the mask's directory and resolved to a real path.
 */
#include "screen/picker.h"

#include <filesystem>

#include "platform/numtext.h"
#include "platform/pc_keys.h"
#include "screen/messages.h"
#include "screen/shown_name.h"

namespace morvale {

namespace {

// Equals the interior height of the window that pickFile opens: 12 rows less the two of the frame.
constexpr int pageLines = 10;
constexpr std::size_t baseColumns = 8;
constexpr std::size_t extensionColumns = 3;
constexpr char cutMarker = '~';

// The empty first entry lets months count from 1, so tm_mon + 1 is the index.
constexpr const char* monthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A part longer than its columns keeps its beginning and ends in the marker.
std::string fitted(std::string_view part, std::size_t columns) {
    if (part.size() <= columns) return std::string(part);
    // One column is kept for the marker: "statistics" in 8 columns becomes "statist~".
    std::string cut(part.substr(0, columns - 1));
    cut.push_back(cutMarker);
    return cut;
}

std::string padRight(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The chosen file's real path; as it was found when it has gone since.
std::string realPath(const std::string& path) {
    std::error_code error;
    // The overload with an error code reports a missing file without throwing.
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? path : real.string();
}

}  // namespace

void drawFileLine(Screen& screen, const FileEntry& entry, int line) {
    const std::string name = shownName(entry.name);
    const std::size_t point = name.rfind('.');
    // A name whose only dot comes first has no extension and is shown whole as the base. Otherwise
    // the last dot divides: "archive.tar.gz" gives "archive~" and "gz".
    const bool hasExtension = point != std::string::npos && point != 0;
    const std::string base = fitted(hasExtension ? std::string_view(name).substr(0, point) : name, baseColumns);
    const std::string extension =
        hasExtension ? fitted(std::string_view(name).substr(point + 1), extensionColumns) : "";

    std::tm local{};
    localtime_r(&entry.modified, &local);
    std::string text = padRight(base, baseColumns + 1) + padRight(extension, extensionColumns + 1);
    text += intToText(entry.size, 8);
    text += intToText(local.tm_mday, 4) + "-" + monthNames[local.tm_mon + 1] + "-" +
            twoDigits((local.tm_year + 1900) % 100);
    text += intToText(local.tm_hour, 4) + ":" + twoDigits(local.tm_min);
    writeToEdge(screen, 2, line, text);
}

KeyCode runFileList(Screen& screen, const std::vector<FileEntry>& files, std::string& chosen) {
    const int fileCount = static_cast<int>(files.size());
    // The loop below always draws a selected file, so an empty list must leave first.
    if (fileCount == 0) {
        writeLine(screen.console(), "No matching files");
        pressAnyKey(screen);
        return kcEsc;
    }
    int pageTop = 0;
    int selectedLine = 1;
    for (;;) {
        // The whole page is redrawn in the label colours on each round, which takes the bar off
        // the line it has left.
        for (int p = pageTop; p < pageTop + pageLines && p < fileCount; ++p) {
            drawFileLine(screen, files[static_cast<std::size_t>(p)], p - pageTop + 1);
        }
        setColors(screen, highlightColours);
        drawFileLine(screen, files[static_cast<std::size_t>(pageTop + selectedLine - 1)], selectedLine);
        // Back to the label colours before the next round draws the page.
        setColors(screen, labelColours);
        switch (readKeyCode(screen, CursorSetting::hidden, CursorSetting::hidden).ch) {
        case charCode::esc: return kcEsc;
        case charCode::enter: chosen = files[static_cast<std::size_t>(pageTop + selectedLine - 1)].name; return kcEnter;
        case scanCode::up:
            if (--selectedLine < 1) selectedLine = std::min(fileCount - pageTop, pageLines);
            break;
        case scanCode::down:
            if (++selectedLine > pageLines || pageTop + selectedLine > fileCount) selectedLine = 1;
            break;
        case scanCode::pageUp:
            pageTop = std::max(pageTop - pageLines, 0);
            clearWindow(screen);
            selectedLine = 1;
            break;
        case scanCode::pageDown:
            // The next page may be shorter, and its missing lines would otherwise still show the
            // old names.
            clearWindow(screen);
            if (pageTop + pageLines < fileCount) pageTop += pageLines;
            selectedLine = 1;
            break;
        default: break;
        }
    }
}

KeyCode pickFile(Screen& screen, int x, int y, std::string& pattern) {
    const FileMask mask = expandMask(pattern);
    std::vector<FileEntry> files = scanDirectory(mask);
    sortFileList(files);
    if (files.size() == 1) {
        pattern = realPath(mask.directory + files.front().name);
        return kcEnter;
    }
    // The frame is 43 columns by 12 rows, both corners included.
    openPopup(screen, {x, y, x + 42, y + 11}, " " + shownName(mask.text()) + " ", dialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    std::string chosen;
    const KeyCode result = runFileList(screen, files, chosen);
    // The pattern changes on Esc too: it is cut back to the directory.
    pattern = result == kcEnter ? realPath(mask.directory + chosen) : mask.directory;
    closePopup(screen);
    return result;
}

}  // namespace morvale
