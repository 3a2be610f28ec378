#include "analysis/graph_network.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "analysis/picture_frame.h"
#include "network/level_lists.h"
#include "platform/canvas.h"
#include "platform/numtext.h"

namespace morvale {

namespace {

constexpr int smallScreenRows = 350;
constexpr int boxHalf = 4;
constexpr int circleRadius = 4;
constexpr int nameGap = 4;      // pixels between a box and its name
constexpr int frameInner = 10;  // pixels from the screen's edge that the frame takes, and a margin

// What makes two nodes of a level share a slot: the same two inputs.
using InputsKey = std::tuple<const NetworkNode*, const NetworkNode*, std::int32_t, std::int32_t>;

InputsKey inputsKey(const NetworkNode& node) {
    if (node.kind == NodeKind::twoNodes) return {node.left, node.right, 0, 0};
    return {nullptr, nullptr, node.leftVariable, node.rightVariable};
}

// The pixel rows between count places down the picture; 0 when they do not
// fit, the count being any int.
int rowStepFor(const Canvas& canvas, std::int64_t count) {
    return count >= 0 && count < maxY(canvas) ? maxY(canvas) / static_cast<int>(count + 1) : 0;
}

// A name that ends gap pixels left of x, cut to what fits right of the frame.
void drawNameBefore(Canvas& canvas, int x, int y, const std::string& name) {
    const int room = std::max(x - nameGap - frameInner, 0) / fontCellSize;
    const std::string shown = name.substr(0, static_cast<std::size_t>(room));
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::centre);
    drawText(canvas, x - nameGap - textWidth(shown), y, shown);
    setTextJustification(canvas, HorizontalJustification::centre, VerticalJustification::centre);
}

// A name that starts gap pixels right of x, cut to what fits left of the frame.
void drawNameAfter(Canvas& canvas, int x, int y, const std::string& name) {
    const int room = std::max(maxX(canvas) - frameInner - x - nameGap, 0) / fontCellSize;
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::centre);
    drawText(canvas, x + nameGap, y, name.substr(0, static_cast<std::size_t>(room)));
    setTextJustification(canvas, HorizontalJustification::centre, VerticalJustification::centre);
}

void drawInputs(Canvas& canvas, const NetworkColours& colours, int columnStep, int rowStep, int variableCount,
                const ColumnNames* names) {
    const int w2 = textWidth("__");
    for (int v = 1; v <= variableCount; ++v) {
        const int y = v * rowStep;
        setColour(canvas, colours.labels);
        if (names != nullptr) {
            drawNameBefore(canvas, columnStep - 2 * boxHalf, y + 1, names->x[static_cast<std::size_t>(v - 1)]);
        } else {
            drawText(canvas, columnStep - w2 - 2, y + 1, intToText(v));
        }
        setColour(canvas, colours.boxes);
        drawRectangle(canvas, columnStep - 2 * boxHalf, y - boxHalf, columnStep, y + boxHalf);
    }
}

// Where the inputs of a level's nodes are drawn: the slots of the level
// below, which is empty under the first level (its inputs are the X
// variables), and its row step.
struct LevelPlace {
    const std::unordered_map<const NetworkNode*, std::int32_t>* slots;
    int rowStep;
    const std::string* yName;  // null: the output is labelled "Y"
};

void drawNode(Canvas& canvas, const NetworkColours& colours, const NetworkNode& node, int x, int y, bool output,
              int inputsX, const LevelPlace& inputs) {
    if (output) {
        setColour(canvas, colours.boxes);
        drawRectangle(canvas, x, y - boxHalf, x + 2 * boxHalf, y + boxHalf);
        setColour(canvas, colours.labels);
        if (inputs.yName != nullptr) {
            drawNameAfter(canvas, x + 2 * boxHalf, y + 1, *inputs.yName);
        } else {
            drawText(canvas, x + 2 * boxHalf + textWidth("_"), y + 1, "Y");
        }
    } else {
        setColour(canvas, colours.circles);
        drawCircle(canvas, x, y, circleRadius);
    }
    setColour(canvas, colours.lines);
    if (node.kind == NodeKind::twoNodes) {
        for (const NetworkNode* input : {node.left, node.right}) {
            const auto place = inputs.slots->find(input);
            if (place != inputs.slots->end()) drawLine(canvas, x, y, inputsX, place->second * inputs.rowStep);
        }
    } else {
        drawLine(canvas, x, y, inputsX, node.leftVariable * inputs.rowStep);
        drawLine(canvas, x, y, inputsX, node.rightVariable * inputs.rowStep);
    }
}

