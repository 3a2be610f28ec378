#include "analysis/graph_network.h"

#include "analysis/picture_frame.h"
#include "network/level_lists.h"
#include "platform/canvas.h"
#include "platform/numtext.h"

namespace morvale {

namespace {

constexpr int smallScreenRows = 350;
constexpr int boxHalf = 4;
constexpr int circleRadius = 4;

bool sameInputs(const NetworkNode& a, const NetworkNode& b) {
    if (a.kind == 1) return a.left == b.left && a.right == b.right;
    return a.leftVariable == b.leftVariable && a.rightVariable == b.rightVariable;
}

void drawInputs(Canvas& canvas, const NetworkColours& colours, int columnStep, int rowStep, int variableCount) {
    const int w2 = textWidth("__");
    for (int v = 1; v <= variableCount; ++v) {
        const int y = v * rowStep;
        setColour(canvas, colours.labels);
        drawText(canvas, columnStep - w2 - 2, y + 1, intToText(v));
        setColour(canvas, colours.boxes);
        drawRectangle(canvas, columnStep - 2 * boxHalf, y - boxHalf, columnStep, y + boxHalf);
    }
}

// Where the inputs of a level's nodes are drawn: the level below, which is
// empty under the first level (its inputs are the X variables), and its row step.
struct LevelPlace {
    const std::vector<LevelEntry>* entries;
    int rowStep;
};

void drawNode(Canvas& canvas, const NetworkColours& colours, const NetworkNode& node, int x, int y, bool output,
              int inputsX, const LevelPlace& inputs) {
    if (output) {
        setColour(canvas, colours.boxes);
        drawRectangle(canvas, x, y - boxHalf, x + 2 * boxHalf, y + boxHalf);
        setColour(canvas, colours.labels);
        drawText(canvas, x + 2 * boxHalf + textWidth("_"), y + 1, "Y");
    } else {
        setColour(canvas, colours.circles);
        drawCircle(canvas, x, y, circleRadius);
    }
    setColour(canvas, colours.lines);
    if (node.kind == 1) {
        for (const NetworkNode* input : {node.left, node.right}) {
            for (const LevelEntry& entry : *inputs.entries) {
                if (entry.node == input) drawLine(canvas, x, y, inputsX, entry.slot * inputs.rowStep);
            }
        }
    } else {
        drawLine(canvas, x, y, inputsX, node.leftVariable * inputs.rowStep);
        drawLine(canvas, x, y, inputsX, node.rightVariable * inputs.rowStep);
    }
}

}  // namespace

int assignSlots(std::vector<LevelEntry>& entries) {
    std::int32_t counter = 1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].slot != 0) continue;
        entries[i].slot = counter;
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            if (sameInputs(*entries[i].node, *entries[j].node)) entries[j].slot = counter;
        }
        ++counter;
    }
    return counter - 1;
}

NetworkColours networkColours(int largestColour) {
    if (largestColour == 1) return {1, 1, 1, 1, 1, 0};
    if (largestColour >= 2 && largestColour <= 14) return {1, 2, 3, 1, 1, 0};
    return {14, 9, 10, 15, 7, 1};
}

bool variableLabelsOverlap(const Framebuffer& picture, int variableCount) {
    const int rowStep = (picture.height - 1) / (variableCount + 1);  // as drawNetwork places them
    return rowStep < textHeight(intToText(variableCount));
}

bool isSmallGraphicsScreen(const Framebuffer& picture) { return picture.height < smallScreenRows; }

bool drawNetwork(Framebuffer& picture, const NetworkNode& root, int variableCount) {
    Canvas canvas(picture);
    NetworkColours colours = networkColours(largestColour(canvas));
    if (isSmallGraphicsScreen(picture)) colours.frame = colours.title = 0;
    drawPictureFrame(canvas, colours.frame, colours.title);

    const int outputLevel = root.level;
    const int columnStep = maxX(canvas) / (outputLevel + 2);
    const int variableRowStep = maxY(canvas) / (variableCount + 1);
    bool everyRowOwn = variableRowStep > 0;
    drawInputs(canvas, colours, columnStep, variableRowStep, variableCount);

    const LevelLists levels = collectLevels(root);
    std::vector<LevelEntry> previousLevel;
    int previousRowStep = variableRowStep;
    for (int level = 1; level <= outputLevel; ++level) {
        std::vector<LevelEntry> currentLevel;
        for (const NetworkNode* node : levels[static_cast<std::size_t>(level - 1)]) currentLevel.push_back({node, 0});
        const int rowStep = maxY(canvas) / (assignSlots(currentLevel) + 1);
        everyRowOwn = everyRowOwn && rowStep > 0;
        const int x = (level + 1) * columnStep;
        for (const LevelEntry& entry : currentLevel) {
            drawNode(canvas, colours, *entry.node, x, entry.slot * rowStep, level == outputLevel, level * columnStep,
                     {&previousLevel, previousRowStep});
        }
        previousLevel = std::move(currentLevel);
        previousRowStep = rowStep;
    }
    return everyRowOwn;
}

}  // namespace morvale
