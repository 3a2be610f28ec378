/*
 * Shows a question in a pop-up, waits for a single key and closes the pop-up before handing the
 * key back; judging the answer is left to the caller.
 */
#include "screen/question.h"

#include "platform/numtext.h"
#include "screen/keys.h"

namespace morvale {

char askQuestion(Screen& screen, const QuestionBox& box, std::string_view question) {
    openPopup(screen, box.frame, "", box.frameColours);
    setColors(screen, box.textColours);
    clearWindow(screen);
    writeAt(screen, box.x, 1, question);
    const KeyPress key = readKeyCode(screen, CursorSetting::hidden, CursorSetting::hidden);
    closePopup(screen);
    return key.extended ? '\0' : upperCase(static_cast<char>(key.ch));
}

}  // namespace morvale
