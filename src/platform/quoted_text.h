// Text that came from a file, made safe to show: in a message, on a
// terminal, in a list of names. A file's bytes never reach the reader raw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

// One character of UTF-8 text: its code point and how many bytes it takes.
struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 1;
};

// The character at the start of text; none for a byte that begins no valid
// UTF-8 sequence (overlong forms and surrogates included) or for empty text.
std::optional<Utf8Character> decodeUtf8(std::string_view text);

// The offset of the first byte that is not valid UTF-8, none when all are.
std::optional<std::size_t> invalidUtf8At(std::string_view text);

// text with its control characters (NUL, C0, DEL, C1) and bytes that are not UTF-8 escaped, and nothing else:
// a name as a listing shows it, which a terminal must not take for a command.
std::string withControlsEscaped(std::string_view text);

// "\\x1b", "\\u009b": a backslash, prefix, and value in that many hexadecimal digits.
std::string hexEscape(char prefix, std::uint32_t value, int digits);

// The most bytes of a file's text a message quotes.
constexpr std::size_t mostQuotedBytes = 60;

// "text" with control characters (NUL, escape, C1 controls) and bytes that
// are not UTF-8 written as \n, \t, \0, \xHH or \u009B; a longer text is cut
// on a character after most bytes and its length told: "aaaa..." (10485760 bytes).
std::string quotedForMessage(std::string_view text, std::size_t most = mostQuotedBytes);

// The most names a message lists.
constexpr std::size_t mostListedNames = 12;

// "a", "b", "c" each quoted as above; after most, "and N more".
std::string quotedList(const std::vector<std::string>& names, std::size_t most = mostListedNames);

}  // namespace morvale
