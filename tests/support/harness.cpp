/*
 * Runs commands against a simulated machine with keys prepared in advance. Each time the machine
 * waits for a key, the hook records the screen and then hands over the next scripted key; when
 * none is left, an exception unwinds the command and run returns false. Tests then look at the
 * recorded screens, the presented ones and the printed text.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include "menus/program.h"

namespace morvale::test {

namespace {

struct ScriptExhausted {};

}  // namespace

ScreenShot::ScreenShot(const Pc& pc) : console(pc.console), graphicsShown(pc.graphicsShown) {
    // The framebuffer is copied only while graphics are shown; in text mode picture stays as it
    // was constructed.
    if (graphicsShown) picture = pc.framebuffer;
}

// Stops at the right edge, so the result can be shorter than length.
std::string ScreenShot::text(int column, int row, int length) const {
    std::string result;
    for (int c = column; c < column + length && c <= screenColumns; ++c) {
        result.push_back(static_cast<char>(cellAt(console, c - 1, row - 1).ch));
    }
    return result;
}

std::string ScreenShot::row(int row) const { return text(1, row, screenColumns); }

std::uint8_t ScreenShot::attr(int column, int row) const { return cellAt(console, column - 1, row - 1).attr; }

std::uint8_t ScreenShot::ch(int column, int row) const { return cellAt(console, column - 1, row - 1).ch; }

bool ScreenShot::contains(std::string_view needle) const {
    for (int r = 1; r <= screenRows; ++r) {
        if (this->row(r).find(needle) != std::string::npos) return true;
    }
    return false;
}

const ScreenShot& Harness::waitShowing(std::string_view text, std::size_t from) const {
    for (std::size_t i = from; i < waits_.size(); ++i) {
        if (waits_[i].contains(text)) return waits_[i];
    }
    // Records the failure and returns a static blank screen, so the caller's reference stays valid
    // and the test can go on.
    ADD_FAILURE() << "no screen at a key wait from " << from << " on shows \"" << text << "\"";
    static const ScreenShot blank{TextConsole{}};
    return blank;
}

// The hooks capture this, so they are tied to the address of this harness.
Harness::Harness() : ws(std::make_unique<Workspace>(pc)) {
    pc.host.waitForKey = [this](Pc& machine) {
        // Recorded before the script is checked, so the wait that ends a run is kept too: n keys
        // used up can give n + 1 shots.
        waits_.push_back(ScreenShot{machine});
        if (script_.empty()) throw ScriptExhausted{};
        for (std::uint8_t b : script_.front().bytes) machine.keys.push_back(b);
        script_.pop_front();
    };
    pc.host.presentNow = [this](Pc& machine) { presented_.push_back(ScreenShot{machine}); };
    pc.host.freeMemory = [] { return 1234567LL; };
    pc.printer.output = [this](std::string_view text) {
        printed += text;
        return true;
    };
}

Harness& Harness::press(const Key& key) {
    script_.push_back(key);
    return *this;
}

Harness& Harness::press(std::initializer_list<Key> keys) {
    for (const Key& key : keys) press(key);
    return *this;
}

Harness& Harness::type(std::string_view text) {
    for (char c : text) press(keys::ch(c));
    return *this;
}

// Puts the bytes in the machine's queue at once, unlike press, whose keys arrive only at a wait.
Harness& Harness::typeAhead(const Key& key) {
    for (std::uint8_t b : key.bytes) pc.keys.push_back(b);
    return *this;
}

bool Harness::run(const std::function<void(Workspace&)>& command) {
    try {
        command(*ws);
        return true;
    } catch (const ScriptExhausted&) {
        // Other exceptions pass through to the test.
        return false;
    }
}

bool Harness::runProgram() {
    return run([](Workspace& w) { morvale::runProgram(w); });
}

}  // namespace morvale::test
