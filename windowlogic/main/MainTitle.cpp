/*
 * Builds the main window's title from the machine's UTC offset, adding a bracketed note only when
 * that offset differs from Japan's.
 */
#include "windowlogic/main/MainTitle.h"

#include "core/DateTime.h"

namespace velmora::windowlogic {

std::optional<std::string> JapanTimeNote(int machineUtcOffsetSeconds) {
  // Only an exact match counts: UTC+9:30 still gets the note.
  if (machineUtcOffsetSeconds == kJapanUtcOffsetSeconds) return std::nullopt;
  return "日本時間";
}

std::string MainWindowTitle(int machineUtcOffsetSeconds) {
  std::string title = "ベルモラ SPAT4";
  if (auto note = JapanTimeNote(machineUtcOffsetSeconds)) title += " [" + *note + "]";
  return title;
}

}  // namespace velmora::windowlogic
