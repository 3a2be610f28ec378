/*
 * Frames every drawing: startGraphicsScreen takes the display from text to graphics, the caller
 * draws, and endGraphicsScreen waits for a key, saves the picture if it was S, and brings the text
 * back. The cover popup opened by the first is closed by the second, so a caller must draw and
 * call endGraphicsScreen only after a true result. After a false one the user has already been
 * told why and the cover is not open.
 */
#include "menus/graphics_screen.h"

#include <array>
#include <filesystem>
#include <optional>

#include "platform/png_writer.h"
#include "screen/keys.h"
#include "screen/messages.h"

namespace morvale {

namespace {

constexpr FrameRect graphicsCoverWindow{1, 1, screenColumns, screenRows};

constexpr std::array registrationOrder{GraphicsDriver::cga, GraphicsDriver::egaVga, GraphicsDriver::hercules,
                                       GraphicsDriver::att400, GraphicsDriver::pc3270};

constexpr FrameRect graphicsErrorFrame{14, 17, 66, 19};
constexpr FrameRect pictureErrorFrame{14, 17, 66, 20};
constexpr FrameRect savedPictureFrame{14, 21, 66, 23};
constexpr int errorBoxWidth = 51;
constexpr FrameColours noteFrame{barAttr, barAttr};  // blue on grey, as "Press any key"

// Extended keys are ruled out because their scan codes overlap the letters: that of Delete is 83,
// the code of 'S'.
bool isSaveKey(const KeyPress& key) { return !key.extended && (key.ch == 'S' || key.ch == 's'); }

std::tm localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local struct, not the static one that localtime shares between calls.
    localtime_r(&now, &local);
    return local;
}

void reportUnsavedPicture(Screen& screen, const PictureError& error) {
    openErrorBox(screen, pictureErrorFrame);
    writeClipped(screen, 1, 1, errorBoxWidth, " Cannot write " + error.path.filename().string());
    writeClipped(screen, 1, 2, errorBoxWidth, " " + error.reason);
    pressAnyKey(screen);
    closePopup(screen);
}

// Shown until the next key, which is left for the menu: S still returns at once.
void reportSavedPicture(Screen& screen, const std::filesystem::path& file) {
    openPopup(screen, savedPictureFrame, " Picture Saved ", noteFrame);
    setColors(screen, questionColours);
    clearWindow(screen);
    hideCursor(screen);
    writeClipped(screen, 1, 1, errorBoxWidth, " Written to " + file.filename().string());
    awaitKey(screen.pc);
    closePopup(screen);
}

}  // namespace

std::string pictureStem(std::string_view kind, const std::tm& time) {
    std::array<char, 20> stamp{};
    // Eight digits, a hyphen and six digits make 15 characters, which fit with the closing null.
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &time);
    return "morvale-" + std::string(kind) + "-" + stamp.data();
}

bool startGraphicsScreen(Screen& screen) {
    Pc& pc = screen.pc;
    for (GraphicsDriver driver : registrationOrder) {
        // All the drivers must register, and the first failure ends the start. The cover is not
        // open yet, so there is nothing to close.
        if (registerGraphicsDriver(pc, driver) != GraphicsResult::ok) {
            showErrorBox(screen, graphicsErrorFrame, " Error registering driver " + std::string(graphicsErrorText(pc)),
                         1, 1);
            return false;
        }
    }
    openPopup(screen, graphicsCoverWindow, "", graphicsCoverFrame);
    if (initGraphics(pc) != GraphicsResult::ok) {
        // The cover fills the whole screen, so it goes before the error box is opened.
        closePopup(screen);
        showErrorBox(screen, graphicsErrorFrame, " Graphics not available: " + std::string(graphicsErrorText(pc)), 1,
                     1);
        return false;
    }
    return true;
}

void endGraphicsScreen(Screen& screen, std::string_view kind) {
    Pc& pc = screen.pc;
    const KeyPress key = readKeyCode(screen, CursorSetting::hidden, CursorSetting::hidden);
    // The outcome of saving is kept until the text screen is back, since both reports are text
    // popups.
    std::optional<PictureError> unsaved;
    std::optional<std::filesystem::path> saved;
    if (isSaveKey(key)) {
        try {
            // Saved before closeGraphics, while the framebuffer still holds the drawing.
            saved = savePngAsNew(pc.framebuffer, ".", pictureStem(kind, localNow()));
        } catch (const PictureError& error) {
            unsaved = error;
        }
    }
    closeGraphics(pc);
    closePopup(screen);
    if (unsaved) reportUnsavedPicture(screen, *unsaved);
    if (saved) reportSavedPicture(screen, *saved);
}

}  // namespace morvale
