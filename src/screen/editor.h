// The one-line field editor behind every file name and number the user types.
#pragma once

#include <cstdint>
#include <string>

#include "screen/keys.h"

namespace morvale {

enum class EditMode : std::uint8_t { text, numeric };

// Edits text in a field of width columns at interior (x, y), growing to at
// most maxLength characters; the numeric mode refuses what cannot be part of
// a number. Returns the key that ended the edit; text loses its trailing blanks.
KeyCode editLine(Screen& screen, std::string& text, int width, int maxLength, int x, int y, EditMode mode);

}  // namespace morvale
