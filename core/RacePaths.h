#pragma once
// Where a day's files live. The data folder holds one folder per year and,
// in it, one per day ("2010/03月13日/"); everything that belongs to a race is
// named there by the course name, the race number as "00R" and a suffix
// ("大井05R出馬表.RF", "大井05R単勝.htm"). Several meetings of one day share
// the day folder and are told apart by the course name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"

namespace velmora {

// data folder / yyyy / mm月dd日
std::filesystem::path DayFolder(const std::filesystem::path& dataFolder, DateTime date);

// course name + race "00R" + suffix, e.g. RaceFileName("大井", 5, "出馬表.RF").
std::string RaceFileName(std::string_view courseName, int race, std::string_view suffix);

// data folder / yyyy / mm月dd日 / course name + race "00R" + suffix: where
// a race's saved pages and race files live.
std::filesystem::path RaceFilePath(const std::filesystem::path& dataFolder, DateTime date, std::int32_t course,
                                   int race, std::string_view suffix);

// The file of that name in `folder`, found without regard to letter case
// (files copied from elsewhere may say ".odd" where the program writes
// ".ODD"); nullopt when there is none.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder, std::string_view name);

// Last-write time of a file in Japan time; the empty date when the
// file does not exist.
DateTime FileWriteTime(const std::filesystem::path& file);

}  // namespace velmora
