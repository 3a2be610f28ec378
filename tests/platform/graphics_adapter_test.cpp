/*
 * Checks how the simulated computer enters and leaves graphics mode. Each test sets the adapter to
 * be detected or a driver to be refused on a Pc, starts the graphics library, registers drivers,
 * and initialises graphics where the case gets that far. The outcome is read from the result
 * codes, the shown flag and the framebuffer, all held in that Pc.
 */
#include <gtest/gtest.h>

#include "platform/pc.h"

namespace morvale::test {
namespace {

// A failed ASSERT here leaves only this helper; the calling test records the failure and carries
// on.
void registerAll(Pc& pc) {
    for (int d = 0; d < graphicsDriverCount; ++d) {
        ASSERT_EQ(registerGraphicsDriver(pc, static_cast<GraphicsDriver>(d)), GraphicsResult::ok);
    }
}

TEST(GraphicsAdapter, DetectionSetsTheModeOfTheAdapterFoundAndShowsAClearedScreen) {
    for (GraphicsMode mode : {standardGraphicsMode, smallGraphicsMode}) {
        Pc pc;
        pc.graphics.detectedMode = mode;
        startGraphicsLibrary(pc);
        registerAll(pc);
        // A wrong-sized picture with a lit pixel stands in for old contents, so the size and zero
        // checks pass only if initialising replaces it.
        pc.framebuffer = blankFramebuffer({4, 4, 15});
        pc.framebuffer.pixels[3] = 7;
        ASSERT_EQ(initGraphics(pc), GraphicsResult::ok);
        EXPECT_TRUE(pc.graphicsShown);
        EXPECT_EQ(pc.framebuffer.width, mode.width);
        EXPECT_EQ(pc.framebuffer.height, mode.height);
        EXPECT_EQ(pc.framebuffer.maxColour, mode.maxColour);
        EXPECT_EQ(pc.framebuffer.pixels, std::vector<std::uint8_t>(std::size_t(mode.width * mode.height), 0));
    }
}

TEST(GraphicsAdapter, TextAndBackKeepsTheModeAndClosingForgetsIt) {
    Pc pc;
    pc.graphics.detectedMode = smallGraphicsMode;
    startGraphicsLibrary(pc);
    registerAll(pc);
    ASSERT_EQ(initGraphics(pc), GraphicsResult::ok);
    // This mark should be gone after the round trip, since returning to graphics clears the
    // screen.
    pc.framebuffer.pixels[10] = 1;
    switchToText(pc);
    EXPECT_FALSE(pc.graphicsShown);
    pc.graphics.detectedMode = standardGraphicsMode;  // the same mode is set again, not a new detection
    switchToGraphics(pc);
    EXPECT_TRUE(pc.graphicsShown);
    // Still the small mode's height, although the adapter to be detected has changed since.
    EXPECT_EQ(pc.framebuffer.height, 200);
    EXPECT_EQ(pc.framebuffer.pixels[10], 0);

    closeGraphics(pc);
    EXPECT_FALSE(pc.graphicsShown);
    // With the mode forgotten there is nothing to return to, so the text screen stays and the
    // failure is found in lastResult.
    switchToGraphics(pc);
    EXPECT_FALSE(pc.graphicsShown);
    EXPECT_EQ(pc.graphics.lastResult, GraphicsResult::notInitialised);
}

TEST(GraphicsAdapter, FailuresLeaveTheTextScreenAndNameThemselves) {
    Pc refusing;
    startGraphicsLibrary(refusing);
    refusing.graphics.refusedDriver = GraphicsDriver::hercules;
    // Refusal concerns one driver only; others still register.
    EXPECT_EQ(registerGraphicsDriver(refusing, GraphicsDriver::cga), GraphicsResult::ok);
    EXPECT_EQ(registerGraphicsDriver(refusing, GraphicsDriver::hercules), GraphicsResult::driverRefused);
    EXPECT_EQ(graphicsErrorText(refusing), "driver not accepted");

    Pc unregistered;
    startGraphicsLibrary(unregistered);
    ASSERT_EQ(registerGraphicsDriver(unregistered, GraphicsDriver::cga), GraphicsResult::ok);
    EXPECT_EQ(initGraphics(unregistered), GraphicsResult::noDriver);  // the adapter found is EGA/VGA
    EXPECT_FALSE(unregistered.graphicsShown);

    Pc none;
    // An empty mode means no adapter. Registering all drivers first leaves that as the only reason
    // to fail.
    none.graphics.detectedMode.reset();
    startGraphicsLibrary(none);
    registerAll(none);
    EXPECT_EQ(initGraphics(none), GraphicsResult::noAdapter);
    EXPECT_FALSE(none.graphicsShown);
    EXPECT_EQ(graphicsErrorText(none), "no graphics adapter found");
    EXPECT_NE(graphicsErrorText(unregistered), graphicsErrorText(none));
}

}  // namespace
}  // namespace morvale::test
