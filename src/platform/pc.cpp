/*
 * Passes what commands ask of the virtual PC to the host's hooks, with the key queue in between.
 * Hooks may be unset: showing and sounding then reach no host, but waiting on an empty queue is
 * fatal.
 */
#include "platform/pc.h"

namespace morvale {

void awaitKey(Pc& pc) {
    // Tested again after each wait, so readKey finds a key at the front even if the hook returned
    // with none queued.
    while (pc.keys.empty()) {
        if (!pc.host.waitForKey) fatalError("read a key", "no keyboard");
        pc.host.waitForKey(pc);
    }
}

std::uint8_t readKey(Pc& pc) {
    awaitKey(pc);
    const std::uint8_t key = pc.keys.front();
    pc.keys.pop_front();
    return key;
}

bool keyPressed(Pc& pc) {
    if (pc.keys.empty() && pc.host.pollKeys) pc.host.pollKeys(pc);
    return !pc.keys.empty();
}

void soundTone(Pc& pc, Tone tone) {
    pc.toneLog.push_back(tone);
    if (pc.host.sound) pc.host.sound(pc, tone);
}

void presentNow(Pc& pc) {
    if (pc.host.presentNow) pc.host.presentNow(pc);
}

void presentSoon(Pc& pc) {
    if (pc.host.presentSoon) pc.host.presentSoon(pc);
}

bool presentationDue(const Pc& pc) { return pc.host.presentationDue && pc.host.presentationDue(pc); }

long long freeMemory(Pc& pc) { return pc.host.freeMemory ? pc.host.freeMemory() : 0; }

void fatalError(std::string_view operation, std::string_view file) {
    std::string message = "cannot " + std::string(operation);
    if (!file.empty()) message += " '" + std::string(file) + "'";
    throw FatalError(message);
}

}  // namespace morvale
