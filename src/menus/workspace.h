// The one program-wide state record: everything the commands share.
#pragma once

#include <cstdint>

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
    Network network;
    CandidatePool candidates;
    StoppingRule stopping;
    ReportOutput report;
    char answerKey = 0;  // the last answer to a question, in upper case
};

}  // namespace morvale
