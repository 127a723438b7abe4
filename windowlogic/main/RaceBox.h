#pragma once
// The main window's race box: the big race number and the post time under
// it. Before a race it names the next race of the meeting; once the last
// race has started it says that the day is over and still leads to the
// last race (a click, Ctrl+O), so that its odds and results stay one click
// away.

#include <string>

#include "core/DateTime.h"
#include "core/KaisaiRecord.h"

namespace velmora::windowlogic {

struct RaceBox {
  int race = 0;         // the race a click opens; 0: none
  std::string number;   // "5R", "終了"
  std::string time;     // "15:30", "最終12R"
  bool dayOver = false;
  std::string tip;      // the box's tool tip
};

// The box for a meeting with a date (an empty meeting shows the window's
// placeholders). A meeting without races gives race 0 and "--R", "--:--".
RaceBox MainRaceBox(const KaisaiRecord& meeting, DateTime now);

}  // namespace velmora::windowlogic
