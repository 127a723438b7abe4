#pragma once
// The program-wide state the automation works on, lent by whoever owns it
// (the start-up module of the program): the settings, the meeting table and
// the number of meetings in it. The automation updates the table in place.

#include <array>

#include "core/KaisaiRecord.h"
#include "core/Settings.h"

namespace velmora {

using KaisaiTableArray = std::array<KaisaiRecord, kMaxMeetings>;

struct ProgramState {
  Settings& settings;
  KaisaiTableArray& kaisaiTable;
  int& kaisaiCount;
};

}  // namespace velmora
