/*
 * Moves the virtual PC between its text and graphics screens and records how the attempts went.
 * After startGraphicsLibrary, the driver of the adapter's family must be registered before
 * initGraphics can succeed; only then is a mode stored for switchToGraphics to set again. The
 * state is shared through pc.graphics, pc.framebuffer and pc.graphicsShown.
 */
#include "platform/graphics_adapter.h"

#include <cstddef>

#include "platform/pc.h"

namespace morvale {

namespace {

// The enumerators' values index the registered array, so graphicsDriverCount must grow with the
// enum.
std::size_t driverIndex(GraphicsDriver driver) { return static_cast<std::size_t>(driver); }

void setMode(Pc& pc, GraphicsMode mode) {
    // The whole picture is replaced, so its list of texts is emptied along with the pixels.
    pc.framebuffer = blankFramebuffer(mode);
    pc.graphicsShown = true;
}

}  // namespace

Framebuffer blankFramebuffer(GraphicsMode mode) {
    Framebuffer picture;
    picture.width = mode.width;
    picture.height = mode.height;
    picture.maxColour = mode.maxColour;
    picture.pixels.assign(static_cast<std::size_t>(mode.width) * static_cast<std::size_t>(mode.height), 0);
    return picture;
}

void startGraphicsLibrary(Pc& pc) {
    GraphicsAdapter& adapter = pc.graphics;
    adapter.registered = {};
    adapter.mode.reset();
    adapter.lastResult = GraphicsResult::ok;
    pc.graphicsShown = false;
}

GraphicsResult registerGraphicsDriver(Pc& pc, GraphicsDriver driver) {
    GraphicsAdapter& adapter = pc.graphics;
    // An empty refusedDriver equals no driver, so nothing is refused then.
    if (adapter.refusedDriver == driver) return adapter.lastResult = GraphicsResult::driverRefused;
    adapter.registered[driverIndex(driver)] = true;
    return adapter.lastResult = GraphicsResult::ok;
}

GraphicsResult initGraphics(Pc& pc) {
    GraphicsAdapter& adapter = pc.graphics;
    // The adapter is checked before the driver, and either failure returns with the mode, picture
    // and shown screen unchanged.
    if (!adapter.detectedMode) return adapter.lastResult = GraphicsResult::noAdapter;
    if (!adapter.registered[driverIndex(adapter.family)]) return adapter.lastResult = GraphicsResult::noDriver;
    adapter.mode = adapter.detectedMode;
    setMode(pc, *adapter.mode);
    return adapter.lastResult = GraphicsResult::ok;
}

void closeGraphics(Pc& pc) {
    // Registrations survive, so initGraphics can follow without registering again.
    pc.graphics.mode.reset();
    pc.graphicsShown = false;
}

void switchToText(Pc& pc) { pc.graphicsShown = false; }

void switchToGraphics(Pc& pc) {
    GraphicsAdapter& adapter = pc.graphics;
    if (!adapter.mode) {
        adapter.lastResult = GraphicsResult::notInitialised;
        return;
    }
    setMode(pc, *adapter.mode);
    adapter.lastResult = GraphicsResult::ok;
}

std::string_view graphicsErrorText(const Pc& pc) {
    switch (pc.graphics.lastResult) {
    case GraphicsResult::ok: return "no error";
    case GraphicsResult::notInitialised: return "graphics not initialised";
    case GraphicsResult::noAdapter: return "no graphics adapter found";
    case GraphicsResult::noDriver: return "no driver for the adapter";
    case GraphicsResult::driverRefused: return "driver not accepted";
    }
    return "unknown error";
}

}  // namespace morvale
