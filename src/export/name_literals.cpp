/*
 * Renders a data name for C or Python text: unchanged when each of its characters is plain,
 * otherwise as a quoted literal with escapes. The C form goes byte by byte and falls back on
 * octal, while the Python form decodes UTF-8 first and escapes whole characters. Both share the
 * test for plain characters and the short escapes.
 */
#include "export/name_literals.h"

#include <algorithm>
#include <cstdint>

#include "platform/quoted_text.h"

namespace morvale {

namespace {

// Signs that mean nothing in a C comment or a Python docstring, alone or side by side.
constexpr std::string_view harmlessSigns = " _.,;:-+=()[]{}<>#%&!@$^|~";

// Bytes of a multi-byte UTF-8 character fail every test here, as do quotes, the backslash, '*' and
// '/', so a name holding one is quoted.
bool isPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           harmlessSigns.find(c) != std::string_view::npos;
}

bool isPlainName(std::string_view name) { return !name.empty() && std::ranges::all_of(name, isPlain); }

// Three octal digits always, so that no digit after it can join the escape.
std::string octalEscape(unsigned char byte) {
    // '*' is 42, which splits into 0, 5 and 2 and gives \052.
    return {'\\', static_cast<char>('0' + (byte >> 6)), static_cast<char>('0' + ((byte >> 3) & 7)),
            static_cast<char>('0' + (byte & 7))};
}

// The escapes both languages write alike.
bool commonEscape(char c, std::string& text) {
    switch (c) {
    case '\\': text += "\\\\"; return true;
    case '"': text += "\\\""; return true;
    case '\n': text += "\\n"; return true;
    case '\t': text += "\\t"; return true;
    // Nothing has been appended here, so the caller must add its own escape.
    default: return false;
    }
}

constexpr char32_t lastLatin1 = 0xFF;
constexpr char32_t lastBasicPlane = 0xFFFF;

std::string pythonEscape(char32_t code) {
    if (code <= lastLatin1) return hexEscape('x', code, 2);
    if (code <= lastBasicPlane) return hexEscape('u', code, 4);
    return hexEscape('U', code, 8);
}

}  // namespace

std::string cNameText(std::string_view name) {
    if (isPlainName(name)) return std::string(name);
    std::string text = "\"";
    for (const char c : name) {
        if (isPlain(c)) {
            text += c;
        } else if (!commonEscape(c, text)) {
            text += octalEscape(static_cast<unsigned char>(c));
        }
    }
    return text + "\"";
}

std::string pythonNameText(std::string_view name) {
    if (isPlainName(name)) return std::string(name);
    std::string text = "'";
    for (std::size_t at = 0; at < name.size();) {
        const char c = name[at];
        const auto character = decodeUtf8(name.substr(at));
        if (!character) {
            // Only this one byte is consumed, so decoding resumes at the next.
            text += hexEscape('x', static_cast<unsigned char>(c), 2);
            ++at;
            continue;
        }
        at += character->length;
        if (character->length == 1 && isPlain(c)) {
            text += c;
        } else if (c == '\'') {
            text += "\\'";
        } else if (character->length > 1 || !commonEscape(c, text)) {
            text += pythonEscape(character->code);
        }
    }
    return text + "'";
}

}  // namespace morvale
