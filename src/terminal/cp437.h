// Code page 437 as the PC showed it, in Unicode, for the terminal host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace morvale {

// The glyph of a screen byte; 0, 32 and 255 are blanks.
char32_t cp437ToUnicode(std::uint8_t code);

// The code of a typed character: ASCII as itself, others only where
// code page 437 has them above the ASCII range.
std::optional<std::uint8_t> unicodeToCp437(char32_t character);

void appendUtf8(std::string& out, char32_t character);

}  // namespace morvale
