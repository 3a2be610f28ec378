// The keys the dialogs tell apart, whatever the keyboard sent.
#pragma once

#include <cstdint>

namespace morvale {

enum KeyCode : std::uint8_t {
    kcNone = 0,
    kcF1,
    kcF2,
    kcF3,
    kcF4,
    kcF5,
    kcF6,
    kcF7,
    kcF8,
    kcF9,
    kcF10,
    kcEnter = 11,
    kcTab,
    kcShiftTab,
    kcBackspace,
    kcUp,
    kcDown,
    kcRight,
    kcLeft,
    kcDelete,
    kcInsert,
    kcHome,
    kcEsc,
    kcEnd,
    kcOtherChar,
    kcNumberChar,
    kcSpace,
    kcPageUp,
    kcPageDown,
};

}  // namespace morvale
