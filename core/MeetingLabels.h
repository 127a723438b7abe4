#pragma once
// The names a meeting and a race go by, said the same way everywhere: the
// race label of the log, the CSV file and the browser ("2010年03月13日大井05R")
// and the meeting title of the windows and the terminal tool ("第12回大井3日目").

#include <cstdint>
#include <string>

#include "core/KaisaiRecord.h"

namespace velmora {

// "yyyy年mm月dd日" + course + two-digit race + "R": "2010年03月13日大井05R".
std::string RaceLabel(const KaisaiRecord& meeting, int race);

// How a meeting title is written where it shows.
enum class MeetingTitleStyle {
  DayOrdinal,  // "第12回大井3日目": the main window, the download list
  Day,         // "第12回大井3日": the odds browser's course list, the calendar
  Listing,     // "大井 第12回 3日目": the terminal tool's list of meetings
};

std::string MeetingTitle(std::int32_t kai, std::int32_t course, std::int32_t nichi, MeetingTitleStyle style);
std::string MeetingTitle(const KaisaiRecord& meeting, MeetingTitleStyle style);

}  // namespace velmora
