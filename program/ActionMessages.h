#pragma once
// What the main window tells the user after a PAT export of every race and
// after the day archive: what was written and where, or why nothing was;
// and what any window says of an action another process kept from writing.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/MeetingTable.h"
#include "core/Settings.h"

namespace velmora {

// Said wherever the work needs the day's meetings and there are none.
inline constexpr std::string_view kNoMeetingsText = "開催情報がありません。先に開催情報をダウンロードしてください。";

// After the PAT export of every race that wrote files for `races` races.
std::string PatAllDataText(int races, const Settings& settings, const MeetingTable& meetings);

// After the day archive: `path` is where it went (empty without a meeting).
std::string ArchiveText(bool written, const std::filesystem::path& path);

// An action (as the user knows it: "開催情報のダウンロード") that did not
// run because another process writes the program folder; `refusal` is the
// lock's word, naming that process.
std::string FolderBusyText(std::string_view action, std::string_view refusal);

}  // namespace velmora
