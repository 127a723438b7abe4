/*
 * Builds the paths of a day's folder and of a race's files under the data folder, finds a file
 * there regardless of letter case, and reads a file's last-write time as a Japan-time date.
 */
#include "core/RacePaths.h"

#include <sys/stat.h>

#include "core/AtomicFile.h"
#include "core/Text.h"
#include "core/VbNumber.h"
#include "core/clsHorseRace.h"

namespace velmora {

std::filesystem::path DayFolder(const std::filesystem::path& dataFolder, DateTime date) {
  // The day folder's name holds 月 and 日, so it goes through the UTF-8 path conversion.
  return dataFolder / date.Format("yyyy") / PathFromUtf8(date.Format("mm月dd日"));
}

std::string RaceFileName(std::string_view courseName, int race, std::string_view suffix) {
  return std::string(courseName) + FormatZeroPad(race, 2) + "R" + std::string(suffix);
}

std::filesystem::path RaceFilePath(const std::filesystem::path& dataFolder, DateTime date, std::int32_t course,
                                   int race, std::string_view suffix) {
  // The course number is turned into its name by clsHorseRace().GetCourse before the file name is
  // built.
  return DayFolder(dataFolder, date) / PathFromUtf8(RaceFileName(clsHorseRace().GetCourse(course), race, suffix));
}

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder, std::string_view name) {
  std::error_code ec;
  std::filesystem::path exact = folder / PathFromUtf8(name);
  // An exact match wins without listing the folder.
  if (std::filesystem::is_regular_file(exact, ec)) return exact;
  const std::string wanted = text::ToUpper(name);
  // Any listing error, including a folder that does not exist, ends the scan and gives nullopt.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (text::ToUpper(PathToUtf8(it->path().filename())) == wanted && it->is_regular_file(ec)) return it->path();
  }
  return std::nullopt;
}

DateTime FileWriteTime(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return DateTime();
  return DateTime::FromUnixJapan(static_cast<std::int64_t>(st.st_mtime));
}

}  // namespace velmora
