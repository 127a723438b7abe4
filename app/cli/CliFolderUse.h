#pragma once
// Which commands write into the program folder and so take its lock for
// their whole run (core/FolderLock.h): downloads, conversions, exports, the
// archive and the meeting download. Showing a race, its odds movement and
// the meeting table of a date only read, and run beside a writer. Two
// commands write without it: `settings` saves by merging under the settings file's own short lock, so
// that a change of the login during a long download is kept; and `run`
// takes the folder lock for each tick that has an event due (program/
// VelmoraEventActions.h), so that a download by hand can come between.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

bool WritesProgramFolder(std::string_view command, const std::vector<std::string>& args);

}  // namespace velmora::cli
