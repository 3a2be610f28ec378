/*
 * Decodes UTF-8 strictly, one character at a time, and writes what a reader must not get raw as
 * escapes. decodeUtf8 is the base: invalidUtf8At walks a text with it, and appendShown uses it to
 * choose between copying and escaping. withControlsEscaped and quotedForMessage continue at the
 * offset appendShown returns, which is past the one given, so their loops end.
 */
#include "platform/quoted_text.h"

#include <cstdint>

namespace morvale {

namespace {

constexpr char32_t firstSurrogate = 0xD800;
constexpr char32_t lastSurrogate = 0xDFFF;
constexpr char32_t lastCodePoint = 0x10FFFF;
constexpr char32_t firstC1Control = 0x80;
constexpr char32_t lastC1Control = 0x9F;
constexpr char deleteCharacter = 0x7F;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// An ASCII control character as a message shows it.
std::string controlEscape(char c) {
    switch (c) {
    case '\0': return "\\0";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    return hexEscape('x', static_cast<unsigned char>(c), 2);
}

}  // namespace

std::string hexEscape(char prefix, std::uint32_t value, int digits) {
    static const char hexDigits[] = "0123456789abcdef";
    std::string text = {'\\', prefix};
    // The highest digit comes first: for two digits the shifts are 4 and 0, so 0x1b gives 1, then
    // b. Bits above the asked digits are dropped.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += hexDigits[(value >> shift) & 15];
    return text;
}

std::optional<Utf8Character> decodeUtf8(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return Utf8Character{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;  // below it, the form is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or one from 0xF8 up starts no character.
        return std::nullopt;
    }
    // Checked before the loop, which would otherwise read past the end of a sequence cut short.
    if (text.size() < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) return std::nullopt;
        // Each further byte adds six bits: C2 9B gives 0x02, then 0x02 * 64 + 0x1B = 0x9B.
        code = (code << 6) | (byte & 0x3Fu);
    }
    // C0 80 would decode to 0, below its smallest value 0x80, and is refused here.
    if (code < smallest || code > lastCodePoint || (code >= firstSurrogate && code <= lastSurrogate)) {
        return std::nullopt;
    }
    return Utf8Character{code, length};
}

std::optional<std::size_t> invalidUtf8At(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto character = decodeUtf8(text.substr(at));
        if (!character) return at;
        at += character->length;
    }
    return std::nullopt;
}

namespace {

// The character of text at at, appended to shown as it is or escaped; the offset after it.
std::size_t appendShown(std::string& shown, std::string_view text, std::size_t at) {
    const auto character = decodeUtf8(text.substr(at));
    if (!character) {
        // Only one byte is given up, so a valid character right after a broken one is still shown.
        shown += hexEscape('x', static_cast<unsigned char>(text[at]), 2);
        return at + 1;
    }
    const char c = text[at];
    if (character->length == 1 && (static_cast<unsigned char>(c) < ' ' || c == deleteCharacter)) {
        shown += controlEscape(c);
    } else if (character->code >= firstC1Control && character->code <= lastC1Control) {
        // C1 controls take two bytes in UTF-8, so they are told by code point.
        shown += hexEscape('u', character->code, 4);
    } else {
        shown.append(text.substr(at, character->length));
    }
    return at + character->length;
}

}  // namespace

std::string withControlsEscaped(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) at = appendShown(shown, text, at);
    return shown;
}

std::string quotedForMessage(std::string_view text, std::size_t most) {
    std::string shown = "\"";
    std::size_t at = 0;
    // The limit counts bytes of text, not of the escapes; the last character may run past it but
    // is never split.
    while (at < text.size() && at < most) {
        const char c = text[at];
        // Escaped here rather than in appendShown, so that withControlsEscaped leaves quotes and
        // backslashes alone.
        if (c == '"' || c == '\\') {
            shown += {'\\', c};
            ++at;
        } else {
            at = appendShown(shown, text, at);
        }
    }
    if (at < text.size()) return shown + "...\" (" + std::to_string(text.size()) + " bytes)";
    return shown + "\"";
}

std::string quotedList(const std::vector<std::string>& names, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < most; ++i) {
        text += (i == 0 ? "" : ", ") + quotedForMessage(names[i]);
    }
    // Fourteen names with most at 12 end in "and 2 more".
    if (names.size() > most) text += " and " + std::to_string(names.size() - most) + " more";
    return text;
}

}  // namespace morvale
