// The PC keyboard's codes as the key queue holds them: a character, or 0 and
// a scan code. A screen that reads the queue byte by byte skips the 0 and
// takes the scan code as the key, so H and P move its highlight like the arrows.
#pragma once

#include <cstdint>

namespace morvale {

namespace charCode {
constexpr std::uint8_t extended = 0;  // a scan code follows
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t tab = 9;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t esc = 27;
constexpr std::uint8_t space = 32;
}  // namespace charCode

namespace scanCode {
constexpr std::uint8_t shiftTab = 15;
constexpr std::uint8_t f1 = 59;
constexpr std::uint8_t f10 = 68;
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;  // 'H'
constexpr std::uint8_t pageUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;  // 'P'
constexpr std::uint8_t pageDown = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;
}  // namespace scanCode

}  // namespace morvale
