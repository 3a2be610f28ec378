#include "terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>

#include "terminal/cp437.h"

namespace morvale {

namespace {

constexpr char esc = '\x1b';
constexpr std::size_t sequenceLimit = 64;  // longer CSI or SS3 runs are noise

enum class Named : std::uint8_t {
    up,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

// The PC's scan codes of each key alone and with Shift, Ctrl and Alt;
// 0 where the PC had no code.
struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, 22> scanCodes = {{
    {72, 72, 141, 152},   {80, 80, 145, 160},   {75, 75, 115, 155}, {77, 77, 116, 157}, {71, 71, 119, 151},
    {79, 79, 117, 159},   {73, 73, 132, 153},   {81, 81, 118, 161}, {82, 82, 146, 162}, {83, 83, 147, 163},
    {59, 84, 94, 104},    {60, 85, 95, 105},    {61, 86, 96, 106},  {62, 87, 97, 107},  {63, 88, 98, 108},
    {64, 89, 99, 109},    {65, 90, 100, 110},   {66, 91, 101, 111}, {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140},
}};

// Scan codes of the letters a..z, for Alt+letter.
constexpr std::array<std::uint8_t, 26> letterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,
};

// The outcome of reading one key from the front of the bytes.
struct Step {
    std::size_t length = 0;  // bytes used; 0 while the key is incomplete
    std::array<std::uint8_t, 2> key{};
    std::size_t keyLength = 0;              // 0: the bytes are dropped
    Discarding then = Discarding::nothing;  // what the bytes after them are
};

constexpr Step incomplete{};

Step dropped(std::size_t length) { return Step{length, {}, 0}; }
// The bytes dropped, and those after them up to the end of their sequence.
// A limit is counted from the start of the sequence, never from where a read
// happened to end, so that every split gives the same keys.
Step droppedWithRest(std::size_t length, Discarding rest) { return Step{length, {}, 0, rest}; }
Step character(std::size_t length, std::uint8_t ch) { return Step{length, {ch, 0}, 1}; }
Step extended(std::size_t length, std::uint8_t scanCode) {
    return scanCode == 0 ? dropped(length) : Step{length, {0, scanCode}, 2};
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::uint8_t altLetter(char c) {
    const char lower = c >= 'a' ? c : static_cast<char>(c - 'A' + 'a');
    return letterScanCodes[static_cast<std::size_t>(lower - 'a')];
}

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
// The PC gave Alt precedence over Ctrl, and Ctrl over Shift.
std::uint8_t modifiedScanCode(Named key, int modifier) {
    if (modifier < 1 || modifier > 16) return 0;
    const ScanCodes& codes = scanCodes[static_cast<std::size_t>(key)];
    const int bits = modifier - 1;
    if (bits & (2 | 8)) return codes.alt;
    if (bits & 4) return codes.ctrl;
    if (bits & 1) return codes.shift;
    return codes.plain;
}

std::optional<Named> letterKey(char final) {
    switch (final) {
    case 'A': return Named::up;
    case 'B': return Named::down;
    case 'C': return Named::right;
    case 'D': return Named::left;
    case 'H': return Named::home;
    case 'F': return Named::end;
    case 'P': return Named::f1;
    case 'Q': return Named::f2;
    case 'R': return Named::f3;
    case 'S': return Named::f4;
    default: return std::nullopt;
    }
}

std::optional<Named> tildeKey(int number) {
    switch (number) {
    case 1:
    case 7: return Named::home;
    case 2: return Named::insert;
    case 3: return Named::del;
    case 4:
    case 8: return Named::end;
    case 5: return Named::pageUp;
    case 6: return Named::pageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<Named>(static_cast<int>(Named::f1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<Named>(static_cast<int>(Named::f6) + number - 17);
    case 23: return Named::f11;
    case 24: return Named::f12;
    default: return std::nullopt;
    }
}

// "n;m" with both numbers optional; nullopt for anything else.
struct Parameters {
    int first = 1;
    int modifier = 1;
};

std::optional<Parameters> parseParameters(std::string_view text) {
    Parameters result;
    const std::size_t split = text.find(';');
    const std::string_view first = text.substr(0, split);
    const std::string_view second = split == std::string_view::npos ? std::string_view{} : text.substr(split + 1);
    // Digits only: from_chars would also take a sign.
    auto number = [](std::string_view digits, int& out) {
        if (digits.empty()) return true;
        if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return error == std::errc{} && end == digits.data() + digits.size();
    };
    if (!number(first, result.first) || !number(second, result.modifier)) return std::nullopt;
    return result;
}

Step csiKey(std::size_t length, std::string_view parameters, char final) {
    const auto p = parseParameters(parameters);
    if (!p) return dropped(length);  // private replies (?, >, <, =) and intermediates land here
    if (final == '~') {
        const auto key = tildeKey(p->first);
        return key ? extended(length, modifiedScanCode(*key, p->modifier)) : dropped(length);
    }
    if (final == 'Z') return extended(length, 15);
    // CSI row;column R is a cursor position report, never the F3 key.
    if (final == 'R' || p->first != 1) return dropped(length);
    const auto key = letterKey(final);
    return key ? extended(length, modifiedScanCode(*key, p->modifier)) : dropped(length);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isParameterByte(char c) { return c >= 0x20 && c <= 0x3F; }
bool isFinalByte(char c) { return c >= 0x40 && c <= 0x7E; }

Step parseCsi(std::string_view s) {
    if (s.size() < 3) return incomplete;
    if (s[2] == '[') {  // the Linux console's F1..F5
        if (s.size() < 4) return incomplete;
        if (s[3] >= 'A' && s[3] <= 'E') return extended(4, static_cast<std::uint8_t>(59 + s[3] - 'A'));
        return dropped(4);
    }
    if (s[2] == 'M') return s.size() < 6 ? incomplete : dropped(6);  // a mouse report
    std::size_t i = 2;
    while (i < s.size() && i < sequenceLimit && isParameterByte(s[i])) ++i;
    if (i == sequenceLimit) return droppedWithRest(i, Discarding::controlSequence);
    if (i == s.size()) return incomplete;
    if (!isFinalByte(s[i])) return dropped(i);  // broken off by another key
    return csiKey(i + 1, s.substr(2, i - 2), s[i]);
}

std::optional<std::uint8_t> keypadCharacter(char final) {
    static constexpr std::string_view keypad = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') return static_cast<std::uint8_t>(keypad[static_cast<std::size_t>(final - 'j')]);
    if (final == 'X') return '=';
    if (final == 'M') return 13;
    return std::nullopt;
}

Step parseSs3(std::string_view s) {
    std::size_t i = 2;
    while (i < s.size() && i < sequenceLimit && isDigit(s[i])) ++i;
    if (i == sequenceLimit) return droppedWithRest(i, Discarding::keypadSequence);
    if (i == s.size()) return incomplete;
    if (!isFinalByte(s[i])) return dropped(i);
    int modifier = 1;
    if (i > 2 && std::from_chars(s.data() + 2, s.data() + i, modifier).ec != std::errc{}) return dropped(i + 1);
    if (const auto key = letterKey(s[i])) return extended(i + 1, modifiedScanCode(*key, modifier));
    if (const auto ch = keypadCharacter(s[i])) return character(i + 1, *ch);
    return dropped(i + 1);
}

// DCS, OSC, SOS, PM and APC: everything up to BEL or ESC backslash.
// Where the string in s ends from position start on: after BEL or ESC
// backslash, or before an ESC that starts another key; nullopt while unknown.
std::optional<std::size_t> controlStringEnd(std::string_view s, std::size_t start) {
    for (std::size_t i = start; i < s.size(); ++i) {
        if (s[i] == '\a') return i + 1;
        if (s[i] != esc) continue;
        if (i + 1 == s.size()) return std::nullopt;
        return s[i + 1] == '\\' ? i + 2 : i;
    }
    return std::nullopt;
}

Step parseControlString(std::string_view s) {
    if (s.size() < 3) return incomplete;  // Esc and P or X alone are Alt+P or Alt+X
    if (const auto end = controlStringEnd(s, 2)) return dropped(*end);
    // Its text is never needed, so none of it is kept: what has come is
    // dropped and the rest as it comes, however long, but for a last ESC.
    return droppedWithRest(s.back() == esc ? s.size() - 1 : s.size(), Discarding::controlString);
}

bool startsControlString(char c) { return std::string_view("P]_^X").find(c) != std::string_view::npos; }

Step parseEscape(std::string_view s) {
    if (s.size() < 2) return incomplete;
    const char c = s[1];
    if (c == '[') return parseCsi(s);
    if (c == 'O') return s.size() < 3 ? incomplete : parseSs3(s);
    if (startsControlString(c)) return parseControlString(s);
    if (c == esc) return character(1, 27);  // Esc, then a new key begins
    if (isLetter(c)) return extended(2, altLetter(c));
    return dropped(2);
}

Step parseUtf8(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return dropped(1);
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == s.size()) return incomplete;
        const auto next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80) return dropped(i);
        value = (value << 6) | (next & 0x3F);
    }
    const auto code = unicodeToCp437(value);
    return code ? character(length, *code) : dropped(length);
}

Step parseControl(unsigned char c) {
    switch (c) {
    case 0: return extended(1, 3);  // Ctrl+@, as the PC gave it
    case 127: return character(1, 8);
    default: return character(1, c);
    }
}

Step parseOne(std::string_view s) {
    const auto first = static_cast<unsigned char>(s[0]);
    if (first == esc) return parseEscape(s);
    if (first < 32 || first == 127) return parseControl(first);
    if (first < 128) return character(1, first);
    return parseUtf8(s);
}

// The bytes at the front of s that still belong to an over-long sequence.
struct DiscardedRest {
    std::size_t length = 0;
    bool ended = false;  // false: the sequence goes on after s
};

DiscardedRest discardedRest(Discarding what, std::string_view s) {
    auto upToFinalByte = [s](bool (*isInside)(char)) {
        std::size_t i = 0;
        while (i < s.size() && isInside(s[i])) ++i;
        if (i == s.size()) return DiscardedRest{i, false};
        return DiscardedRest{isFinalByte(s[i]) ? i + 1 : i, true};  // another key breaks it off
    };
    switch (what) {
    case Discarding::controlSequence: return upToFinalByte(isParameterByte);
    case Discarding::keypadSequence: return upToFinalByte(isDigit);
    case Discarding::controlString:
        if (const auto end = controlStringEnd(s, 0)) return {*end, true};
        // A last ESC stays: the byte after it tells whether it ends the string.
        return {!s.empty() && s.back() == esc ? s.size() - 1 : s.size(), false};
    case Discarding::nothing: break;
    }
    return {0, true};
}

void decodePending(KeyDecoder& decoder, std::vector<std::uint8_t>& keys) {
    const std::string_view bytes = decoder.pending;
    std::size_t position = 0;
    while (position < bytes.size()) {
        if (decoder.discarding != Discarding::nothing) {
            const DiscardedRest rest = discardedRest(decoder.discarding, bytes.substr(position));
            position += rest.length;
            if (!rest.ended) break;
            decoder.discarding = Discarding::nothing;
            continue;
        }
        const Step step = parseOne(bytes.substr(position));
        if (step.length == 0) break;
        keys.insert(keys.end(), step.key.begin(), step.key.begin() + static_cast<std::ptrdiff_t>(step.keyLength));
        position += step.length;
        decoder.discarding = step.then;
    }
    decoder.pending.erase(0, position);
}

}  // namespace

void decodeKeys(KeyDecoder& decoder, std::string_view input, std::vector<std::uint8_t>& keys) {
    decoder.pending.append(input);
    decodePending(decoder, keys);
}

bool awaitingEscapeDelay(const KeyDecoder& decoder) {
    const std::string_view p = decoder.pending;
    if (p.empty() || decoder.discarding != Discarding::nothing) return false;
    return p[0] != esc || p.size() <= 2;
}

void resolvePending(KeyDecoder& decoder, std::vector<std::uint8_t>& keys) {
    if (!awaitingEscapeDelay(decoder)) return;
    const std::string_view p = decoder.pending;
    if (p == "\x1b") {
        keys.push_back(27);
    } else if (p.size() == 2 && p[0] == esc && isLetter(p[1])) {
        keys.push_back(0);
        keys.push_back(altLetter(p[1]));
    }
    // Otherwise the start of a sequence or of a character that never ended.
    decoder.pending.clear();
}

int escapeDelayFrom(const char* value) {
    constexpr int standard = 25;
    if (value == nullptr) return standard;
    const std::string_view text = value;
    int delay = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), delay);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || delay < 0) return standard;
    return delay;
}

}  // namespace morvale
