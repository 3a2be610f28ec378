// Files of tests/fixtures, and a data file of Y-first rows loaded without the
// Read Data File dialogs.
#pragma once

#include <string>
#include <string_view>

#include "dataset/data_set.h"
#include "menus/workspace.h"

namespace morvale::test {

std::string fixturePath(std::string_view name);
std::string readFile(const std::string& path);

// An accepted data set: x, y, their saved copies and all three counts; in a
// workspace, loaded too.
void loadFixtureData(DataSet& data, std::string_view fixture, int trainingCount);
void loadFixtureData(Workspace& ws, std::string_view fixture, int trainingCount);

}  // namespace morvale::test
