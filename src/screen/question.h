// A one-key question in a box of its own: "Close File?", "Overwrite?", "Abort printing?".
#pragma once

#include <string_view>

#include "screen/messages.h"
#include "screen/screen.h"

namespace morvale {

struct QuestionBox {
    FrameRect frame;
    FrameColours frameColours;
    TextColours textColours;
    int x;  // where the question starts on the box's row
};

// The answer in upper case, or '\0' for a two-character key, which is read
// whole so that no scan code is left to be typed into the next field.
char askQuestion(Screen& screen, const QuestionBox& box, std::string_view question);

}  // namespace morvale
