// The file picker: a pattern turned into the full path of one existing file,
// chosen from a paged list of the matching files.
#pragma once

#include <string>
#include <vector>

#include "platform/file_search.h"
#include "screen/keys.h"

namespace morvale {

// kcEnter with pattern replaced by the chosen file's real full path, or kcEsc.
// The list window's upper-left corner is at screen (x, y).
KeyCode pickFile(Screen& screen, int x, int y, std::string& pattern);

// Shows the list in the window on top; kcEnter with the chosen name, or kcEsc.
KeyCode runFileList(Screen& screen, const std::vector<FileEntry>& files, std::string& chosen);

// One list line: name, extension, size, date and time of the last change.
void drawFileLine(Screen& screen, const FileEntry& entry, int line);

}  // namespace morvale
