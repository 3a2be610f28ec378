/*
 * Loads whitespace-separated rows, Y first and then the X values, straight into a data set. The
 * workspace overload adds the loaded flag.
 */
#include "support/fixture_data.h"

#include <fstream>
#include <sstream>

namespace morvale::test {

std::string fixturePath(std::string_view name) {
    return std::string(MORVALE_SOURCE_DIR) + "/tests/fixtures/" + std::string(name);
}

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void loadFixtureData(DataSet& data, std::string_view fixture, int trainingCount) {
    std::istringstream lines(readFile(fixturePath(fixture)));
    std::string line;
    int r = 0;
    while (std::getline(lines, line) && r < maxObservations) {
        std::istringstream values(line);
        // Rows and X values are stored from index 1, so r is raised before its first use.
        ++r;
        values >> data.y[static_cast<std::size_t>(r)];
        int v = 0;
        double value = 0;
        while (values >> value) data.x[static_cast<std::size_t>(r)][static_cast<std::size_t>(++v)] = value;
        // The last row read decides the count, so the rows of a fixture need equal lengths.
        data.variableCount = static_cast<std::int16_t>(v);
    }
    data.observationCount = static_cast<std::int16_t>(r);
    data.trainingCount = static_cast<std::int16_t>(trainingCount);
    data.fileName = std::string(fixture);
    storeSavedCopies(data);
}

void loadFixtureData(Workspace& ws, std::string_view fixture, int trainingCount) {
    loadFixtureData(ws.data, fixture, trainingCount);
    ws.dataLoaded = true;
}

}  // namespace morvale::test