// A level's nodes with their slots, and its row step.
struct PlacedLevel {
    std::vector<LevelEntry> entries;
    int rowStep = 0;
};

}  // namespace

int assignSlots(std::vector<LevelEntry>& entries) {
    std::map<InputsKey, std::int32_t> slots;
    for (LevelEntry& entry : entries) {
        const auto next = static_cast<std::int32_t>(slots.size()) + 1;
        entry.slot = slots.try_emplace(inputsKey(*entry.node), next).first->second;
    }
    return static_cast<int>(slots.size());
}

NetworkColours networkColours(int largestColour) {
    if (largestColour == 1) return {1, 1, 1, 1, 1, 0};
    if (largestColour >= 2 && largestColour <= 14) return {1, 2, 3, 1, 1, 0};
    return {14, 9, 10, 15, 7, 1};
}

bool variableLabelsOverlap(const Framebuffer& picture, int variableCount) {
    // As drawNetwork places them; the count comes from a file and may be any int.
    const std::int64_t rowStep = variableCount < 0 ? 0 : (picture.height - 1) / (std::int64_t{variableCount} + 1);
    return rowStep < textHeight(intToText(variableCount));
}

bool isSmallGraphicsScreen(const Framebuffer& picture) { return picture.height < smallScreenRows; }

bool drawNetwork(Framebuffer& picture, const NetworkNode& root, int variableCount, const ColumnNames* names) {
    if (names != nullptr && static_cast<int>(names->x.size()) != variableCount) names = nullptr;
    Canvas canvas(picture);
    // Every place is counted before anything is drawn, so that a network too
    // large for the picture is refused at once.
    const int variableRowStep = rowStepFor(canvas, variableCount);
    if (variableRowStep == 0) return false;
    const LevelLists levels = collectLevels(root);
    std::vector<PlacedLevel> placed(levels.size());
    for (std::size_t level = 0; level < levels.size(); ++level) {
        for (const NetworkNode* node : levels[level]) placed[level].entries.push_back({node, 0});
        placed[level].rowStep = rowStepFor(canvas, assignSlots(placed[level].entries));
        if (placed[level].rowStep == 0) return false;
    }

    NetworkColours colours = networkColours(largestColour(canvas));
    if (isSmallGraphicsScreen(picture)) colours.frame = colours.title = 0;
    drawPictureFrame(canvas, colours.frame, colours.title);
    const int outputLevel = root.level;
    const int columnStep = maxX(canvas) / (outputLevel + 2);
    drawInputs(canvas, colours, columnStep, variableRowStep, variableCount, names);
    std::unordered_map<const NetworkNode*, std::int32_t> previousSlots;
    int previousRowStep = variableRowStep;
    for (int level = 1; level <= outputLevel; ++level) {
        const PlacedLevel& current = placed[static_cast<std::size_t>(level - 1)];
        std::unordered_map<const NetworkNode*, std::int32_t> slots;
        std::unordered_set<std::int32_t> drawn;
        const int x = (level + 1) * columnStep;
        for (const LevelEntry& entry : current.entries) {
            slots.emplace(entry.node, entry.slot);
            // Nodes that share a slot share their inputs too: one drawing shows them all.
            if (!drawn.insert(entry.slot).second) continue;
            drawNode(canvas, colours, *entry.node, x, entry.slot * current.rowStep, level == outputLevel,
                     level * columnStep, {&previousSlots, previousRowStep, names != nullptr ? &names->y : nullptr});
        }
        previousSlots = std::move(slots);
        previousRowStep = current.rowStep;
    }
    return true;
}

}  // namespace morvale
