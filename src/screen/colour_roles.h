// The screens' colours by the role they play, in the PC's text colours. An
// attribute byte is background * 16 + foreground; the frames keep the numbers
// they stand for beside them, checked.
#pragma once

#include <cstdint>

namespace morvale {

namespace pcColour {
constexpr int black = 0;
constexpr int blue = 1;
constexpr int green = 2;
constexpr int cyan = 3;
constexpr int red = 4;
constexpr int lightGrey = 7;
constexpr int lightBlue = 9;
constexpr int yellow = 14;
constexpr int white = 15;
}  // namespace pcColour

struct TextColours {
    int foreground;
    int background;
};

constexpr std::uint8_t attributeOf(TextColours colours) {
    return static_cast<std::uint8_t>(colours.background * 16 + colours.foreground);
}

// Text inside windows.
constexpr TextColours labelColours{pcColour::green, pcColour::black};     // labels, menu and list lines
constexpr TextColours fieldColours{pcColour::white, pcColour::blue};      // fields being edited, values shown
constexpr TextColours highlightColours = fieldColours;                    // the bar on the chosen line
constexpr TextColours messageColours{pcColour::yellow, pcColour::black};  // notes, hints and results
constexpr TextColours ruleColours{pcColour::white, pcColour::black};      // a table's rules and gaps
constexpr TextColours errorColours{pcColour::white, pcColour::red};
constexpr TextColours questionColours{pcColour::blue, pcColour::lightGrey};  // press-any-key and yes/no boxes
constexpr TextColours desktopColours{pcColour::lightGrey, pcColour::black};
constexpr int noticeForeground = pcColour::lightBlue;  // the maker's notice on the desktop

static_assert(attributeOf(labelColours) == 0x02 && attributeOf(fieldColours) == 0x1F);
static_assert(attributeOf(messageColours) == 0x0E && attributeOf(ruleColours) == 0x0F);
static_assert(attributeOf(errorColours) == 0x4F && attributeOf(questionColours) == 0x71);
static_assert(attributeOf(desktopColours) == 0x07);

// A window's frame: the attribute of its title and that of its lines.
struct FrameColours {
    std::uint8_t title;
    std::uint8_t frame;
    bool operator==(const FrameColours&) const = default;
};

constexpr std::uint8_t blackAttr = attributeOf({pcColour::black, pcColour::black});
constexpr std::uint8_t dialogTitleAttr = attributeOf(messageColours);
constexpr std::uint8_t frameLineAttr = attributeOf({pcColour::white, pcColour::black});
constexpr std::uint8_t barAttr = attributeOf(questionColours);  // the title bar, the question boxes' frames
constexpr std::uint8_t errorAttr = attributeOf(errorColours);

constexpr FrameColours dialogFrame{dialogTitleAttr, frameLineAttr};
constexpr FrameColours untitledDialogFrame{blackAttr, frameLineAttr};
constexpr FrameColours menuFrame{barAttr, frameLineAttr};
constexpr FrameColours desktopFrame{barAttr, attributeOf(desktopColours)};  // the title bar
constexpr FrameColours errorFrame{errorAttr, errorAttr};
// Read Options' error boxes have a cyan title.
constexpr FrameColours dialogErrorFrame{attributeOf({pcColour::cyan, pcColour::red}), errorAttr};
constexpr FrameColours pressAnyKeyFrame{attributeOf(desktopColours), barAttr};
constexpr FrameColours questionFrame{frameLineAttr, barAttr};
constexpr FrameColours overwriteNetworkFrame{blackAttr, barAttr};
constexpr FrameColours abortPrintingFrame{attributeOf(labelColours), attributeOf(labelColours)};
constexpr FrameColours graphicsCoverFrame{blackAttr, blackAttr};  // the text screen hidden under graphics

static_assert(blackAttr == 0 && dialogTitleAttr == 14 && frameLineAttr == 15 && barAttr == 113 && errorAttr == 79);
static_assert(dialogFrame == FrameColours{14, 15} && untitledDialogFrame == FrameColours{0, 15});
static_assert(menuFrame == FrameColours{113, 15} && desktopFrame == FrameColours{113, 7});
static_assert(errorFrame == FrameColours{79, 79} && dialogErrorFrame == FrameColours{67, 79});
static_assert(pressAnyKeyFrame == FrameColours{7, 113} && questionFrame == FrameColours{15, 113});
static_assert(overwriteNetworkFrame == FrameColours{0, 113} && abortPrintingFrame == FrameColours{2, 2});
static_assert(graphicsCoverFrame == FrameColours{0, 0});

}  // namespace morvale
