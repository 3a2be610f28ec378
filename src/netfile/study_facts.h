// What a network records of the study it was built in, as lines a person
// reads: the data's shape and split, and its names. Whatever else a network
// comes to record of its study gets its line here, so that every page that
// shows the study shows it.
#pragma once

#include <string>
#include <vector>

#include "netfile/stored_network.h"

namespace morvale {

struct StudyFact {
    std::string label;
    std::string value;
};

std::vector<StudyFact> studyFacts(const StoredNetwork& network);

}  // namespace morvale
