#pragma once
// The menu of the notification-area icon (a right click on it): the
// window back, the unattended mode's state, and the end of the program.

#include <string>
#include <vector>

namespace velmora::windowlogic {

enum class TrayCommand { ShowWindow, UnattendedState, Quit };

struct TrayMenuEntry {
  TrayCommand command;
  std::string text;
  bool enabled = true;  // the state line is shown, not chosen
};

// `oddsTimeMode`: the program runs the time events ("/OddsTime").
std::vector<TrayMenuEntry> TrayMenuEntries(bool oddsTimeMode);

}  // namespace velmora::windowlogic
