#pragma once
// What the main window tells the user after a PAT export of every race and
// after the day archive: what was written and where, or why nothing was.

#include <filesystem>
#include <string>

#include "core/MeetingTable.h"
#include "core/Settings.h"

namespace velmora {

// After the PAT export of every race that wrote files for `races` races.
std::string PatAllDataText(int races, const Settings& settings, const MeetingTable& meetings);

// After the day archive: `path` is where it went (empty without a meeting).
std::string ArchiveText(bool written, const std::filesystem::path& path);

}  // namespace velmora
