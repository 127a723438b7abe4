#pragma once
// The program-wide state the automation works on, lent by whoever owns it
// (the program layer): the settings and the meeting table. The automation
// changes the table through its operations; a pass tells the windows once,
// when it is done.

#include "core/MeetingTable.h"
#include "core/Settings.h"

namespace velmora {

struct ProgramState {
  Settings& settings;
  MeetingTable& meetings;
};

}  // namespace velmora
