// Create Network: the construction driver with the progress window, the
// listing echo and the printer-abort question attached.
#include <string>
#include <utility>

#include "menus/commands.h"
#include "menus/workspace.h"
#include "network/construction.h"
#include "network/construction_listing.h"
#include "platform/numtext.h"
#include "screen/keys.h"
#include "screen/messages.h"
#include "screen/question.h"

namespace morvale {

namespace {

constexpr FrameRect progressWindow{13, 6, 68, 19};
constexpr QuestionBox abortPrintingQuestion{{42, 6, 70, 8}, abortPrintingFrame, labelColours, 1};
constexpr int memoryWidth = 7;  // the field of the available memory

void openProgressWindow(Screen& screen) {
    openPopup(screen, progressWindow, "", dialogFrame);
    setTextBackground(screen.console(), pcColour::black);
    clearWindow(screen);
    setColors(screen, messageColours);
    writeAt(screen, 2, 11, "Constructing the Neural Network...");
    setColors(screen, labelColours);
    writeAt(screen, 4, 2, "Iteration:");
    writeAt(screen, 21, 2, "Available Memory:");
    writeAt(screen, 2, 4, "Node Number:");
    writeAt(screen, 22, 4, "Nodes Remaining:");
    writeAt(screen, 20, 6, "Node Output Error:");
    writeAt(screen, 9, 8, "Minimum Error[Current Layer]:");
    writeAt(screen, 8, 9, "Minimum Error[Previous Layer]:");
    setColors(screen, fieldColours);
}

// The values after every candidate are held back and written only when the
// screen is about to be shown or read, and the candidate lines are written a
// layer at a time, so a layer costs about what its candidates cost. What any
// presentation, key wait and listing shows is as if each were written at once.
class ProgressWindow final : public ConstructionObserver {
public:
    explicit ProgressWindow(Workspace& ws) : ws_(ws), screen_(ws.screen) {}

    void candidateMade(const ConstructionState& state, int p, int q, const CandidateMade& made) override {
        shown_ = {state.layerCount, made.number, state.inputCount * (state.inputCount - 1) / 2 - made.number,
                  made.error, state.runningMinimum};
        valuesHeld_ = true;
        if (presentationDue(screen_.pc)) {
            writeHeldValues();
            presentSoon(screen_.pc);
        }
        if (!ws_.report.echoToFile() && !ws_.report.echoToPrinter) return;
        const std::string line = candidateText(state, p, q, made);
        if (ws_.report.echoToFile()) fileLines_ += line;
        if (ws_.report.echoToPrinter) printCandidateLine(line);
    }

    void layerCompleted(const ConstructionState& state) override {
        writeHeldValues();
        writeHeldLines();
        writeAt(screen_, 39, 9, realToText(state.currentMinimum, 15, 7));
        echoText(ws_, layerText(state));
    }

private:
    struct ShownValues {
        int layer, number, remaining;
        double error, runningMinimum;
    };

    void writeHeldValues() {
        if (!valuesHeld_) return;
        valuesHeld_ = false;
        writeAt(screen_, 15, 2, intToText(shown_.layer, 2));
        writeAt(screen_, 39, 2, byteCountText(freeMemory(screen_.pc), memoryWidth));
        writeAt(screen_, 15, 4, intToText(shown_.number, 4));
        writeAt(screen_, 39, 4, intToText(shown_.remaining, 4));
        writeAt(screen_, 39, 6, realToText(shown_.error, 15, 7));
        writeAt(screen_, 39, 8, realToText(shown_.runningMinimum, 15, 7));
    }

    void writeHeldLines() {
        if (!fileLines_.empty()) writeToOutputFile(ws_, fileLines_);
        fileLines_.clear();
        if (!printerLines_.empty()) writeToPrinter(ws_, printerLines_);
        printerLines_.clear();
    }

    // With printing on, a key typed during the build asks whether to stop
    // printing; the line of that candidate is not printed, whatever the answer.
    void printCandidateLine(const std::string& line) {
        if (!keyPressed(screen_.pc)) {
            printerLines_ += line;
            return;
        }
        writeHeldValues();
        writeHeldLines();
        readKeyCode(screen_, CursorSetting::hidden, CursorSetting::hidden);
        ws_.answerKey = askQuestion(screen_, abortPrintingQuestion, " Abort printing? (y/n) : ");
        if (ws_.answerKey == 'Y') ws_.report.echoToPrinter = false;
    }

    Workspace& ws_;
    Screen& screen_;
    ShownValues shown_{};
    bool valuesHeld_ = false;
    std::string fileLines_, printerLines_;
};

}  // namespace

void runCreateNetwork(Workspace& ws) {
    Screen& screen = ws.screen;
    if (!ws.dataLoaded) {
        showDataNotReadBox(screen);
        return;
    }
    openProgressWindow(screen);
    writeToPrinter(ws, constructionStartText(false));
    writeToOutputFile(ws, constructionStartText(true));

    ProgressWindow progress(ws);
    ConstructionResult outcome =
        buildNetwork({ws.data, ws.stopping, NetworkDestination::networkFile}, ws.candidates, progress);
    ws.network = std::move(outcome.network);
    ws.networkNames = ws.data.names;
    ws.networkFileName.clear();
    setColors(screen, messageColours);
    writeAt(screen, 2, 11, resultLine(outcome.layerCount));
    echoText(ws, resultText(outcome.layerCount));
    if (!isUsable(ws.network)) {
        writeAt(screen, 2, 12, noUsableNodeLine());
        echoText(ws, noUsableNodeLine() + "\r\n");
    }
    pressAnyKey(screen);
    closePopup(screen);
}

}  // namespace morvale
