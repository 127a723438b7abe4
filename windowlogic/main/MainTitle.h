#pragma once
// The main window's title. Every time the windows show is Japan time; when
// the machine keeps another zone's time, the title says so once, so that a
// user abroad does not read the post times as their own.

#include <optional>
#include <string>

namespace velmora::windowlogic {

// "日本時間" when a machine `machineUtcOffsetSeconds` east of UTC keeps
// another time than Japan's; nothing in Japan (or any zone at UTC+9).
std::optional<std::string> JapanTimeNote(int machineUtcOffsetSeconds);

// "ベルモラ SPAT4", followed by " [日本時間]" when there is a note.
std::string MainWindowTitle(int machineUtcOffsetSeconds);

}  // namespace velmora::windowlogic
