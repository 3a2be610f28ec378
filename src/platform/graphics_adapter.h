// The graphics hardware of the virtual PC and the library that drives it:
// driver registration, detection of the adapter and its mode, and the switch
// between the graphics screen and the text screen. Drawing is in canvas.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/framebuffer.h"

namespace morvale {

struct Pc;

enum class GraphicsDriver : std::uint8_t { cga, egaVga, hercules, att400, pc3270 };
constexpr int graphicsDriverCount = 5;

struct GraphicsMode {
    int width;
    int height;
    std::uint8_t maxColour;
    bool operator==(const GraphicsMode&) const = default;
};

// What the detection finds on this machine: the EGA/VGA family at 640 x 480, 16 colours.
constexpr GraphicsMode standardGraphicsMode{640, 480, 15};
// A CGA-like 640 x 200 two-colour screen, for the paths that small screens take.
constexpr GraphicsMode smallGraphicsMode{640, 200, 1};

enum class GraphicsResult : std::uint8_t { ok, notInitialised, noAdapter, noDriver, driverRefused };

struct GraphicsAdapter {
    // The hardware: the family and mode the detection reports; none when absent.
    GraphicsDriver family = GraphicsDriver::egaVga;
    std::optional<GraphicsMode> detectedMode = standardGraphicsMode;
    // Registration of this driver fails, so that its error path can be tried.
    std::optional<GraphicsDriver> refusedDriver;

    std::array<bool, graphicsDriverCount> registered{};
    std::optional<GraphicsMode> mode;  // set by initialisation, kept by the switch to text
    GraphicsResult lastResult = GraphicsResult::ok;
};

// Brings the library up at program start: nothing registered, the text screen shown.
void startGraphicsLibrary(Pc& pc);

GraphicsResult registerGraphicsDriver(Pc& pc, GraphicsDriver driver);

// Detects the adapter; when its driver is registered, sets its mode, clears the
// framebuffer and shows it.
GraphicsResult initGraphics(Pc& pc);

// Leaves graphics for good: the text screen is shown and the mode forgotten.
void closeGraphics(Pc& pc);

// Shows the text screen but keeps the mode, for switchToGraphics.
void switchToText(Pc& pc);

// Sets the mode of the last initialisation again, which clears the framebuffer.
void switchToGraphics(Pc& pc);

// The text for the result of the last library call.
std::string_view graphicsErrorText(const Pc& pc);

// A black framebuffer of the mode's size and colours.
Framebuffer blankFramebuffer(GraphicsMode mode);

}  // namespace morvale
