// Turns the bytes a terminal sends into keys in the PC form: a character,
// or 0 followed by a scan code. Pure; the host feeds it what it reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

// A control sequence that ran past its limit, or a control string (whose
// text is never kept), is thrown away up to its end as its bytes arrive.
enum class Discarding : std::uint8_t { nothing, controlSequence, keypadSequence, controlString };

struct KeyDecoder {
    std::string pending;  // the start of a key whose last bytes have not arrived
    Discarding discarding = Discarding::nothing;
};

// Appends the keys that the bytes complete. Terminal replies (reports,
// device attributes, control strings) and unknown sequences give no key.
void decodeKeys(KeyDecoder& decoder, std::string_view input, std::vector<std::uint8_t>& keys);

// True while the pending bytes could be a lone Esc (or Esc and a letter)
// that only the escape delay can tell from the start of a sequence.
bool awaitingEscapeDelay(const KeyDecoder& decoder);

// Called when the escape delay has passed without more input.
void resolvePending(KeyDecoder& decoder, std::vector<std::uint8_t>& keys);

// Milliseconds to wait after an Esc: the ESCDELAY value when it is a number.
int escapeDelayFrom(const char* value);

}  // namespace morvale
