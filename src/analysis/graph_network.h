// Graph Network: the X variables as a column of boxes, each level of nodes as
// a column of circles, the output node as a box "Y", and a line from every
// node to each of its two inputs.
#pragma once

#include <cstdint>
#include <vector>

#include "dataset/column_names.h"
#include "network/node.h"
#include "platform/framebuffer.h"

namespace morvale {

// One node of the level being drawn and its vertical position number (0 while unassigned).
struct LevelEntry {
    const NetworkNode* node = nullptr;
    std::int32_t slot = 0;
};

// Gives slots 1, 2 ... in collection order, the same slot to nodes with the
// same two inputs. Returns the number of slots.
int assignSlots(std::vector<LevelEntry>& entries);

struct NetworkColours {
    int labels, lines, boxes, circles, frame, title;
};

NetworkColours networkColours(int largestColour);

// Fewer than 350 pixel rows: the frame and title vanish and a warning comes first.
bool isSmallGraphicsScreen(const Framebuffer& picture);

// Draws the network hanging from root, whose first-level nodes read X
// variables 1..variableCount, into picture at its size and in its colours, on
// what it holds (a fresh framebuffer is black). Needs no data set. False,
// with nothing drawn, when the X variables, or the places of a level,
// outnumber the picture's rows: a network of the menus always fits, one read
// from JSON need not. With names (one per X variable), the inputs and the
// output are labelled by name rather than by number.
bool drawNetwork(Framebuffer& picture, const NetworkNode& root, int variableCount, const ColumnNames* names = nullptr);

// Whether the numbers of variableCount X variables, a row step apart, are
// taller than the step and so run into each other in picture.
bool variableLabelsOverlap(const Framebuffer& picture, int variableCount);

}  // namespace morvale
