/*
 * Runs the dialog in which the user types input values and sees the network's output for them. The
 * form is drawn once; each pass of the loop then marks one variable, reads a line, stores the
 * number, evaluates the network and moves on. The values last for the whole dialog, so an output
 * reflects everything entered so far, with zero for the rest. Drawing, marking and updating all
 * take a field's place from valueField, which keeps them in step.
 */
#include <string>

#include "analysis/result_text.h"
#include "menus/commands.h"
#include "menus/network_gate.h"
#include "menus/variable_labels.h"
#include "menus/workspace.h"
#include "network/evaluator.h"
#include "platform/numtext.h"
#include "screen/editor.h"

namespace morvale {

namespace {

constexpr FrameRect computeOutputWindow{10, 4, 71, 22};

constexpr int variablesPerColumn = 12;
constexpr int listedNameWidth = 11;    // under "Variable No"
constexpr int listedNameOffset = 13;   // from a name to its variable's field
constexpr int promptedNameWidth = 14;  // up to "Value"

struct FieldPosition {
    int x;
    int y;
};

// Where the 10-column value field of variable k starts.
FieldPosition valueField(int k) {
    // Variables 1 to 12 fill rows 3 to 14 of the left column; 13 starts the right column at row 3
    // again, since 13 - 10 = 3.
    return k <= variablesPerColumn ? FieldPosition{18, k + 2} : FieldPosition{47, k - 10};
}

// Width 10 with 3 decimals, then cut to 10 characters whatever the width.
std::string fieldText(double value) { return resultToText(value, 10, 3).substr(0, 10); }

// The variables listed by number, or by name when names is set.
void drawForm(Screen& screen, int variableCount, const ColumnNames* names) {
    openPopup(screen, computeOutputWindow, " Compute Output Value ", dialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    if (names != nullptr) {
        writeAt(screen, 5, 2, "Variable        Data         Variable        Data");
        for (int k = 1; k <= variableCount; ++k) {
            const FieldPosition field = valueField(k);
            writeAt(screen, field.x - listedNameOffset, field.y, fittedName(variableName(*names, k), listedNameWidth));
        }
    } else {
        writeAt(screen, 5, 2, "Variable No     Data         Variable No     Data");
        for (int r = 1; r <= variablesPerColumn; ++r) {
            writeAt(screen, 8, r + 2, intToText(r, 2));
            writeAt(screen, 38, r + 2, intToText(r + variablesPerColumn, 2));
        }
    }
    setColors(screen, fieldColours);
    for (int k = 1; k <= variableCount; ++k) {
        const FieldPosition field = valueField(k);
        // Ten characters, the full field width, and the same zero that the stored values start
        // from.
        writeAt(screen, field.x, field.y, "     0.000");
    }
}

// The arrows either side of the current variable's field, after every old pair is erased.
void markVariable(Screen& screen, int current) {
    // The four columns are those just before and just after the two 10-wide fields: 18 - 1, 18 +
    // 10, 47 - 1 and 47 + 10.
    for (int row = 2; row <= 14; ++row) {
        for (int column : {17, 28, 46, 57}) writeAt(screen, column, row, " ");
    }
    const FieldPosition field = valueField(current);
    writeAt(screen, field.x - 1, field.y, "\x1A");
    writeAt(screen, field.x + 10, field.y, "\x1B");
}

}  // namespace

void runComputeOutputValue(Workspace& ws) {
    Screen& screen = ws.screen;
    if (!haveNetwork(ws, 19)) return;
    NodeEvaluator evaluator(*ws.network.root);
    const int variableCount = ws.data.variableCount;
    // Null selects the numbered form, both in drawForm and in the prompt below.
    const ColumnNames* names = namesEachVariable(ws.networkNames, variableCount) ? &ws.networkNames : nullptr;
    drawForm(screen, variableCount, names);
    // Indexed by variable number, so variable 1 is in slot 1.
    InputRow values{};

    int current = 1;
    for (;;) {
        setColors(screen, labelColours);
        if (names == nullptr) writeAt(screen, 5, 16, "Variable");
        writeAt(screen, 20, 16, "Value");
        setColors(screen, messageColours);
        hideCursor(screen);
        // markVariable sets no colours itself and draws in those chosen just above.
        markVariable(screen, current);
        setColors(screen, fieldColours);
        if (names != nullptr) {
            writeAt(screen, 5, 16, fittedName(variableName(*names, current), promptedNameWidth));
        } else {
            writeAt(screen, 14, 16, intToText(current, 3));
        }

        std::string text;
        const KeyCode key = editLine(screen, text, 10, 10, 26, 16, EditMode::numeric);
        if (key == kcEsc) break;
        // An empty line keeps the stored value, so the user can step past a variable without
        // resetting it.
        if (!text.empty()) {
            double& value = values[static_cast<std::size_t>(current)];
            // Text that does not read as a number counts as zero.
            value = textToReal(text).value_or(0.0);
            const FieldPosition field = valueField(current);
            // fieldText's cut to 10 characters keeps a long value off the arrow at the field's
            // right.
            writeAt(screen, field.x, field.y, fieldText(value));
        }
        const double output = evaluator.evaluate(values);
        setColors(screen, messageColours);
        writeAt(screen, 40, 16, "Output ");
        setColors(screen, fieldColours);
        writeAt(screen, 47, 16, fieldText(output));

        // The ends wrap: with 5 variables, up from 1 goes to 5 and down from 5 to 1. Any other key
        // stays on the same variable.
        if (key == kcUp) {
            current = current == 1 ? variableCount : current - 1;
        } else if (key == kcDown || key == kcEnter) {
            current = current == variableCount ? 1 : current + 1;
        }
    }
    closePopup(screen);
    hideCursor(screen);
}

}  // namespace morvale
