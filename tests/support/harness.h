// Drives the program on a virtual PC with scripted keys and keeps the screen
// as it was at every key wait. No terminal, no sleeps.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menus/workspace.h"
#include "platform/pc.h"

namespace morvale::test {

// One key as the keyboard delivers it: a character, or 0 and a scan code.
struct Key {
    std::vector<std::uint8_t> bytes;
};

namespace keys {
inline const Key enter{{13}}, esc{{27}}, tab{{9}}, backspace{{8}};
inline const Key up{{0, 72}}, down{{0, 80}}, left{{0, 75}}, right{{0, 77}};
inline const Key home{{0, 71}}, end{{0, 79}}, pageUp{{0, 73}}, pageDown{{0, 81}};
inline const Key insert{{0, 82}}, del{{0, 83}}, shiftTab{{0, 15}};
inline Key f(int n) { return Key{{0, static_cast<std::uint8_t>(58 + n)}}; }
inline Key ch(char c) { return Key{{static_cast<std::uint8_t>(c)}}; }
}  // namespace keys

// A console as the tests read it: 1-based screen columns and rows.
struct ScreenShot {
    explicit ScreenShot(const TextConsole& shown) : console(shown) {}
    // The console, and the framebuffer while the graphics screen is shown.
    explicit ScreenShot(const Pc& pc);
    TextConsole console;
    bool graphicsShown = false;
    Framebuffer picture;
    std::string text(int column, int row, int length) const;
    std::string row(int row) const;  // all 80 columns
    std::uint8_t attr(int column, int row) const;
    std::uint8_t ch(int column, int row) const;
    bool contains(std::string_view text) const;
};

// A window whose frame's upper-left corner is (left, top): interior
// position (x, y) is screen (left + x, top + y).
struct WindowInterior {
    int left, top;
    constexpr int column(int x) const { return left + x; }
    constexpr int row(int y) const { return top + y; }
    std::string text(const ScreenShot& s, int x, int y, int length) const { return s.text(column(x), row(y), length); }
    std::uint8_t attr(const ScreenShot& s, int x, int y) const { return s.attr(column(x), row(y)); }
};

class Harness {
public:
    Harness();

    // Keys delivered one at a time, each at the next key wait.
    Harness& press(const Key& key);
    Harness& press(std::initializer_list<Key> keys);
    Harness& type(std::string_view text);  // one key per character
    // Keys that are already waiting when the command starts (typed ahead).
    Harness& typeAhead(const Key& key);

    // Runs a command (or the whole program) until it returns or the script runs out.
    // Returns true when it returned by itself.
    bool run(const std::function<void(Workspace&)>& command);
    bool runProgram();

    const std::vector<ScreenShot>& waits() const { return waits_; }
    const ScreenShot& wait(std::size_t index) const { return waits_.at(index); }
    // The first key wait, from the given one on, whose screen shows text. When
    // none does the test fails, naming the text, and a blank screen is returned.
    const ScreenShot& waitShowing(std::string_view text, std::size_t from = 0) const;
    // The screens the program asked to be shown at once, outside key waits.
    const std::vector<ScreenShot>& presented() const { return presented_; }
    ScreenShot screen() const { return ScreenShot{pc}; }
    std::size_t keysLeft() const { return script_.size(); }

    Pc pc;
    std::unique_ptr<Workspace> ws;
    std::string printed;  // everything sent to the printer

private:
    std::deque<Key> script_;
    std::vector<ScreenShot> waits_;
    std::vector<ScreenShot> presented_;
};

}  // namespace morvale::test
