/*
 * Compares the network's computed output with the actual one, observation by observation, in a
 * paged table. runOutputComparison checks for data and a network, builds one evaluator and loops
 * over the range menu. chooseRange turns the choice into first and last in a ComparisonView, and
 * showComparisonTable then alternates between drawing a page and waiting for a paging key. Drawing
 * also echoes, so a key that leaves the page where it was still sends the same rows out again.
 */
#include "menus/output_comparison.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/comparison_rows.h"
#include "analysis/result_text.h"
#include "dataset/rules.h"
#include "menus/commands.h"
#include "menus/menus.h"
#include "menus/network_gate.h"
#include "platform/numtext.h"
#include "platform/pc_keys.h"
#include "screen/editor.h"
#include "screen/messages.h"
#include "screen/row_writer.h"

namespace morvale {

namespace {

constexpr FrameRect invalidNumberBox{20, 17, 61, 19};
constexpr FrameRect observationsWindow{20, 15, 61, 17};
constexpr FrameRect comparisonWindow{5, 3, 76, 23};
// Four entries, two blank rows and two frame rows fill rows 9..16; a further entry needs one more
// row.
constexpr FrameRect comparisonMenuWindow{46, 9, 68, 16};

// The entries run nothing themselves: the chosen one sets the range.
constexpr MenuItem rangeEntries[4] = {
    {" All Observations  ", nullptr},
    {" Training Set      ", nullptr},
    {" Checking Set      ", nullptr},
    {" Selected Range    ", nullptr},
};
// Indexed by menu choice - 1, so the order must match the first three rangeEntries; the fourth has
// no set and is asked for instead.
constexpr ObservationSet rangeSets[3] = {ObservationSet::all, ObservationSet::training, ObservationSet::checking};
constexpr std::int16_t selectedRangeChoice = 4;

// The observations take rows 4..17 of the window; the rule on row 18 and the key hint on row 19
// use up the rest.
constexpr int comparisonPageRows = 14;

// One row number typed into the " Observations " dialog and accepted when it
// lies in low..high; none when the field is left with Esc.
std::optional<std::int16_t> askObservation(Screen& screen, std::string& text, int x, int low, int high) {
    for (;;) {
        setColors(screen, fieldColours);
        if (editLine(screen, text, 3, 3, x, 1, EditMode::numeric) == kcEsc) return std::nullopt;
        // Text that gives no number becomes 0, which the range test refuses because both callers
        // pass a low of at least 1.
        const std::int16_t value = textToInt16(text).value_or(0);
        if (value >= low && value <= high) return value;
        showErrorBox(screen, invalidNumberBox, "Invalid Number!", 13, 1);
    }
}

// Entry 4 of the range menu; false when the dialog is left with Esc.
bool askSelectedRange(Screen& screen, ComparisonView& view, int observations) {
    // The full range stands until numbers are accepted. After Esc in the second field view.first
    // keeps the number typed, but the false result keeps the table from being shown.
    view.first = 1;
    view.last = static_cast<std::int16_t>(observations);
    std::string text(13, ' ');
    openPopup(screen, observationsWindow, " Observations ", dialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    writeAt(screen, 8, 1, "First");
    bool chosen = false;
    if (const auto first = askObservation(screen, text, 14, 1, observations)) {
        view.first = *first;
        text.assign(13, ' ');
        setColors(screen, labelColours);
        writeAt(screen, 25, 1, "Last");
        // The first number is the lower limit here, so with 20 accepted as first, 19 is refused
        // and 20 gives a one-row table.
        if (const auto last = askObservation(screen, text, 30, view.first, observations)) {
            view.last = *last;
            chosen = true;
        }
    }
    closePopup(screen);
    return chosen;
}

void chooseRange(Screen& screen, const DataSet& data, ComparisonView& view) {
    view.rangeCancelled = false;
    if (view.choice == selectedRangeChoice) {
        view.rangeCancelled = !askSelectedRange(screen, view, data.observationCount);
        return;
    }
    const PositionRange range = observationsOf(rangeSets[view.choice - 1], data);
    view.first = static_cast<std::int16_t>(range.first);
    view.last = static_cast<std::int16_t>(range.last);
}

void showComparisonTable(Workspace& ws, NodeEvaluator& evaluator, ComparisonView& view) {
    Screen& screen = ws.screen;
    openPopup(screen, comparisonWindow, " Output Comparison ", dialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    // A top left over from an earlier range could lie outside this one.
    view.top = view.first;
    do {
        drawComparisonPage(ws, evaluator, view);
        setColors(screen, messageColours);
        writeAt(screen, 10, 19, "Use arrow keys to page through or <Esc> to quit.");
    } while (moveComparisonPage(screen.pc, view) != charCode::esc);
    closePopup(screen);
    hideCursor(screen);
}

}  // namespace

void drawComparisonPage(Workspace& ws, NodeEvaluator& evaluator, ComparisonView& view) {
    Screen& screen = ws.screen;
    setColors(screen, labelColours);
    clearWindow(screen);
    writeAt(screen, 2, 2, "   Obs        Actual          Computed         Error    Pctg Error");
    writeRule(screen, 3);
    echoText(ws, comparisonEchoHeader());

    // For the range 1..10 and top 1, 14 is cut to 10, so the page has ten rows.
    view.pageLast = std::min<std::int16_t>(static_cast<std::int16_t>(view.top + comparisonPageRows - 1), view.last);
    int row = 4;
    for (int i = view.top; i <= view.pageLast; ++i) {
        const ComparisonRow values = compareObservation(evaluator, ws.data, i);
        RowWriter line(screen, 2, row++);
        line.write(labelColours, intToText(i, 6));
        line.write(ruleColours, " \xB3  ");
        line.write(fieldColours, resultToText(values.actual, 14, 5));
        line.write(ruleColours, "  ");
        line.write(fieldColours, resultToText(values.computed, 14, 5));
        line.write(ruleColours, "  ");
        line.write(fieldColours, resultToText(values.error, 12, 5));
        line.write(ruleColours, "  ");
        line.write(fieldColours, resultToText(values.percentError, 10, 5));
        setTextBackground(screen.console(), pcColour::black);
        echoText(ws, comparisonEchoRow(values));
    }
    writeRule(screen, 18);
}

std::uint8_t moveComparisonPage(Pc& pc, ComparisonView& view) {
    const int first = view.first;
    const int last = view.last;
    // Top of the last full page: for 1..20 it is 20 - 13 = 7, showing 7..20; for 1..10 the result
    // -3 is raised to first.
    const int endTop = std::max(last - (comparisonPageRows - 1), first);
    int top = view.top;
    for (;;) {
        // The letters G, H, I, O, P and Q have the codes of the keys they stand for.
        const auto key = static_cast<std::uint8_t>(upperCase(static_cast<char>(readKey(pc))));
        switch (key) {
        case scanCode::home: top = first; break;
        case scanCode::up:
            if (top > first) --top;
            break;
        case scanCode::pageUp: top = std::max(top - comparisonPageRows, first); break;
        case scanCode::end: top = endTop; break;
        case scanCode::down:
            // Moves only while an observation follows the page: for 1..20, top 6 passes with 20 <=
            // 20 and top 7 stays.
            if (top + comparisonPageRows <= last) ++top;
            break;
        case scanCode::pageDown: top = top + 25 <= last ? top + comparisonPageRows : endTop; break;
        case charCode::esc: break;
        // Other keys loop back for another read with view.top untouched, so they cause no redraw
        // or echo.
        default: continue;
        }
        view.top = static_cast<std::int16_t>(top);
        return key;
    }
}

void runOutputComparison(Workspace& ws) {
    Screen& screen = ws.screen;
    if (!ws.dataLoaded) {
        showDataNotReadBox(screen, 16);
        return;
    }
    if (!haveNetwork(ws, 16)) return;

    // The root is dereferenced, so this must stay after haveNetwork. The one evaluator serves
    // every range chosen.
    NodeEvaluator evaluator(*ws.network.root);
    openPopup(screen, comparisonMenuWindow, " Output Comparison ", dialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    // Declared outside the loop so the highlight stays on the last chosen entry; leaving the
    // command forgets it.
    ComparisonView view;
    for (;;) {
        hideCursor(screen);
        const std::int16_t chosen = selectMenuItem(screen, rangeEntries, view.choice);
        if (chosen == 0) break;
        view.choice = chosen;
        chooseRange(screen, ws.data, view);
        if (!view.rangeCancelled) showComparisonTable(ws, evaluator, view);
    }
    closePopup(screen);
    hideCursor(screen);
}

}  // namespace morvale
