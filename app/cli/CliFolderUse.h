#pragma once
// Which commands write into the program folder and so take its lock
// (core/FolderLock.h): downloads, conversions, exports, the runner, the
// archive, the meeting download and account changes. Showing a race, its
// odds movement and the meeting table of a date only read, and run beside
// a writer.

#include <string>
#include <string_view>
#include <vector>

namespace velmora::cli {

bool WritesProgramFolder(std::string_view command, const std::vector<std::string>& args);

}  // namespace velmora::cli
