// The one program-wide state record: everything the commands share, the
// menus' session.
#pragma once

#include <cstdint>
#include <string>

#include "dataset/data_set.h"
#include "menus/report.h"
#include "network/layers.h"
#include "network/network.h"
#include "network/stopping_rule.h"
#include "screen/popup.h"

namespace morvale {

struct MenuState {
    std::int16_t mainChoice = 1;
    std::int16_t dataChoice = 1;
    std::int16_t constructionChoice = 1;
    std::int16_t analysisChoice = 1;
    std::int16_t mainMenuTop = 7;
    std::int16_t dataMenuTop = 10;
    std::int16_t constructionMenuTop = 11;
    std::int16_t analysisMenuTop = 12;
};

struct Workspace {
    explicit Workspace(Pc& pc) : screen(pc) {}
    Screen screen;
    MenuState menu;
    DataSet data;
    bool dataLoaded = false;      // data holds a data set read and accepted, not emptied since by reading a network
    Network network;              // usable (isUsable) once built with a root or read
    ColumnNames networkNames;     // of the data the network was built on, or of its JSON file; empty without
    std::string networkFileName;  // the file the network was read from; empty for one built here
    CandidatePool candidates;
    StoppingRule stopping;
    ReportOutput report;
    // The last key a command read to go on: a question's answer in upper
    // case, or the key that ended a page of Transfer Functions.
    char answerKey = 0;
};

}  // namespace morvale
